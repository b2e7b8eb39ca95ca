// The run report (--report): what a replay did, against runs whose
// interventions and scores are known from their key scripts and events.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/replayfile.h"
#include "game/event.h"
#include "headless/options.h"
#include "headless/report.h"
#include "headless/runner.h"
#include "platform/files.h"
#include "support/romfixture.h"
#include "support/tempdir.h"

namespace vantor::headless {
namespace {

const std::string kSet = std::string(VANTOR_BINARY_DIR) + "/romset/ravlin.zip";

struct Dir {
  testing::TempDir t{"report"};
  std::string path = t.path();
};

// A coin, a one-player start, then fire pressed every 8 frames while
// turning left a third of the time, until `until`; extra lines after.
std::string playScript(int until, const std::string& extra = "") {
  std::string s = "200 Digit5\n204 -\n260 Digit1\n264 -\n";
  for (int f = 300; f < until; f += 4) {
    std::string keys = (f / 4) % 2 == 0 ? "Z" : "";
    if ((f / 200) % 3 == 0) keys += keys.empty() ? "ArrowLeft" : ",ArrowLeft";
    s += std::to_string(f) + " " + (keys.empty() ? "-" : keys) + "\n";
  }
  return s + extra;
}

// Records a run of a key script, plays it back with a report and events.
struct Played {
  RunReport report;
  int points[2] = {0, 0};  // points scored by each player, from the events
};

Played recordAndReport(const Dir& d, const std::string& script, int frames,
                       std::vector<std::string> recordArgs = {}) {
  Played p;
  EXPECT_EQ(platform::WriteFileAtomic(d.path + "/k.txt", script), "");
  Options rec;
  std::vector<std::string> args = {kSet, "--frames=" + std::to_string(frames), "--keys=" + d.path + "/k.txt",
                                   "--record=" + d.path + "/r.replay"};
  args.insert(args.end(), recordArgs.begin(), recordArgs.end());
  EXPECT_EQ(ParseOptions(args, rec), "");
  EXPECT_EQ(Run(rec), "");
  Options play;
  EXPECT_EQ(ParseOptions({kSet, "--replay=" + d.path + "/r.replay", "--report=" + d.path + "/rep.json",
                          "--events=" + d.path + "/e.txt"},
                         play),
            "");
  EXPECT_EQ(Run(play), "");
  std::string text, events;
  EXPECT_TRUE(platform::ReadFile(d.path + "/rep.json", text));
  EXPECT_EQ(ParseReport(text, p.report), "") << text;
  EXPECT_TRUE(platform::ReadFile(d.path + "/e.txt", events));
  for (std::size_t at = 0; at < events.size();) {
    int frame, kind, stage, player, n, points;
    if (std::sscanf(events.c_str() + at, "%d %d %d %d %d %d", &frame, &kind, &stage, &player, &n, &points) == 6 &&
        kind == game::EventScore)
      p.points[player & 1] += points;
    const std::size_t nl = events.find('\n', at);
    at = nl == std::string::npos ? events.size() : nl + 1;
  }
  return p;
}

TEST(RunReport, AGameToItsGameOverWithItsScoreAndOnePause) {
  Dir d;
  // F6 pauses at 1000 and again ends the pause at 1100; the fire and
  // turn lines go on after it.
  std::string after;
  for (int f = 1104; f < 20000; f += 4)
    after += std::to_string(f) + ((f / 4) % 2 == 0 ? " Z\n" : " -\n");
  const Played p = recordAndReport(d, playScript(1000) + "1000 F6\n1004 -\n1100 F6\n" + after, 20000);
  const RunReport& r = p.report;
  EXPECT_EQ(r.frames, 20000u);
  EXPECT_EQ(r.machineFrames, 20000u - 100u);
  EXPECT_EQ(r.romset.size(), 16u);
  EXPECT_EQ(r.dsw0, 0xFF);
  EXPECT_EQ(r.dsw1, 0x4B);
  EXPECT_FALSE(r.fromState);
  EXPECT_EQ(r.pauses, 1);
  EXPECT_EQ(r.stateLoads + r.rewinds + r.memoryWrites + r.dipChanges + r.resets, 0);
  ASSERT_EQ(r.games.size(), 1u);
  EXPECT_TRUE(r.games[0].finished);
  ASSERT_EQ(r.games[0].scores.size(), 1u);
  EXPECT_GT(p.points[0], 0);
  EXPECT_EQ(r.games[0].scores[0], p.points[0]);
}

TEST(RunReport, AGameStillRunningCountsWithItsScoreAtTheEnd) {
  Dir d;
  const Played p = recordAndReport(d, playScript(3000), 3000, {"--dsw1=48"});
  ASSERT_EQ(p.report.games.size(), 1u);
  EXPECT_FALSE(p.report.games[0].finished);
  EXPECT_EQ(p.report.games[0].scores[0], p.points[0]);
  EXPECT_EQ(p.report.dsw1, 0x48);
}

TEST(RunReport, StateLoadsRewindsAndResetsAreCounted) {
  Dir d;
  // Quick save at 1500, load at 2000, reset at 3000 (a second game after
  // it). Rewinds are counted in the recording written by hand below.
  const Played p = recordAndReport(d,
                                   "200 Digit5\n204 -\n260 Digit1\n264 -\n1500 F5\n1504 -\n2000 F9\n2004 -\n"
                                   "3000 F4\n3004 -\n3300 Digit5\n3304 -\n3360 Digit1\n3364 -\n",
                                   4000);
  const RunReport& r = p.report;
  EXPECT_EQ(r.stateLoads, 1);
  EXPECT_EQ(r.resets, 1);
  EXPECT_EQ(r.dipChanges, 0);
  EXPECT_EQ(r.games.size(), 2u);
}

// Memory writes, switch changes and a start state, straight from a
// recording written for the purpose.
TEST(RunReport, CountsEveryKindOfActionInARecording) {
  Dir d;
  const std::string path = d.path + "/a.replay";
  const assets::Digest digest{};
  app::Recorder rec;
  ASSERT_EQ(rec.Begin(path, app::Recorder::Create::Replace, digest, 0xFF, 0x4B, nullptr, "test",
                      app::rec::MarkAutofire),
            "");
  const std::uint8_t write[] = {0x00, 0xA9, 1, 0, 0x42};
  const std::uint8_t resetSame[] = {0xFF, 0x4B}, resetOther[] = {0xFE, 0x4B};
  const std::uint8_t rewoundTo[] = {1, 0, 0, 0}, slow[] = {50}, full[] = {100};
  for (int t = 0; t < 100; ++t) {
    if (t == 5 || t == 6) rec.Action(app::rec::Write, write);
    if (t == 10) rec.Action(app::rec::Reset, resetSame);
    if (t == 20) rec.Action(app::rec::Reset, resetOther);
    // Switches: FE from the reset at 20, back to FF by hand at 40.
    const std::uint8_t dsw0 = t >= 20 && t < 40 ? 0xFE : 0xFF;
    const bool frame = !(t >= 50 && t < 60) && !(t >= 70 && t < 72);
    if (t == 70) rec.Action(app::rec::Rewound);
    // A rewind as the tick it landed on, whose bytes look like actions of
    // their own (1 would be a reset), and slow motion for ticks 80-89.
    if (t == 75) rec.Action(app::rec::RewoundTo, rewoundTo);
    if (t == 80) rec.Action(app::rec::Speed, slow);
    if (t == 90) rec.Action(app::rec::Speed, full);
    rec.Tick(0xFF, 0xFF, 0xFF, dsw0, 0x4B, frame);
  }
  ASSERT_EQ(rec.Finish(), "");
  std::string bytes;
  ASSERT_TRUE(platform::ReadFile(path, bytes));
  const std::span<const std::uint8_t> file{reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
  app::ReplayReader r;
  ASSERT_EQ(r.OpenBytes(file, digest), "");
  RunReport out;
  ASSERT_EQ(CountActions(r, 1000, out), "");
  EXPECT_EQ(out.memoryWrites, 2);
  EXPECT_EQ(out.resets, 2);
  EXPECT_EQ(out.dipChanges, 2);  // FF to FE by the reset, FE to FF by hand
  EXPECT_EQ(out.rewinds, 2);
  EXPECT_EQ(out.pauses, 1);  // ticks 50-59; 70-71 were a rewind
  EXPECT_EQ(out.machineFrames, 100u - 12u);
  EXPECT_EQ(out.slowTicks, 10u);
  EXPECT_TRUE(out.autofire);
  EXPECT_FALSE(out.practice);
  // Only the ticks played count.
  RunReport half;
  app::ReplayReader r2;
  ASSERT_EQ(r2.OpenBytes(file, digest), "");
  ASSERT_EQ(CountActions(r2, 15, half), "");
  EXPECT_EQ(half.memoryWrites, 2);
  EXPECT_EQ(half.resets, 1);
  EXPECT_EQ(half.dipChanges, 0);
}

TEST(RunReport, ReportIsOnlyForAReplayAndParsesBack) {
  Options o;
  EXPECT_NE(ParseOptions({kSet, "--frames=10", "--report=x.json"}, o), "");
  RunReport r;
  r.romset = "0123456789abcdef";
  r.dsw0 = 0xFE;
  r.games = {{2, {100, 2500}, true}, {1, {30}, false}};
  r.rewinds = 3;
  r.slowTicks = 7;
  r.practice = true;
  RunReport back;
  ASSERT_EQ(ParseReport(ReportJson(r), back), "");
  EXPECT_EQ(back.dsw0, 0xFE);
  EXPECT_EQ(back.rewinds, 3);
  EXPECT_EQ(back.slowTicks, 7u);
  EXPECT_FALSE(back.autofire);
  EXPECT_TRUE(back.practice);
  ASSERT_EQ(back.games.size(), 2u);
  EXPECT_EQ(back.games[0].scores, (std::vector<int>{100, 2500}));
  EXPECT_FALSE(back.games[1].finished);
  for (const char* bad : {"", "[]", "{\"romset\":1}", "{\"romset\":\"x\"}"}) EXPECT_NE(ParseReport(bad, back), "") << bad;
}

}  // namespace
}  // namespace vantor::headless
