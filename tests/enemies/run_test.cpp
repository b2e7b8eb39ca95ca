// A whole demonstration on a fixture ROM, through Frame alone and through
// the headless runner: enemies spawn, fire and die, the player's plane is
// shot down, and the demonstration ends through 0x12FB.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "enemies/enemyfix.h"
#include "flow/flowrom.h"
#include "headless/options.h"
#include "headless/runner.h"
#include "platform/files.h"

namespace vantor::game {
namespace {

using namespace enemytest;

constexpr std::uint16_t kPath = 0x4E00;  // the fixture's one flight path, 32 aim codes

// A velocity table at `at`: Y step S cos(h), so heading 0 flies toward
// increasing Y and heading 64 toward increasing X.
void velocityTable(RomFixture& f, std::uint16_t at, double speed) {
  for (int h = 0; h < 256; ++h) {
    const double v = speed * std::cos(2 * M_PI * h / 256.0) * 256.0;
    f.word(static_cast<std::uint16_t>(at + 2 * h), static_cast<std::uint16_t>(std::lround(v)));
  }
}

// The flow fixture plus what the play-field routines read: speeds, the aim
// octants for that heading convention, turn rates, start points around the
// player, formations and a path that homes on the player and the lead
// points ahead of it.
RomFixture enemyRom() {
  RomFixture f = flowtest::flowRom();
  velocityTable(f, rom::Vel59D7.at, 1.0);
  velocityTable(f, rom::Vel5E00.at, 1.25);
  velocityTable(f, rom::Vel2E3E.at, 0.75);  // the player in eras 1-2
  f.set(rom::OctantBases.at, {33, 64, 192, 161, 0, 97, 225, 128});  // octant bases
  f.set(rom::Diagonals.at, {32, 96, 224, 160});                   // diagonals
  f.set(rom::TurnRate.at, {2, 2, 2, 2, 3});
  // Single planes all start straight ahead of the demonstration's plane
  // (heading 128 flies toward decreasing Y), a few pixels apart.
  for (int i = 0; i < 64; ++i) {
    f.set(static_cast<std::uint16_t>(rom::SingleIndex.at + i), {static_cast<std::uint8_t>(i)});
    f.set(static_cast<std::uint16_t>(rom::StartPoints.at + 4 * i),
          {20, static_cast<std::uint8_t>(129 + i % 7), static_cast<std::uint8_t>(4 * i), 0});
  }
  // Formations: a base index by heading, eight members one position apart.
  for (int d = 0; d < 16; ++d) f.set(static_cast<std::uint16_t>(rom::FormationBase.at + d), {static_cast<std::uint8_t>(2 * d)});
  for (int t = 0; t < 8; ++t) {  // types of eras 0-3; the table is followed by 0x39FB
    for (int m = 0; m < 8; ++m) {
      f.set(static_cast<std::uint16_t>(rom::Formations.at + 16 * t + 2 * m),
            {static_cast<std::uint8_t>(m), static_cast<std::uint8_t>(8 * m)});
    }
  }
  for (int p = 0; p < 73; ++p) {
    const double a = 2 * M_PI * 2 * p / 256.0;
    f.set(static_cast<std::uint16_t>(rom::FormationPoints.at + 2 * p),
          {static_cast<std::uint8_t>(std::lround(120 + 90 * std::cos(a))),
           static_cast<std::uint8_t>(std::lround(132 + 90 * std::sin(a)))});
  }
  for (int n = 0; n < 18; ++n) f.word(static_cast<std::uint16_t>(rom::Paths.at + 2 * n), kPath);
  for (int k = 0; k < 32; ++k) f.set(static_cast<std::uint16_t>(kPath + k), {static_cast<std::uint8_t>(k % 3 == 0 ? 13 : 0)});
  // Bomber entry points: the left edge.
  for (int k = 0; k < 128; k += 2) f.set(static_cast<std::uint16_t>(rom::EntryPoints.at + k), {static_cast<std::uint8_t>(40 + k), 30});
  // The first demonstrations fly straight on (scripts 0x218C and 0x2251),
  // into the planes that come in ahead.
  for (std::uint16_t a = 0x218D; a < rom::DemoScript2.at; ++a) f.set(a, {0x3E});  // 62 frames, no turn
  // Player shots: records 16 apart, all leaving from the plane's nose.
  f.word(rom::ShotStride.at, 16);
  for (int d = 0; d < 32; ++d) f.word(static_cast<std::uint16_t>(rom::ShotStarts.at + 2 * d), (132 << 8) | 120);
  return f;
}

TEST(Run, DemonstrationWithEnemiesEndsThroughPlay12fb) {
  Recorder r;
  Game g = enemyRom().booted();
  g.OnEvent = &Recorder::take;
  g.OnEventCtx = &r;
  int playFrames = 0;
  int maxPlanes = 0;
  int bulletsSeen = 0;
  bool ended = false;
  for (int f = 1; f <= 6000 && !ended; ++f) {
    const bool inPlay = (g.rb(cell::State) & 3) == 3 && (g.rb(cell::SubState) & 0x0F) == 7;
    ASSERT_TRUE(g.Frame()) << g.StopMessage() << " in frame " << f;
    if (!inPlay) continue;
    ++playFrames;
    int planes = 0;
    for (std::uint8_t k = 5; k <= 11; ++k) planes += g.rb(static_cast<std::uint16_t>(cell::Objects + 16 * k)) != 0;
    maxPlanes = std::max(maxPlanes, planes);
    for (std::uint8_t k = 1; k <= 4; ++k) bulletsSeen += g.rb(static_cast<std::uint16_t>(cell::Objects + 16 * k)) == 255;
    // play12fb left the play state for the ROM's end state.
    ended = (g.rb(cell::State) & 3) != 3;
  }
  ASSERT_TRUE(ended) << "the demonstration did not end";
  EXPECT_EQ(g.rb(cell::GameActive), 0);
  EXPECT_EQ(g.rb(cell::State), g.rb(rom::EndState.at));
  EXPECT_GT(playFrames, 100);
  EXPECT_GE(maxPlanes, 2);
  EXPECT_GT(bulletsSeen, 0);
  EXPECT_GT(r.count(EventShot), 0);
  EXPECT_GT(r.count(EventHit), 0);
  EXPECT_GT(r.count(EventKill), 0);
  EXPECT_EQ(r.count(EventDeath), 1);
}

TEST(Run, HeadlessEventsFileShowsShotsHitsAndKills) {
  const testing::TempDir tmp("enemies");
  const std::string dir = tmp.path();
  enemyRom().writeFolder(dir + "/set");
  headless::Options o;
  ASSERT_EQ(headless::ParseOptions({dir + "/set", "--frames=3000", "--events=" + dir + "/ev.txt"}, o), "");
  ASSERT_EQ(headless::Run(o), "");
  std::string text;
  ASSERT_TRUE(platform::ReadFile(dir + "/ev.txt", text));
  int kinds[9] = {};
  std::istringstream in(text);
  int frame, kind, stage, player, n, points;
  while (in >> frame >> kind >> stage >> player >> n >> points) {
    if (kind >= 0 && kind < 9) ++kinds[kind];
  }
  EXPECT_GT(kinds[EventShot], 0);
  EXPECT_GT(kinds[EventHit], 0);
  EXPECT_GT(kinds[EventKill], 0);
  EXPECT_GE(kinds[EventKill], kinds[EventHit]);
}

}  // namespace
}  // namespace vantor::game
