// The ranked run's own logic: when it ends, and the exchange with a board
// (over a fake sender that answers as the board's API does).
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "app/ranked/ranked.h"
#include "platform/files.h"
#include "support/tempdir.h"

namespace vantor::app {
namespace {

// Covers two things: the run's state, which over() advances from a flag passed on each call, and
// the submission, which SubmitRun carries out through a plain function that posts one request. The
// Submit fixture points the global fake at its own Fake, where requests are logged and the answers
// are set. SubmitRun is called directly for the exchange itself, and once through RankedRun, whose
// worker delivers the same outcome by poll().
TEST(RankedRun, EndsAtTheGameOverOfTheLastPlayerOnly) {
  RankedRun r;
  EXPECT_FALSE(r.over(false));  // not on: nothing ends
  r.begin();
  EXPECT_TRUE(r.machineRanked());
  // The attract mode before the credit ends nothing.
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(r.over(false));
  // A true has to come first to arm the end; the next false then reports it, once, and the run is
  // no longer active.
  EXPECT_FALSE(r.over(true));
  EXPECT_FALSE(r.over(true));
  EXPECT_TRUE(r.over(false));
  EXPECT_FALSE(r.active());
  EXPECT_FALSE(r.over(false));
  // The machine stays the ranked one until another boot.
  EXPECT_TRUE(r.machineRanked());
  r.otherBoot();
  EXPECT_FALSE(r.machineRanked());
}

TEST(RankedRun, SplitsBoardAddresses) {
  // The origin keeps scheme, host and port, and the prefix is the path without its trailing
  // slashes: "/scores//" becomes "/scores" and a lone "/" becomes empty.
  struct Case { const char* url; bool ok; const char* origin; const char* prefix; };
  const Case cases[] = {
      {"http://127.0.0.1:8080", true, "http://127.0.0.1:8080", ""},
      {"https://board.example/", true, "https://board.example", ""},
      {"http://h:1/scores//", true, "http://h:1", "/scores"},
      {"ftp://h/", false, "", ""},
      {"http://", false, "", ""},
      {"http://user@h/", false, "", ""},
      {"h:8080", false, "", ""},
  };
  for (const Case& c : cases) {
    std::string o, p;
    EXPECT_EQ(SplitBoardUrl(c.url, o, p), c.ok) << c.url;
    // After a refusal the two outputs are not looked at.
    if (!c.ok) continue;
    EXPECT_EQ(o, c.origin) << c.url;
    EXPECT_EQ(p, c.prefix) << c.url;
  }
}

// What the fake board received and how it answers.
struct Fake {
  std::vector<BoardRequest> got;
  // A reply is the status, the body and an error text; the error text goes with status 0, when no
  // answer came.
  BoardReply players{201, R"({"name":"ACE","key":"00112233445566778899aabbccddeeff"})", ""};
  BoardReply replays{202, R"({"id":"abc123","status":"pending"})", ""};
};
// The sender is a bare function pointer and carries no state, so it finds its Fake through this
// global. It must be set before any post, which SetUp does.
Fake* fake = nullptr;
BoardReply fakePost(const BoardRequest& r) {
  fake->got.push_back(r);
  return r.path.ends_with("/players") ? fake->players : fake->replays;
}

struct Submit : ::testing::Test {
  testing::TempDir tmp{"ranked"};
  // Built from tmp, so it has to be declared after it.
  std::string file = tmp.path() + "/run.replay";
  Fake f;
  void SetUp() override {
    fake = &f;
    platform::WriteFileAtomic(file, std::string("VREPLAY-bytes"));
  }
  void TearDown() override { fake = nullptr; }
};

TEST_F(Submit, CreatesThePlayerOnceThenSendsTheRecordingWithItsKey) {
  // The empty key is what makes the run create the player first. The address ends in a slash, yet
  // the request paths below hold just one after "/b".
  const SubmitOutcome o = SubmitRun({"http://h:1/b/", "ACE", "", file}, &fakePost);
  ASSERT_TRUE(o.ok) << o.line;
  EXPECT_EQ(o.id, "abc123");
  // The notice is in capitals, while the id keeps the board's spelling.
  EXPECT_EQ(o.notice, "SUBMITTED ABC123");
  EXPECT_EQ(o.newKey, "00112233445566778899aabbccddeeff");
  ASSERT_EQ(f.got.size(), 2u);
  EXPECT_EQ(f.got[0].origin, "http://h:1");
  EXPECT_EQ(f.got[0].path, "/b/api/v1/players");
  EXPECT_EQ(f.got[0].body, R"({"name":"ACE"})");
  EXPECT_EQ(f.got[1].path, "/b/api/v1/replays");
  // The key from the first answer authorises the second request, and newKey hands it to the caller
  // for later runs.
  EXPECT_EQ(f.got[1].bearer, "00112233445566778899aabbccddeeff");
  EXPECT_EQ(f.got[1].body, "VREPLAY-bytes");
  // The key is in no line meant for people.
  EXPECT_EQ(o.line.find("0011223344"), std::string::npos);
  EXPECT_EQ(o.notice.find("0011223344"), std::string::npos);

  // Emptied so that the count below covers the second run alone.
  f.got.clear();
  const SubmitOutcome again = SubmitRun({"http://h:1/b", "ACE", "kept", file}, &fakePost);
  ASSERT_TRUE(again.ok);
  EXPECT_TRUE(again.newKey.empty());
  ASSERT_EQ(f.got.size(), 1u);
  EXPECT_EQ(f.got[0].bearer, "kept");
}

TEST_F(Submit, SaysWhyNot) {
  // An empty {} stands for an answer the case does not get to: a given key skips creating the
  // player, and a refused name ends the run before the recording is sent.
  struct Case { const char* name; std::string url, player, key; BoardReply players, replays; const char* notice; };
  const Case cases[] = {
      {"no URL", "board", "ACE", "k", {}, {}, "NOT SUBMITTED: THE BOARD IS NOT AN HTTP:// OR HTTPS:// ADDRESS"},
      {"no name", "http://h", "", "k", {}, {}, "NOT SUBMITTED: NO BOARDNAME IN OPTIONS.JSON"},
      {"unreachable", "http://h", "ACE", "k", {}, {0, "", "Connection"}, "NOT SUBMITTED: BOARD UNREACHABLE (CONNECTION)"},
      {"name taken", "http://h", "ACE", "", {409, "{}", ""}, {}, "NOT SUBMITTED: THE NAME ACE IS TAKEN"},
      {"wrong key", "http://h", "ACE", "k", {}, {401, "{}", ""}, "NOT SUBMITTED: THE BOARD REFUSED THE KEY OF ACE"},
      {"refused", "http://h", "ACE", "k", {}, {413, R"({"error":"too large"})", ""}, "NOT SUBMITTED: TOO LARGE"},
      {"no id", "http://h", "ACE", "k", {}, {202, "{}", ""}, "NOT SUBMITTED: THE BOARD'S ANSWER HAS NO ID"},
  };
  for (const Case& c : cases) {
    f.players = c.players;
    f.replays = c.replays;
    const SubmitOutcome o = SubmitRun({c.url, c.player, c.key, file}, &fakePost);
    EXPECT_FALSE(o.ok) << c.name;
    EXPECT_EQ(o.notice, c.notice) << c.name;
  }
  // Address, name and key are good here, so the failure comes from the recording that cannot be
  // read. The wording after the prefix is left open.
  const SubmitOutcome missing = SubmitRun({"http://h", "ACE", "k", file + ".none"}, &fakePost);
  EXPECT_FALSE(missing.ok);
  EXPECT_TRUE(missing.notice.starts_with("NOT SUBMITTED: ")) << missing.notice;
}

TEST_F(Submit, RunsOnTheWorkerAndAnswersThroughPoll) {
  RankedRun r(&fakePost);
  ASSERT_TRUE(r.submit({"http://h", "ACE", "k", file}));
  std::optional<SubmitOutcome> o;
  // Polling returns nothing until the worker is done; 500 rounds of 10 ms give it about 5 s before
  // the test fails.
  for (int i = 0; i < 500 && !o; ++i) {
    o = r.poll();
    if (!o) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(o);
  EXPECT_EQ(o->notice, "SUBMITTED ABC123");
  EXPECT_FALSE(RankedRun().submit({"http://h", "ACE", "k", file}));  // no sender: no network
}

}  // namespace
}  // namespace vantor::app
