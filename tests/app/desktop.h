// Running the real vantor program as a user would: a child process with
// its own environment and log, and a virtual X server (Xvfb) to show its
// window on, looked at with xdotool and imagemagick.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "support/romfixture.h"

namespace vantor::desktop {

using namespace std::chrono_literals;

inline std::string programPath() { return std::string(VANTOR_BINARY_DIR) + "/vantor"; }

inline bool onPath(const std::string& prog) {
  return std::system(("command -v " + prog + " >/dev/null 2>&1").c_str()) == 0;
}

// Starts argv with extra environment entries; returns the child's pid.
// With a log, stderr goes there and stdout to /dev/null.
inline pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                   const std::string& log) {
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  // A test started in the background of a shell inherits SIGINT ignored;
  // the program is to see the signals as a user's terminal sends them.
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) ::signal(sig, SIG_DFL);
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
inline int waitFor(pid_t pid, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  int status = 0;
  while (std::chrono::steady_clock::now() < end) {
    if (::waitpid(pid, &status, WNOHANG) == pid) return status;
    std::this_thread::sleep_for(20ms);
  }
  return -1;
}

// Standard output of a shell command, trailing line feeds and blanks cut.
inline std::string capture(const std::string& cmd) {
  std::string out;
  if (std::FILE* p = ::popen(cmd.c_str(), "r")) {
    char buf[256];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    ::pclose(p);
  }
  while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
  return out;
}

// A test with its own X server of 1280 x 1024 and no window manager;
// skipped where Xvfb, xdotool or imagemagick are missing.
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
  void TearDown() override {
    stopVantor();
    stopXvfb();
  }
  void stopXvfb(int sig = SIGTERM) {
    if (xvfb_ > 0) {
      ::kill(xvfb_, sig);
      if (waitFor(xvfb_, 5s) == -1) {
        ::kill(xvfb_, SIGKILL);
        waitFor(xvfb_, 5s);
      }
      // A killed server leaves its lock and socket behind; they were ours.
      const std::string n = display_.substr(1);
      ::unlink(("/tmp/.X" + n + "-lock").c_str());
      ::unlink(("/tmp/.X11-unix/X" + n).c_str());
    }
    xvfb_ = 0;
  }

  // The environment of a vantor started on this display: the dummy audio
  // driver, its own configuration folder. Leaks inside the system's display
  // and bus libraries are not ours; memory errors still end the program
  // under AddressSanitizer.
  std::vector<std::string> env(const std::string& cfg) const {
    return {"DISPLAY=" + display_, "SDL_AUDIODRIVER=dummy", "XDG_CONFIG_HOME=" + cfg,
            "ASAN_OPTIONS=detect_leaks=0"};
  }
  // Starts vantor with these arguments and environment, its stderr in
  // log(); the id of its window named "Vantor", or empty.
  std::string startVantor(const std::vector<std::string>& args, const std::vector<std::string>& environ) {
    std::vector<std::string> argv{programPath()};
    argv.insert(argv.end(), args.begin(), args.end());
    vantor_ = spawn(argv, environ, log());
    return xdo("search --sync --name '^Vantor$' | head -1");
  }
  // Waits for vantor to end; its wait status, or -1 (then it was killed).
  int endOfVantor(std::chrono::milliseconds limit = 10s) {
    const int status = waitFor(vantor_, limit);
    if (status == -1) stopVantor();
    vantor_ = 0;
    return status;
  }
  void stopVantor() {
    if (vantor_ > 0) {
      ::kill(vantor_, SIGKILL);
      waitFor(vantor_, 5s);
    }
    vantor_ = 0;
  }
  // An xdotool command on this display (at most ten seconds).
  std::string xdo(const std::string& cmd) const {
    return capture("DISPLAY=" + display_ + " timeout 10 xdotool " + cmd);
  }
  std::string log() const { return dir_ + "/vantor.log"; }
  // A top-level window titled exactly `title` (also one whose name is
  // UTF-8, which xdotool's search does not match), waiting up to ten
  // seconds; its id, or empty.
  std::string findWindow(const std::string& title) const {
    for (int i = 0; i < 100; ++i) {
      const std::string id = capture("DISPLAY=" + display_ + " timeout 10 xwininfo -root -tree | awk '/ \"" +
                                     title + "\": / {print $1; exit}'");
      if (!id.empty()) return id;
      std::this_thread::sleep_for(100ms);
    }
    return {};
  }

  vantor::testing::TempDir tmp_{"window"};
  std::string dir_ = tmp_.path();
  std::string display_;
  pid_t xvfb_ = 0;
  pid_t vantor_ = 0;
};

}  // namespace vantor::desktop
