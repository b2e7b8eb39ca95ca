// The real vantor program in a window on a virtual X server (Xvfb) with
// SDL's dummy audio driver: it shows a picture, ends normally on SIGTERM,
// SIGINT or the Escape key, and saves the statistics on the way out.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "desktop.h"
#include "assets/roms.h"
#include "platform/files.h"

namespace {

using namespace vantor::desktop;

// --help needs no ROM set and no display: usage with the controls on
// standard output, exit status 0.
TEST(Program, HelpPrintsUsageWithTheControlsAndExitsZero) {
  const std::string bin = std::string(VANTOR_BINARY_DIR) + "/vantor";
  const std::string out = capture("DISPLAY= " + bin + " --help; echo \"exit=$?\"");
  EXPECT_EQ(out.rfind("usage: vantor [ROMSET] [-classic] [-nosound]\n", 0), 0u) << out;
  for (const char* want : {"-classic", "ravlin.zip", "  Coin          5                   SELECT",
                           "  Fire          Z                   A / B", "  Dips          Tab",
                           "  Reset         F4", "  Quit          Escape", "CONTROLS screen",
                           "coin and start buttons held together", "exit=0"})
    EXPECT_NE(out.find(want), std::string::npos) << want;
}

// A missing or broken ROM set ends the program before any window with one
// dated line on standard error and exit status 1.
TEST(Program, FatalStopsAreOneDatedLineAndExitStatusOne) {
  const std::string bin = std::string(VANTOR_BINARY_DIR) + "/vantor";
  const vantor::testing::TempDir tmp("program");
  const std::string dir = tmp.path();
  struct Case {
    std::string arg, message;
  } cases[] = {
      {dir + "/nothing.zip", "loading " + dir + "/nothing.zip: "},
      {"", "ravlin.zip not found: put it next to vantor or pass its path as the first argument"},
  };
  for (const Case& c : cases) {
    if (c.arg.empty() && vantor::assets::HasEmbedded()) continue;  // the embedded set is used then
    const std::string err = dir + "/err";
    const std::string rc = capture("DISPLAY= XDG_CONFIG_HOME=" + dir + "/cfg " + bin + " '" + c.arg +
                                   "' 2>" + err + "; echo $?");
    EXPECT_EQ(rc, "1") << c.arg;
    std::string line;
    vantor::platform::ReadFile(err, line);
    const std::regex dated(R"(\d{4}/\d\d/\d\d \d\d:\d\d:\d\d (.*)\n)");
    std::smatch m;
    ASSERT_TRUE(std::regex_match(line, m, dated)) << line;
    EXPECT_EQ(m[1].str().rfind(c.message, 0), 0u) << line;
    if (c.arg.empty()) {
      EXPECT_EQ(m[1].str(), c.message);
    }
  }
}

TEST_F(Window, ShowsAPictureAndSavesStatisticsWhenAskedToQuit) {
  vantor::testing::RomFixture f;
  f.jump(0x15C8, 0, 0x15B5);  // the boot state runs an empty routine, frame after frame
  f.writeZip(dir_ + "/ravlin.zip");
  const std::string bin = std::string(VANTOR_BINARY_DIR) + "/vantor";
  struct stat st {};
  ASSERT_EQ(::stat(bin.c_str(), &st), 0) << "build the vantor target first: " << bin;
  // Ended by SIGTERM, SIGINT, SIGHUP, and (0) by the Escape key typed into the window.
  for (int sig : {SIGTERM, SIGINT, SIGHUP, 0}) {
    SCOPED_TRACE(sig == 0 ? std::string("Escape") : std::to_string(sig));
    const std::string cfg = dir_ + "/cfg" + std::to_string(sig);
    const pid_t pid = spawn({bin, dir_ + "/ravlin.zip"},
                            // Leaks inside the system's display and bus libraries are not ours;
                            // memory errors still end the program under AddressSanitizer.
                            {"DISPLAY=" + display_, "SDL_AUDIODRIVER=dummy", "XDG_CONFIG_HOME=" + cfg,
                             "ASAN_OPTIONS=detect_leaks=0"},
                            dir_ + "/vantor.log");
    const std::string win =
        capture("DISPLAY=" + display_ + " timeout 10 xdotool search --sync --name '^Vantor$' | head -1");
    ASSERT_FALSE(win.empty()) << "no window named Vantor; log: " << dir_ << "/vantor.log";
    std::this_thread::sleep_for(1500ms);  // let it run and draw
    ASSERT_EQ(waitFor(pid, 1ms), -1) << "vantor ended early; log: " << dir_ << "/vantor.log";

    const std::string shot = dir_ + "/shot" + std::to_string(sig) + ".png";
    ASSERT_EQ(std::system(("timeout 30 import -display " + display_ + " -window " + win + " " + shot).c_str()), 0);
    EXPECT_EQ(capture("identify -format %wx%h " + shot), "1152x648") << "three times 384 x 216";
    const int colours = std::atoi(capture("convert " + shot + " -format %k info:").c_str());
    EXPECT_GE(colours, 3) << "the window looks blank: " << shot;

    if (sig != 0) {
      ::kill(pid, sig);
    } else {
      ASSERT_EQ(std::system(("DISPLAY=" + display_ + " timeout 10 xdotool windowfocus --sync " + win +
                             " key Escape")
                                .c_str()),
                0);
    }
    const int status = waitFor(pid, 10s);
    if (status == -1) ::kill(pid, SIGKILL), waitFor(pid, 5s);
    ASSERT_NE(status, -1) << "vantor did not end";
    ASSERT_TRUE(WIFEXITED(status)) << "vantor was killed by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::string stats;
    EXPECT_TRUE(vantor::platform::ReadFile(cfg + "/vantor/stats.json", stats))
        << "statistics were not saved";
    EXPECT_NE(stats.find("\"Life2\""), std::string::npos);
  }
}

}  // namespace
