// The vantor program's command line and its fatal stops as a user meets
// them: usage errors, the version, starting without sound, messages with
// advice, and the message box for a user who cannot see standard error.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "desktop.h"
#include "platform/files.h"
#include "support/romfixture.h"

namespace {

using namespace vantor::desktop;

std::string fileBytes(const std::string& path) {
  std::string s;
  vantor::platform::ReadFile(path, s);
  return s;
}

struct Ran {
  int status = -1;
  std::string out, err;
};

// vantor with these arguments, without a display, in its own folder.
Ran runVantor(const std::string& args, const std::string& env = "") {
  const vantor::testing::TempDir tmp("program");
  const std::string dir = tmp.path();
  const std::string rc = capture("cd " + dir + " && DISPLAY= WAYLAND_DISPLAY= XDG_CONFIG_HOME=" + dir +
                                 "/cfg " + env + " " + programPath() + " " + args + " >out 2>err; echo $?");
  return {std::atoi(rc.c_str()), fileBytes(dir + "/out"), fileBytes(dir + "/err")};
}

TEST(CommandLine, HelpListsEveryOptionAndVersionNamesTheProgram) {
  const Ran help = runVantor("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("usage: vantor [ROMSET] [-classic] [-nosound]\n", 0), 0u) << help.out;
  for (const char* want : {"-classic", "-nosound", "--version", "--help"})
    EXPECT_NE(help.out.find(want), std::string::npos) << want;
  const Ran version = runVantor("--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "vantor 1.0.0\n");
}

// Instead of starting the game with a mistyped option, the usage goes to
// standard error and the exit status is 2.
TEST(CommandLine, UnknownOptionsAreUsageErrors) {
  struct Case {
    const char* args;
    const char* error;
  } cases[] = {
      {"--foo", "vantor: unknown option \"--foo\"\n"},
      {"-nosund", "vantor: unknown option \"-nosund\"\n"},
      {"--nosound=1 a.zip", "vantor: unknown option \"--nosound=1\"\n"},
      {"a.zip b.zip", "vantor: unexpected argument \"b.zip\" (one ROM set only)\n"},
  };
  for (const Case& c : cases) {
    const Ran r = runVantor(c.args);
    EXPECT_EQ(r.status, 2) << c.args;
    EXPECT_EQ(r.out, "") << c.args;
    EXPECT_EQ(r.err.rfind(std::string(c.error) + "usage: vantor ", 0), 0u) << r.err;
  }
}

// Without an audio device the stop stays as it was, followed by the way
// out; -nosound starts without opening one (here: until the display is
// found missing, after the sound set-up).
TEST(CommandLine, AFailingAudioDeviceSuggestsNosound) {
  const vantor::testing::TempDir tmp("program");
  const std::string dir = tmp.path();
  vantor::testing::RomFixture().writeZip(dir + "/ravlin.zip");
  const Ran r = runVantor(dir + "/ravlin.zip", "SDL_AUDIODRIVER=nosuchdriver");
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(std::regex_match(r.err, std::regex(R"(\d{4}/\d\d/\d\d \d\d:\d\d:\d\d audio: .*\n)"
                                                 R"(start with -nosound to play without sound\n)")))
      << r.err;
  for (const char* opt : {"-nosound", "--nosound"}) {
    const Ran quiet = runVantor(dir + "/ravlin.zip " + opt, "SDL_AUDIODRIVER=nosuchdriver");
    EXPECT_EQ(quiet.status, 1);
    EXPECT_EQ(quiet.err.find("audio"), std::string::npos) << quiet.err;
    EXPECT_EQ(quiet.err.find("-nosound"), std::string::npos) << quiet.err;
  }
}

// With a display the fatal message also shows in a box that waits for the
// user; the dated line on standard error stays.
TEST_F(Window, FatalMessagesShowInAMessageBox) {
  vantor_ = spawn({programPath(), dir_ + "/nothing.zip"}, env(dir_ + "/cfg"), log());
  const std::string win = findWindow("Vantor");
  ASSERT_FALSE(win.empty()) << "no message box; log: " << log();
  EXPECT_EQ(waitFor(vantor_, 300ms), -1) << "ended without waiting for the box";
  // The box shows the message text: more than the background's colours.
  const std::string shot = dir_ + "/box.png";
  ASSERT_EQ(std::system(("timeout 30 import -display " + display_ + " -window " + win + " " + shot).c_str()), 0);
  EXPECT_GE(std::atoi(capture("convert " + shot + " -format %k info:").c_str()), 2) << shot;
  xdo("key --window " + win + " Return");
  const int status = endOfVantor();
  ASSERT_NE(status, -1) << "the box did not close";
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_TRUE(std::regex_match(fileBytes(log()),
                               std::regex(R"(\d{4}/\d\d/\d\d \d\d:\d\d:\d\d loading .*nothing.zip: .*\n)")))
      << fileBytes(log());
}

// -nosound plays in a window on a machine whose audio cannot be opened.
TEST_F(Window, NosoundPlaysWithoutAnAudioDevice) {
  vantor::testing::RomFixture f;
  f.jump(0x15C8, 0, 0x15B5);
  f.writeZip(dir_ + "/ravlin.zip");
  std::vector<std::string> e = env(dir_ + "/cfg");
  e[1] = "SDL_AUDIODRIVER=nosuchdriver";
  const std::string win = startVantor({dir_ + "/ravlin.zip", "-nosound"}, e);
  ASSERT_FALSE(win.empty()) << "no window; log: " << log();
  std::this_thread::sleep_for(500ms);
  ASSERT_EQ(waitFor(vantor_, 1ms), -1) << "ended early; log: " << fileBytes(log());
  ::kill(vantor_, SIGTERM);
  const int status = endOfVantor();
  ASSERT_TRUE(status != -1 && WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_NE(fileBytes(dir_ + "/cfg/vantor/stats.json"), "");
}

}  // namespace
