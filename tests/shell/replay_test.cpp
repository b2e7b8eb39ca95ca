// Recordings: a recorded run and its replay give the same trace, events and
// audio; a recording started in the middle of a run, or over a kept
// high-score table, replays without the recording's folder; hostile files
// end the real program with one message and status 1.
#include <filesystem>
#include <regex>
#include <sys/stat.h>

#include "app/hiscores.h"
#include "shell.h"

namespace vantor::shell {
namespace {

namespace fs = std::filesystem;
using app::HiScores;

std::string with(const std::string& key, const std::string& g) { return g == "-" ? key : key + "," + g; }

// Two players: coins, start 2, play; a DIP change on the DIP screen, a
// machine reset that applies it, more play.
std::string twoPlayers(int f) {
  if (f >= 30 && f < 34) return "Digit5";
  if (f >= 50 && f < 54) return "Digit5";
  if (f >= 110 && f < 114) return "Digit2";
  if (f == 900) return "Tab";
  if (f == 910) return "ArrowDown";
  if (f == 920) return "Enter";
  if (f == 930) return "Tab";
  if (f == 940) return "F4";
  if (f >= 1000 && f < 1004) return "Digit5";
  if (f >= 1060 && f < 1064) return "Digit1";
  return play(f < 900 ? f : f - 700);
}

// One player with the shell's additions: a pause, a saved and loaded
// state, a rewind.
std::string onePlayerExtras(int f) {
  if (f == 300 || f == 340) return with("F6", play(f));
  if (f > 300 && f < 340) return "-";
  if (f == 400) return with("F5", play(f));
  if (f == 600) return with("F9", play(f));
  if (f >= 700 && f < 760) return "Backspace";
  return play(f);
}

TEST(Replay, RecordedRunsReplayExactly) {
  struct Case {
    const char* name;
    std::string (*keys)(int);
    int frames;
  } cases[] = {
      {"two players, DIP change, reset", twoPlayers, 1400},
      {"pause, state, rewind", onePlayerExtras, 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const testing::TempDir tmp("replay");
    const std::string dir = tmp.path();
    const std::string rec = dir + "/run.replay";
    Outputs a, b;
    ASSERT_EQ(recordRun(dir, c.frames, c.keys, a), "");
    ASSERT_EQ(a.records(), c.frames);
    ASSERT_EQ(runIn(dir + "/b", {kOpenSet, "--replay=" + rec}, "", b), "");
    EXPECT_TRUE(a.trace == b.trace);
    EXPECT_TRUE(a.wav == b.wav);
    EXPECT_EQ(a.events, b.events);
    EXPECT_FALSE(a.events.empty());
    EXPECT_TRUE(std::regex_match(b.out, std::regex("replay: " + std::to_string(c.frames) +
                                                   " frames, player 1 [0-9]+, player 2 [0-9]+, high score [0-9]+\n")))
        << b.out;
    // --frames cuts it short.
    Outputs cut;
    ASSERT_EQ(runIn(dir + "/c", {kOpenSet, "--replay=" + rec, "--frames=500"}, "", cut), "");
    EXPECT_TRUE(cut.trace == a.trace.substr(0, 500 * headless::kTraceRecord));
    EXPECT_EQ(cut.out.rfind("replay: 500 frames,", 0), 0u) << cut.out;
  }
}

TEST(Replay, TwoPlayerRecordingShowsBothScores) {
  const testing::TempDir tmp("replay2");
  const std::string dir = tmp.path();
  Outputs a, b;
  ASSERT_EQ(recordRun(dir, 880, twoPlayers, a), "");
  ASSERT_EQ(runIn(dir + "/b", {kOpenSet, "--replay=" + dir + "/run.replay"}, "", b), "");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(b.out, m, std::regex("player 1 ([0-9]+), player 2 ([0-9]+)")));
  EXPECT_GT(std::stoi(m[1]) + std::stoi(m[2]), 0) << b.out;
}

TEST(Replay, RecordingStartedMidRunReplaysFromThere) {
  const testing::TempDir tmp("midrun");
  const std::string dir = tmp.path();
  const std::string cfg = dir + "/cfg";
  // F2 at tick 300 starts a recording, F2 at tick 900 ends it.
  Outputs a, b;
  ASSERT_EQ(runIn(dir + "/a", {kOpenSet, "--frames=1000", "--config-dir=" + cfg},
                  script(1000, [](int f) {
                    if (f == 300 || f == 900) return with("F2", play(f));
                    if (f >= 500 && f < 530) return std::string("Backspace");  // within the recording
                    return play(f);
                  }),
                  a),
            "");
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(cfg + "/replays")) files.push_back(e.path());
  ASSERT_EQ(files.size(), 1u);
  EXPECT_TRUE(std::regex_match(files[0].filename().string(), std::regex("[0-9]{8}-[0-9]{6}\\.replay")));
  // Replayed without the folder.
  ASSERT_EQ(runIn(dir + "/b", {kOpenSet, "--replay=" + files[0].string()}, "", b), "");
  ASSERT_EQ(b.records(), 600);
  EXPECT_TRUE(b.trace == a.trace.substr(300 * headless::kTraceRecord, 600 * headless::kTraceRecord));
  EXPECT_TRUE(b.wav.substr(44) == a.wav.substr(44 + 300 * kTickAudio, 600 * kTickAudio));
}

TEST(Replay, CarriesTheKeptHighScoreTable) {
  const testing::TempDir tmp("kept");
  const std::string dir = tmp.path();
  const std::string cfg = dir + "/cfg";
  // The table the machine boots with, with other initials and scores.
  Outputs plain;
  ASSERT_EQ(runIn(dir + "/p", {kOpenSet, "--frames=1"}, "", plain), "");
  std::string table = plain.record(0).substr(0x308, 40);
  for (int e = 0; e < 5; ++e) table[8 * e + 1] = static_cast<char>('Q' + e);
  HiScores kept;
  std::copy(table.begin(), table.end(), kept.table.begin());
  kept.high = {0x50, 0x34, 0x12};
  platform::MakeDirs(cfg + "/hiscores");
  platform::WriteFileAtomic(hiScoresPath(cfg), app::EncodeHiScores(kept));

  Outputs a, b;
  ASSERT_EQ(runIn(dir + "/a", {kOpenSet, "--frames=600", "--config-dir=" + cfg, "--record=" + dir + "/r.replay"},
                  script(600, play), a),
            "");
  EXPECT_EQ(a.record(0).substr(0x308, 40), table);
  EXPECT_EQ(a.record(0).substr(0x18B, 3), "\x50\x34\x12");
  ASSERT_EQ(runIn(dir + "/b", {kOpenSet, "--replay=" + dir + "/r.replay"}, "", b), "");
  EXPECT_TRUE(a.trace == b.trace);
  EXPECT_TRUE(a.wav == b.wav);
}

TEST(Replay, HostileFilesEndTheProgramWithOneMessage) {
  const testing::TempDir tmp("hostile");
  const std::string dir = tmp.path();
  Outputs a;
  ASSERT_EQ(recordRun(dir, 1300, play, a), "");
  std::string good;
  ASSERT_TRUE(platform::ReadFile(dir + "/run.replay", good));
  std::string flipped = good, newer = good, foreign = good;
  flipped[good.size() - 40] ^= 0x10;
  newer[8] = 9;
  foreign[12] ^= 0xFF;
  std::string random;
  for (int i = 0; i < 4096; ++i) random += static_cast<char>((i * 2654435761u) >> 13);
  // Refused at once: nothing is played and no output is written.
  struct Case {
    std::string bytes, reason;
  } cases[] = {
      {"", "empty file"},
      {random, "not a recording"},
      {good.substr(0, 20), "truncated"},
      {newer, "made by a newer version"},
      {foreign, "recorded with another ROM set"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    platform::WriteFileAtomic(dir + "/bad.replay", c.bytes);
    std::string err;
    EXPECT_EQ(runProgram(kOpenSet + " --replay=" + dir + "/bad.replay --trace=" + dir + "/t.bin", err), 1);
    EXPECT_TRUE(std::regex_match(err, std::regex("[0-9/]+ [0-9:]+ replay .*bad\\.replay: [^\n]*\n"))) << err;
    EXPECT_NE(err.find(c.reason), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(dir + "/t.bin"));
  }
  // Damaged after whole chunks (a torn last chunk, a flipped bit, junk
  // after the end): those chunks play, the outputs hold them, and the run
  // ends with status 1 naming the tick where the damage starts.
  struct Torn {
    std::string bytes, reason;
    int tick;
  } torn[] = {
      {good.substr(0, good.size() / 2), "truncated (chunk cut short)", 600},
      {good.substr(0, good.size() - 5), "truncated (chunk cut short)", 1300},
      {flipped, "damaged chunk", 1200},
      {good + "junk", "bytes after the end mark", 1300},
  };
  for (const Torn& c : torn) {
    SCOPED_TRACE(c.reason);
    platform::WriteFileAtomic(dir + "/bad.replay", c.bytes);
    std::string err, trace;
    EXPECT_EQ(runProgram(kOpenSet + " --replay=" + dir + "/bad.replay --trace=" + dir + "/t.bin", err), 1);
    EXPECT_TRUE(std::regex_match(err, std::regex("[0-9/]+ [0-9:]+ replay .*bad\\.replay: damaged from tick " +
                                                 std::to_string(c.tick) + ": [^\n]*\n")))
        << err;
    EXPECT_NE(err.find(c.reason), std::string::npos) << err;
    ASSERT_TRUE(platform::ReadFile(dir + "/t.bin", trace));
    EXPECT_TRUE(trace == a.trace.substr(0, c.tick * headless::kTraceRecord)) << trace.size();
    fs::remove(dir + "/t.bin");
  }
  std::string err;
  ASSERT_EQ(::mkfifo((dir + "/fifo.replay").c_str(), 0644), 0);
  EXPECT_EQ(runProgram(kOpenSet + " --replay=" + dir + "/fifo.replay", err), 1);
  EXPECT_NE(err.find("not a regular file"), std::string::npos) << err;
  EXPECT_EQ(runProgram(kOpenSet + " --replay=" + dir + "/missing.replay", err), 1);
  // A key script cannot drive a replay.
  platform::WriteFileAtomic(dir + "/k.txt", "0 Z\n");
  EXPECT_EQ(runProgram(kOpenSet + " --replay=" + dir + "/run.replay --keys=" + dir + "/k.txt", err), 2);
  EXPECT_NE(err.find("--keys cannot be used with --replay"), std::string::npos) << err;
  EXPECT_EQ(runProgram(kOpenSet + " --replay=" + dir + "/run.replay --dsw1=48", err), 2);
  EXPECT_NE(err.find("cannot be used with --replay"), std::string::npos) << err;
}

TEST(Replay, AnUnclosedRecordingPlaysItsWholeChunks) {
  const testing::TempDir tmp("unclosed");
  const std::string dir = tmp.path();
  Outputs a, b;
  ASSERT_EQ(recordRun(dir, 1300, play, a), "");
  std::string good;
  ASSERT_TRUE(platform::ReadFile(dir + "/run.replay", good));
  // Without the last chunk (ticks 1200-1299) and the end mark, as a crash
  // after the second chunk leaves it: find where that chunk begins.
  // The header: magic, version, ROM set, switches, flags, then the name of
  // the program that made it.
  std::size_t at = 8 + 2 + 32 + 3 + 1 + static_cast<std::uint8_t>(good[45]);
  for (int chunk = 0; chunk < 2; ++chunk) {
    const auto u32 = [&](std::size_t i) {
      return static_cast<std::uint32_t>(static_cast<std::uint8_t>(good[i]) |
                                        static_cast<std::uint8_t>(good[i + 1]) << 8 |
                                        static_cast<std::uint8_t>(good[i + 2]) << 16 |
                                        static_cast<std::uint32_t>(static_cast<std::uint8_t>(good[i + 3])) << 24);
    };
    at += 16 + u32(at);
  }
  platform::WriteFileAtomic(dir + "/cut.replay", good.substr(0, at));
  ASSERT_EQ(runIn(dir + "/b", {kOpenSet, "--replay=" + dir + "/cut.replay"}, "", b), "");
  ASSERT_EQ(b.records(), 1200);
  EXPECT_TRUE(b.trace == a.trace.substr(0, 1200 * headless::kTraceRecord));
}

}  // namespace
}  // namespace vantor::shell
