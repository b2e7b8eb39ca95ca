// Slow motion: the speed steps and the action's switch; in the program the
// host's tick rate follows and a notice tells; every tick stays one frame,
// so the headless runner's outputs do not change; recordings keep each
// change as an action, are marked, and their replay sets the speed again;
// --speed is refused by the headless runner.
#include "app/replayfile.h"
#include "app/time/speed.h"
#include "shell.h"
#include "support/tempdir.h"

namespace vantor::shell {
namespace {

using app::Speed;
using platform::Key;

TEST(SpeedSteps, ValidChooseAndToggle) {
  const int cases[][2] = {{5, 10}, {10, 10}, {44, 40}, {45, 50}, {55, 60}, {100, 100}, {250, 100}, {-3, 10}};
  for (const auto& c : cases) EXPECT_EQ(Speed::Valid(c[0]), c[1]) << c[0];
  Speed s;
  EXPECT_EQ(s.tps(), 60);
  s.choose(50);
  EXPECT_EQ(s.percent(), 100) << "choosing does not slow down by itself";
  EXPECT_EQ(s.toggle(), 50);
  EXPECT_EQ(s.tps(), 30);
  s.choose(20);
  EXPECT_EQ(s.percent(), 20) << "a new choice while slow applies at once";
  EXPECT_EQ(s.tps(), 12);
  EXPECT_EQ(s.toggle(), 100);
  EXPECT_EQ(s.tps(), 60);
}

TEST(SlowMotion, ActionSetsTheTickRateWithANotice) {
  const testing::TempDir tmp("speed");
  platform::MakeDirs(tmp.path() + "/cfg");
  platform::WriteFileAtomic(tmp.path() + "/cfg/options.json", R"({"speed": 40})");
  Shell sh(tmp.path() + "/cfg");
  ASSERT_EQ(sh.start(), "");
  EXPECT_EQ(sh.host.TPS(), 60);
  sh.tick({Key::F7});
  EXPECT_EQ(sh.host.TPS(), 24);
  EXPECT_EQ(sh.a->noticeMsg, "SPEED 40%");
  sh.tick();
  sh.tick({Key::F7});
  EXPECT_EQ(sh.host.TPS(), 60);
  EXPECT_EQ(sh.a->noticeMsg, "SPEED 100%");
}

// Key F7 at two frames of a game; the same game without them.
std::string withSlowMotion(int f) {
  const std::string g = play(f);
  if (f == 300 || f == 500) return g == "-" ? "F7" : g + ",F7";
  return g;
}

TEST(SlowMotion, FramesStayTheSameRecordedAndReplayed) {
  const testing::TempDir tmp("speed-rec");
  constexpr int kFrames = 700;
  platform::MakeDirs(tmp.path() + "/cfg");
  platform::WriteFileAtomic(tmp.path() + "/cfg/options.json", R"({"speed": 50})");
  const std::string file = tmp.path() + "/run.replay";
  Outputs slow, plain;
  ASSERT_EQ(runIn(tmp.path() + "/slow",
                  {kOpenSet, "--frames=" + std::to_string(kFrames), "--config-dir=" + tmp.path() + "/cfg",
                   "--record=" + file},
                  script(kFrames, withSlowMotion), slow),
            "");
  ASSERT_EQ(runIn(tmp.path() + "/plain", {kOpenSet, "--frames=" + std::to_string(kFrames)}, script(kFrames, play),
                  plain),
            "");
  ASSERT_EQ(slow.records(), kFrames);
  EXPECT_TRUE(slow.trace == plain.trace) << "every tick is one frame at any speed";
  EXPECT_TRUE(slow.wav == plain.wav);

  auto roms = std::make_unique<assets::ROMs>();
  ASSERT_EQ(assets::Load(kOpenSet, *roms), "");
  app::ReplayReader r;
  ASSERT_EQ(r.Open(file, assets::RomSetDigest(*roms)), "");
  EXPECT_EQ(r.Marks(), app::rec::MarkSpeed);
  std::vector<std::pair<std::uint32_t, int>> changes;
  app::ReplayTick t;
  while (r.Next(t) == app::ReplayReader::Step::Tick)
    for (std::size_t i = 0; i + 1 < t.actions.size(); ++i)
      if (t.actions[i] == app::rec::Speed) changes.push_back({r.Ticks() - 1, t.actions[i + 1]});
  const std::vector<std::pair<std::uint32_t, int>> want = {{300, 50}, {500, 100}};
  EXPECT_EQ(changes, want);

  // Played in the program: the speed follows the recording.
  platform::headless::Host host;
  app::App a(host);
  app::StartOptions o;
  o.romset = kOpenSet;
  o.userConfig = false;
  o.replay = file;
  ASSERT_EQ(a.Start(o), "");
  int slowTicks = 0;
  for (int i = 0; i < kFrames; ++i) {
    host.Tick(a);
    slowTicks += host.TPS() == 30;
  }
  EXPECT_EQ(slowTicks, 200);
  EXPECT_EQ(host.TPS(), 60);
}

TEST(SlowMotion, HeadlessRefusesSpeed) {
  std::string err;
  EXPECT_EQ(runProgram(kOpenSet + " --frames=1 --speed=50", err), 2);
  EXPECT_NE(err.find("--speed"), std::string::npos) << err;
}

}  // namespace
}  // namespace vantor::shell
