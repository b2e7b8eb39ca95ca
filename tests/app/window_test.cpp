// The real vantor program in a window on a virtual X server (Xvfb) with
// SDL's dummy audio driver: it shows a picture, ends normally on SIGTERM,
// SIGINT or the Escape key, and saves the statistics on the way out.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <regex>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "assets/roms.h"
#include "platform/files.h"
#include "support/romfixture.h"

namespace {

using namespace std::chrono_literals;

bool onPath(const std::string& prog) {
  return std::system(("command -v " + prog + " >/dev/null 2>&1").c_str()) == 0;
}

// Starts argv with extra environment entries; returns the child's pid.
pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env,
            const std::string& log) {
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  for (const std::string& e : env) ::putenv(const_cast<char*>(e.c_str()));
  if (!log.empty()) {
    if (std::FILE* f = std::freopen(log.c_str(), "w", stderr)) (void)f;
    if (std::FILE* f = std::freopen("/dev/null", "w", stdout)) (void)f;
  }
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  ::execvp(args[0], args.data());
  ::_exit(127);
}

// Waits up to `limit` for the child; its wait status, or -1 if it still runs.
int waitFor(pid_t pid, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  int status = 0;
  while (std::chrono::steady_clock::now() < end) {
    if (::waitpid(pid, &status, WNOHANG) == pid) return status;
    std::this_thread::sleep_for(20ms);
  }
  return -1;
}

std::string capture(const std::string& cmd) {
  std::string out;
  if (std::FILE* p = ::popen(cmd.c_str(), "r")) {
    char buf[256];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    ::pclose(p);
  }
  while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
  return out;
}

// --help needs no ROM set and no display: usage with the controls on
// standard output, exit status 0.
TEST(Program, HelpPrintsUsageWithTheControlsAndExitsZero) {
  const std::string bin = std::string(VANTOR_BINARY_DIR) + "/vantor";
  const std::string out = capture("DISPLAY= " + bin + " --help; echo \"exit=$?\"");
  EXPECT_EQ(out.rfind("usage: vantor [ROMSET] [-classic]\n", 0), 0u) << out;
  for (const char* want : {"-classic", "ravlin.zip", "5 coin", "Z fire", "Tab DIP switches",
                           "F4 machine reset", "Escape quit", "Select coin", "Select + Start",
                           "exit=0"})
    EXPECT_NE(out.find(want), std::string::npos) << want;
}

// A missing or broken ROM set ends the program before any window with one
// dated line on standard error and exit status 1.
TEST(Program, FatalStopsAreOneDatedLineAndExitStatusOne) {
  const std::string bin = std::string(VANTOR_BINARY_DIR) + "/vantor";
  const std::string dir = vantor::testing::tempDir("program");
  struct Case {
    std::string arg, message;
  } cases[] = {
      {dir + "/nothing.zip", "loading " + dir + "/nothing.zip: "},
      {"", "ravlin.zip not found: put it next to vantor.exe or pass its path as the first argument"},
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
    if (c.arg.empty()) EXPECT_EQ(m[1].str(), c.message);
  }
}

class Window : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!onPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed (scripts/setup installs it); no X server";
    if (!onPath("import") || !onPath("xdotool"))
      GTEST_SKIP() << "imagemagick and xdotool are needed to look at the window";
    for (int d = 70 + static_cast<int>(::getpid() % 50); d < 200; ++d) {
      const std::string sock = "/tmp/.X11-unix/X" + std::to_string(d);
      const std::string lock = "/tmp/.X" + std::to_string(d) + "-lock";
      struct stat st {};
      if (::stat(sock.c_str(), &st) == 0 || ::stat(lock.c_str(), &st) == 0) continue;
      display_ = ":" + std::to_string(d);
      xvfb_ = spawn({"Xvfb", display_, "-screen", "0", "1280x1024x24", "-br", "-nolisten", "tcp"}, {},
                    dir_ + "/xvfb.log");
      for (int i = 0; i < 100 && ::stat(sock.c_str(), &st) != 0; ++i) {
        if (waitFor(xvfb_, 50ms) != -1) {
          xvfb_ = 0;
          break;
        }
      }
      if (xvfb_ && ::stat(sock.c_str(), &st) == 0) return;
      if (xvfb_) stopXvfb();
    }
    GTEST_SKIP() << "no X server could be started (Xvfb failed; see " << dir_ << "/xvfb.log)";
  }
  void TearDown() override { stopXvfb(); }
  void stopXvfb() {
    if (xvfb_ > 0) {
      ::kill(xvfb_, SIGTERM);
      if (waitFor(xvfb_, 5s) == -1) {
        ::kill(xvfb_, SIGKILL);
        waitFor(xvfb_, 5s);
      }
    }
    xvfb_ = 0;
  }

  std::string dir_ = vantor::testing::tempDir("window");
  std::string display_;
  pid_t xvfb_ = 0;
};

TEST_F(Window, ShowsAPictureAndSavesStatisticsWhenAskedToQuit) {
  vantor::testing::RomFixture f;
  f.jump(0x15C8, 0, 0x15B5);  // the boot state runs an empty routine, frame after frame
  f.writeZip(dir_ + "/ravlin.zip");
  const std::string bin = std::string(VANTOR_BINARY_DIR) + "/vantor";
  struct stat st {};
  ASSERT_EQ(::stat(bin.c_str(), &st), 0) << "build the vantor target first: " << bin;
  // Ended by SIGTERM, by SIGINT, and (0) by the Escape key typed into the window.
  for (int sig : {SIGTERM, SIGINT, 0}) {
    SCOPED_TRACE(sig == SIGTERM ? "SIGTERM" : sig == SIGINT ? "SIGINT" : "Escape");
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
    ASSERT_EQ(std::system(("import -display " + display_ + " -window " + win + " " + shot).c_str()), 0);
    EXPECT_EQ(capture("identify -format %wx%h " + shot), "1152x648") << "three times 384 x 216";
    const int colours = std::atoi(capture("convert " + shot + " -format %k info:").c_str());
    EXPECT_GE(colours, 3) << "the window looks blank: " << shot;

    if (sig != 0) {
      ::kill(pid, sig);
    } else {
      ASSERT_EQ(std::system(("DISPLAY=" + display_ + " xdotool windowfocus --sync " + win +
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
