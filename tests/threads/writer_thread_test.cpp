// The writer thread: jobs run in the order posted, off the posting thread,
// and their results come back on the posting thread through Poll/Drain.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/writer.h"

namespace vantor::platform {
namespace {

TEST(WriterThread, RunsJobsInOrderAndReportsOnThePostingThread) {
  for (bool threaded : {true, false}) {
    Writer w(threaded);
    std::vector<int> ran;       // touched by the jobs only
    std::vector<std::string> reported;
    const std::thread::id loop = std::this_thread::get_id();
    bool offLoop = true, onLoop = true;
    for (int i = 0; i < 200; ++i) {
      w.Post(
          [&, i] {
            if (threaded && std::this_thread::get_id() == loop) offLoop = false;
            ran.push_back(i);
            return i % 50 == 0 ? "failed " + std::to_string(i) : std::string();
          },
          [&](const std::string& err) {
            if (std::this_thread::get_id() != loop) onLoop = false;
            reported.push_back(err);
          });
      if (i % 7 == 0) w.Poll();
    }
    w.Drain();
    EXPECT_EQ(w.Pending(), 0);
    ASSERT_EQ(ran.size(), 200u);
    for (int i = 0; i < 200; ++i) EXPECT_EQ(ran[i], i);
    ASSERT_EQ(reported.size(), 200u);
    EXPECT_EQ(reported[50], "failed 50");
    EXPECT_EQ(reported[51], "");
    EXPECT_TRUE(offLoop);
    EXPECT_TRUE(onLoop);
    EXPECT_EQ(w.Threaded(), threaded);
  }
}

}  // namespace
}  // namespace vantor::platform
