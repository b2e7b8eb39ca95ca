// The score board under test: recordings made with the headless runner,
// and the real vantor-board on an ephemeral loopback port over SQLite in
// a temporary folder.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include "headless/options.h"
#include "headless/runner.h"
#include "platform/files.h"
#include "support/romfixture.h"
#include "support/tempdir.h"

namespace vantor::boardtest {

// Makes replay files with the headless runner inside the test process and runs the real board as a
// child process that tests talk to over HTTP. playScript builds the key text and record turns it
// into replay bytes. A Server gives out clients, newPlayer gets a key through one, submit sends
// the bytes and settled waits for the verdict. replayScore plays the same bytes in a separate
// runner, which gives tests a score to compare with the board's. Declare the Dir before the
// Server, so that the server is stopped before the folder object is destroyed.
inline const std::string kSet = std::string(VANTOR_BINARY_DIR) + "/romset/ravlin.zip";
inline const std::string kHeadless = std::string(VANTOR_BINARY_DIR) + "/vantor-headless";
inline const std::string kBoard = std::string(VANTOR_BINARY_DIR) + "/vantor-board";

struct Dir {
  // Must stay above path, which is initialised from it: members are built in order of declaration.
  testing::TempDir t{"board"};
  std::string path = t.path();
};

// A coin, a one-player start, fire every 8 frames (from `fireFrom`),
// turning left a third of the time, to `until`.
inline std::string playScript(int until, int fireFrom = 300) {
  std::string s = "200 Digit5\n204 -\n260 Digit1\n264 -\n";
  for (int f = fireFrom; f < until; f += 4) {
    // Four frames with Z, four without: f = 300 gives 75, odd, so nothing; f = 304 gives 76, even,
    // so Z.
    std::string keys = (f / 4) % 2 == 0 ? "Z" : "";
    // Left is held for 200 frames in every 600, for example from 600 to 799, where f / 200 is 3.
    if ((f / 200) % 3 == 0) keys += keys.empty() ? "ArrowLeft" : ",ArrowLeft";
    s += std::to_string(f) + " " + (keys.empty() ? "-" : keys) + "\n";
  }
  return s;
}

// Records `frames` of a key script; the file's bytes.
inline std::string record(const Dir& d, const std::string& name, const std::string& script, int frames,
                          std::vector<std::string> extra = {}) {
  const std::string keys = d.path + "/" + name + ".keys", out = d.path + "/" + name + ".replay";
  EXPECT_EQ(platform::WriteFileAtomic(keys, script), "");
  headless::Options o;
  std::vector<std::string> args = {kSet, "--frames=" + std::to_string(frames), "--keys=" + keys, "--record=" + out};
  args.insert(args.end(), extra.begin(), extra.end());
  EXPECT_EQ(headless::ParseOptions(args, o), "");
  EXPECT_EQ(headless::Run(o), "");
  std::string bytes;
  EXPECT_TRUE(platform::ReadFile(out, bytes));
  return bytes;
}

// Player 1's score as `vantor-headless --replay` prints it.
inline int replayScore(const Dir& d, const std::string& bytes) {
  // The hash in the name keeps different recordings in one folder from overwriting each other.
  const std::string f = d.path + "/score-" + std::to_string(std::hash<std::string>{}(bytes)) + ".replay";
  EXPECT_EQ(platform::WriteFileAtomic(f, bytes), "");
  FILE* p = popen((kHeadless + " " + kSet + " --replay=" + f + " 2>&1").c_str(), "r");
  if (!p) return -1;
  char line[512] = {};
  // Stays -1 unless a line matches, since a failed sscanf leaves it alone; %*d skips the frame
  // count without storing it.
  int score = -1;
  while (std::fgets(line, sizeof line, p))
    std::sscanf(line, "replay: %*d frames, player 1 %d", &score);
  pclose(p);
  return score;
}

// The server, started with these arguments and stopped at the end.
struct Server {
  pid_t pid = -1;
  int port = 0;
  std::string log;

  explicit Server(const std::string& data, std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {kBoard, "--listen=127.0.0.1:0", "--data=" + data, "--romset=" + kSet,
                                     "--headless=" + kHeadless};
    args.insert(args.end(), extra.begin(), extra.end());
    int fds[2];
    // Leaves pid at -1 and port at 0, so a test can see the failure and the destructor does
    // nothing.
    if (pipe(fds) != 0) return;
    pid = fork();
    if (pid == 0) {
      dup2(fds[1], 1);
      close(fds[0]);
      close(fds[1]);
      // An ignored signal stays ignored across execv, so the default is restored first.
      signal(SIGPIPE, SIG_DFL);
      std::vector<char*> argv;
      for (std::string& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      // Reached only if execv failed; _exit skips the exit handlers and buffered output copied
      // from the test process.
      _exit(127);
    }
    // With this write end left open, fgets would never see end of file if the child died without
    // printing.
    close(fds[1]);
    FILE* f = fdopen(fds[0], "r");
    char line[256] = {};
    if (f && std::fgets(line, sizeof line, f)) {
      log = line;
      const char* at = std::strstr(line, "127.0.0.1:");
      if (at) port = std::atoi(at + 10);
    }
    if (f) std::fclose(f);
  }
  ~Server() {
    // The guard matters: kill with -1 would signal every process this user may signal.
    if (pid > 0) {
      kill(pid, SIGTERM);
      int st = 0;
      waitpid(pid, &st, 0);
    }
  }
  httplib::Client client() const {
    httplib::Client c("127.0.0.1", port);
    c.set_read_timeout(30, 0);
    return c;
  }
};

// Gives null without a response and a discarded value for a body that is not JSON; neither passes
// is_object, which callers test first.
inline nlohmann::json body(const httplib::Result& r) {
  if (!r) return nullptr;
  return nlohmann::json::parse(r->body, nullptr, false);
}

// Creates a player; its key.
inline std::string newPlayer(httplib::Client& c, const std::string& name) {
  auto r = c.Post("/api/v1/players", nlohmann::json{{"name", name}}.dump(), "application/json");
  EXPECT_TRUE(r && r->status == 201) << name << ": " << (r ? std::to_string(r->status) + " " + r->body : httplib::to_string(r.error()));
  const nlohmann::json j = body(r);
  // An empty string stands for a failed creation.
  return j.is_object() && j.contains("key") ? j["key"].get<std::string>() : std::string();
}

// An empty key sends no Authorization header at all.
inline httplib::Result submit(httplib::Client& c, const std::string& key, const std::string& bytes) {
  httplib::Headers h;
  if (!key.empty()) h.emplace("Authorization", "Bearer " + key);
  return c.Post("/api/v1/replays", h, bytes, "application/octet-stream");
}

// Polls a submission until it is no longer pending (at most a minute).
inline nlohmann::json settled(httplib::Client& c, const std::string& id) {
  nlohmann::json j;
  for (int i = 0; i < 600; ++i) {
    j = body(c.Get("/api/v1/replays/" + id));
    if (j.is_object() && j.value("status", "") != "pending") return j;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  // Still pending, or not even an object, if the polls ran out, so callers check the status
  // themselves.
  return j;
}

}  // namespace vantor::boardtest
