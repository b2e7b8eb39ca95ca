// The vantor program's command line and its fatal stops as a user meets
// them: usage errors, the version, starting without sound, messages with
// advice, and the message box for a user who cannot see standard error.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "desktop.h"
#include "rig.h"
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

// No audio player: the start asks whether to go on without sound; yes
// plays on as -nosound does, no (or nobody to ask) is the fatal stop.
TEST(CommandLine, NoAudioPlayerAsksWhetherToPlayWithoutSound) {
  struct Case {
    int answer;  // -1: nobody asks
    bool starts;
  } cases[] = {{1, true}, {0, false}, {-1, false}};
  for (const Case& c : cases) {
    vantor::app::Rig rig;
    rig.host.FailAudio("audio: no device");
    vantor::app::StartOptions o;
    o.romset = rig.dir + "/set";
    o.userConfig = false;
    std::string asked;
    if (c.answer >= 0) o.playWithoutSound = [&](const std::string& e) {
      asked = e;
      return c.answer == 1;
    };
    rig.a = std::make_unique<vantor::app::App>(rig.host);
    const std::string e = rig.a->Start(o);
    EXPECT_EQ(asked, c.answer >= 0 ? "audio: no device" : "") << c.answer;
    if (!c.starts) {
      EXPECT_EQ(e, "audio: no device") << c.answer;
      continue;
    }
    ASSERT_EQ(e, "") << c.answer;
    EXPECT_FALSE(rig.host.AudioStarted());
    for (int i = 0; i < 120; ++i) ASSERT_EQ(rig.tick().code, vantor::platform::Result::Continue);
    EXPECT_EQ(rig.a->frames, 120);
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

// Without an audio device the box offers "Play without sound" beside
// "Quit" (Escape takes Quit, Enter the other): playing on gives the
// game without sound, quitting the usual stop.
TEST_F(Window, NoAudioDeviceBoxOffersToPlayWithoutSound) {
  vantor::testing::RomFixture f;
  f.jump(0x15C8, 0, 0x15B5);
  f.writeZip(dir_ + "/ravlin.zip");
  std::vector<std::string> e = env(dir_ + "/cfg");
  e[1] = "SDL_AUDIODRIVER=nosuchdriver";
  for (const char* key : {"Escape", "Return"}) {
    SCOPED_TRACE(key);
    vantor_ = spawn({programPath(), dir_ + "/ravlin.zip"}, e, log());
    const std::string box = findWindow("Vantor");
    ASSERT_FALSE(box.empty()) << "no message box; log: " << fileBytes(log());
    EXPECT_EQ(waitFor(vantor_, 300ms), -1) << "ended without waiting for the box";
    const std::string shot = dir_ + "/box.png";
    ASSERT_EQ(std::system(("timeout 30 import -display " + display_ + " -window " + box + " " + shot).c_str()), 0);
    // Two buttons side by side: the box is wider than it is tall.
    const std::string size = capture("identify -format '%w %h' " + shot);
    int w = 0, h = 0;
    ASSERT_EQ(std::sscanf(size.c_str(), "%d %d", &w, &h), 2) << size;
    EXPECT_GT(w, h) << size;
    xdo("key --window " + box + " " + key);
    if (std::string(key) == "Escape") {
      const int status = endOfVantor();
      ASSERT_TRUE(status != -1 && WIFEXITED(status)) << "the box did not close";
      EXPECT_EQ(WEXITSTATUS(status), 1);
      // The display library may add lines of its own; ours are these two.
      EXPECT_TRUE(std::regex_search(fileBytes(log()), std::regex(R"((^|\n)\d{4}/\d\d/\d\d \d\d:\d\d:\d\d audio: .*\n)"
                                                                 R"(start with -nosound to play without sound\n)")))
          << fileBytes(log());
      continue;
    }
    std::this_thread::sleep_for(1500ms);
    ASSERT_EQ(waitFor(vantor_, 1ms), -1) << "ended instead of playing; log: " << fileBytes(log());
    EXPECT_NE(xdo("search --name '^Vantor$'"), "") << "no game window";
    ::kill(vantor_, SIGTERM);
    const int status = endOfVantor();
    ASSERT_TRUE(status != -1 && WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_NE(fileBytes(dir_ + "/cfg/vantor/stats.json"), "");
    EXPECT_TRUE(std::regex_search(fileBytes(log()), std::regex(R"((^|\n)\d{4}/\d\d/\d\d \d\d:\d\d:\d\d audio: .* )"
                                                               R"(\(playing without sound\)\n)")))
        << fileBytes(log());
  }
}

// The box's own loop reads no quit event: a SIGTERM or SIGINT while it
// shows still ends the program, at once and with the stop's status.
TEST_F(Window, QuitSignalsEndTheProgramWhileAFatalBoxShows) {
  for (int sig : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(sig);
    vantor_ = spawn({programPath(), dir_ + "/nothing.zip"}, env(dir_ + "/cfg"), log());
    ASSERT_FALSE(findWindow("Vantor").empty()) << "no message box; log: " << fileBytes(log());
    ASSERT_EQ(waitFor(vantor_, 200ms), -1);
    ::kill(vantor_, sig);
    const int status = endOfVantor(2s);
    ASSERT_NE(status, -1) << "still running 2 s after the signal";
    ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal itself";
    EXPECT_EQ(WEXITSTATUS(status), 1);
  }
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
