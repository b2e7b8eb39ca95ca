// The window program's pause and recordings on a virtual X server: a
// paused window keeps its picture, a recording made in the window (F2 and
// --record) replays in vantor-headless, and --replay shows one in the
// window until Escape.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <thread>

#include "desktop.h"
#include "platform/files.h"

namespace {

using namespace vantor::desktop;
namespace fs = std::filesystem;

const std::string kOpenSet = VANTOR_BINARY_DIR "/romset/ravlin.zip";

class PlayWindow : public Window {
 protected:
  std::string shot(const std::string& win, const std::string& name) {
    const std::string p = dir_ + "/" + name + ".png";
    EXPECT_EQ(std::system(("timeout 30 import -display " + display_ + " -window " + win + " " + p).c_str()), 0);
    return p;
  }
  void keys(const std::string& win, const std::string& k) {
    ASSERT_EQ(std::system(("DISPLAY=" + display_ + " timeout 10 xdotool windowfocus --sync " + win + " key " + k).c_str()), 0);
  }
  std::string headlessReplay(const std::string& file) {
    return capture(std::string(VANTOR_BINARY_DIR) + "/vantor-headless " + kOpenSet + " --replay=" + file +
                   " 2>&1; echo \"exit=$?\"");
  }
};

TEST_F(PlayWindow, PausedPictureStaysAndRecordingsReplay) {
  using namespace std::chrono_literals;
  const std::string cfg = dir_ + "/cfg";
  const std::string rec = dir_ + "/window.replay";
  const std::string win = startVantor({kOpenSet, "--record=" + rec}, env(cfg));
  ASSERT_FALSE(win.empty()) << "no window; log: " << log();
  std::this_thread::sleep_for(1500ms);
  keys(win, "F6");
  std::this_thread::sleep_for(300ms);
  const std::string a = shot(win, "paused1");
  std::this_thread::sleep_for(700ms);
  const std::string b = shot(win, "paused2");
  EXPECT_EQ(capture("compare -metric AE " + a + " " + b + " null: 2>&1"), "0") << "the paused picture changed";
  keys(win, "F6");
  keys(win, "F2");  // the --record recording ends; F2 again starts one in the folder
  std::this_thread::sleep_for(300ms);
  keys(win, "F2");
  std::this_thread::sleep_for(700ms);
  keys(win, "F2");
  std::this_thread::sleep_for(300ms);
  keys(win, "Escape");
  const int status = endOfVantor();
  ASSERT_TRUE(WIFEXITED(status)) << log();
  EXPECT_EQ(WEXITSTATUS(status), 0);

  EXPECT_TRUE(std::regex_search(headlessReplay(rec), std::regex("replay: [0-9]+ frames, .*\nexit=0$")))
      << headlessReplay(rec);
  std::vector<fs::path> made;
  for (const auto& e : fs::directory_iterator(cfg + "/vantor/replays")) made.push_back(e.path());
  ASSERT_EQ(made.size(), 1u);
  EXPECT_TRUE(std::regex_search(headlessReplay(made[0].string()), std::regex("\nexit=0$")));

  // Shown in the window; the game's keys do nothing, Escape ends it.
  const std::string w2 = startVantor({kOpenSet, "--replay=" + rec}, env(cfg));
  ASSERT_FALSE(w2.empty()) << "no window; log: " << log();
  std::this_thread::sleep_for(800ms);
  keys(w2, "Escape");
  const int st2 = endOfVantor();
  ASSERT_TRUE(WIFEXITED(st2)) << log();
  EXPECT_EQ(WEXITSTATUS(st2), 0);
}

}  // namespace
