// The verifier's child: whatever the runner does, the verdict says why;
// and a run is ranked only by what the runner reported.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>

#include "board/categories.h"
#include "board/verifier.h"
#include "board/rig.h"

namespace vantor::board {
namespace {

using boardtest::Dir;

// A stand-in runner: a shell script.
VerifierConfig fake(const Dir& d, const std::string& script) {
  // The script lands in the caller's Dir under a fixed name, so a second fake in the same Dir
  // replaces the first.
  const std::string path = d.path + "/runner.sh";
  EXPECT_EQ(platform::WriteFileAtomic(path, "#!/bin/sh\n" + script), "");
  // The file is run directly as the headless program, so it needs its execute bit.
  chmod(path.c_str(), 0755);
  VerifierConfig c;
  c.headless = path;
  // The only ROM set known here; a test must pass this same id to Verify to get as far as the
  // script.
  c.romsets = {{"0123456789abcdef", d.path, {}}};
  // The limits are short to keep the tests quick, and CPU time is the lower one: a busy loop meets
  // it first, while a sleeping script uses almost none and runs into the wall clock.
  c.cpuSeconds = 1;
  c.wallSeconds = 3;
  return c;
}

// Each script fails in one way, and the verdict must be unverified with a reason containing the
// given phrase. The match is partial, so wording around the phrase may change freely.
TEST(BoardVerifier, CrashesLimitsAndFailuresAreReasons) {
  struct Case {
    const char* what;
    std::string script;
    const char* reason;
  } cases[] = {
      {"crash", "kill -SEGV $$\n", "crashed (signal 11)"},
      {"wall clock", "exec sleep 30\n", "time limit"},
      {"CPU time", "while :; do :; done\n", "CPU time limit"},
      {"decode failure", "echo 'vantor-headless: replay x: damaged chunk' >&2; exit 1\n", "damaged chunk"},
      {"no report", "exit 0\n", "no report"},
      {"another ROM set",
       "for a in \"$@\"; do case $a in --report=*) f=${a#--report=};; esac; done\n"
       "echo '{\"romset\":\"ffffffffffffffff\",\"frames\":1,\"machineFrames\":1,\"dips\":\"FF4B\",\"fromState\":false,"
       "\"pauses\":0,\"stateLoads\":0,\"rewinds\":0,\"memoryWrites\":0,\"dipChanges\":0,\"resets\":0,\"slowTicks\":0,\"autofire\":false,\"practice\":false,\"games\":[]}' > $f\n",
       "another ROM set"},
  };
  for (const Case& k : cases) {
    // A new folder for each case, so no script or leftover file carries over to the next.
    Dir d;
    VerifierConfig c = fake(d, k.script);
    // On a busy machine a second of CPU may take many seconds to use up.
    if (std::string(k.what) == "CPU time") c.wallSeconds = 60;
    const Verdict v = Verify(c, "0123456789abcdef", "bytes");
    EXPECT_FALSE(v.verified) << k.what;
    EXPECT_NE(v.reason.find(k.reason), std::string::npos) << k.what << ": " << v.reason;
  }
  Dir d;
  // This id is not in the configured list. The script alone would lead to "no report", so finding
  // "ROM set" shows that the id was what got refused.
  EXPECT_NE(Verify(fake(d, "exit 0\n"), "fedcba9876543210", "x").reason.find("ROM set"), std::string::npos);
}

// The runner works in a folder of its own, gets the replay there, and
// sees neither the server's descriptors nor its environment.
TEST(BoardVerifier, TheChildIsolatedInItsOwnFolder) {
  Dir d;
  // Set in this process, where a child would inherit it by default; the script prints "none" only
  // if the variable is missing or empty.
  setenv("SECRET", "1", 1);
  // The script writes what it sees to stderr and exits with 3. The failed verdict carries that
  // text as its reason, which is how the test looks inside the child.
  const Verdict v = Verify(fake(d,
                                "for a in \"$@\"; do case $a in --replay=*) r=${a#--replay=};; esac; done\n"
                                "echo \"cwd $(pwd) replay $r bytes $(cat $r) env ${SECRET:-none} "
                                "fds $(ls /proc/self/fd | wc -l)\" >&2; exit 3\n"),
                           "0123456789abcdef", "REPLAY");
  ASSERT_FALSE(v.verified);
  EXPECT_NE(v.reason.find("bytes REPLAY"), std::string::npos) << v.reason;
  EXPECT_NE(v.reason.find("env none"), std::string::npos) << v.reason;
  EXPECT_EQ(v.reason.find("cwd " + d.path), std::string::npos) << v.reason;
  // The replay is in the working folder, and nothing is left of it.
  const std::size_t at = v.reason.find("cwd ");
  // Cuts out the text between "cwd " and the next space: in "cwd /tmp/x replay" the space is at
  // 10, so 10 - 0 - 4 = 6 characters, "/tmp/x". A path containing a space would be cut short.
  const std::string cwd = v.reason.substr(at + 4, v.reason.find(' ', at + 4) - at - 4);
  EXPECT_NE(v.reason.find("replay " + cwd + "/"), std::string::npos) << v.reason;
  // Verify has to remove the folder before it returns, since nothing waits here.
  EXPECT_FALSE(std::filesystem::exists(cwd));
  // The environment is shared by the whole process, so the variable is removed for the tests that
  // follow.
  unsetenv("SECRET");
}

TEST(BoardCategories, WhatTheRunDidDecidesItsBoard) {
  auto run = [](auto change) {
    headless::RunReport r;
    // The highest score, 4100, belongs to the second player of the second game, so taking the
    // first game or the first player would give a wrong result.
    r.games = {{1, {1200}, true}, {2, {300, 4100}, false}};
    change(r);
    return Rank(r);
  };
  // Rewinds, state loads and slow motion outweigh autofire, and pauses change nothing. Switches
  // other than FF4B add both bytes in hex: dsw1 = 0x48 alone gives "arcade-FF48".
  struct Case {
    const char* what;
    std::function<void(headless::RunReport&)> change;
    bool ranked;
    const char* category;  // or a part of the reason
  } cases[] = {
      {"clean", [](auto&) {}, true, "arcade"},
      {"paused", [](auto& r) { r.pauses = 5; }, true, "arcade"},
      {"state load", [](auto& r) { r.stateLoads = 1; }, true, "assisted"},
      {"rewind", [](auto& r) { r.rewinds = 9; }, true, "assisted"},
      {"slow motion", [](auto& r) { r.slowTicks = 1; }, true, "assisted"},
      {"autofire", [](auto& r) { r.autofire = true; }, true, "autofire"},
      {"autofire and a rewind", [](auto& r) { r.autofire = true; r.rewinds = 1; }, true, "assisted"},
      {"autofire, other switches", [](auto& r) { r.autofire = true; r.dsw0 = 0xFE; }, true, "autofire-FE4B"},
      {"practice", [](auto& r) { r.practice = true; }, false, "practice"},
      {"other switches", [](auto& r) { r.dsw1 = 0x48; }, true, "arcade-FF48"},
      {"both", [](auto& r) { r.dsw0 = 0xFE; r.rewinds = 1; }, true, "assisted-FE4B"},
      {"from a state", [](auto& r) { r.fromState = true; }, false, "saved state"},
      {"reset", [](auto& r) { r.resets = 1; }, false, "reset"},
      {"switch change", [](auto& r) { r.dipChanges = 1; }, false, "DIP"},
      {"memory write", [](auto& r) { r.memoryWrites = 1; }, false, "memory"},
      {"no game", [](auto& r) { r.games.clear(); }, false, "no game"},
  };
  for (const Case& k : cases) {
    // Every call starts from a new report, so one case's change never reaches the next.
    const Ranking g = run(k.change);
    EXPECT_EQ(g.ranked, k.ranked) << k.what;
    if (k.ranked) {
      EXPECT_EQ(g.category, k.category) << k.what;
      EXPECT_EQ(g.score, 4100) << k.what;  // the best game, its best player
    } else {
      EXPECT_NE(g.reason.find(k.category), std::string::npos) << k.what << ": " << g.reason;
    }
  }
}

// The README lists the categories of the table.
TEST(BoardCategories, TheReadmeNamesEveryCategory) {
  std::string readme;
  // Without the file's text every search below would fail, so the test stops here. Names must
  // stand between backquotes; a plain mention of the word does not count.
  ASSERT_TRUE(platform::ReadFile(std::string(VANTOR_SOURCE_DIR) + "/README.md", readme));
  for (const Category& c : kCategories)
    EXPECT_NE(readme.find("`" + std::string(c.name) + "`"), std::string::npos) << c.name;
}

}  // namespace
}  // namespace vantor::board
