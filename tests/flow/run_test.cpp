// Power-on through the attract sequence into the demonstration and its
// play frames, through Frame alone on the flow fixture ROM.
#include <gtest/gtest.h>

#include "flow/flowrom.h"
#include "headless/options.h"
#include "headless/runner.h"
#include "platform/files.h"

namespace vantor::game {
namespace {

using namespace cell;
using flowtest::flowRom;

// State and sub-state after each frame, with the frame number at which
// each (state, sub-state) pair was first current.
struct Trace {
  int firstSeen[4][16];
  int playFrames = 0;
};

Trace runFrames(Game& g, int frames) {
  Trace t;
  for (auto& row : t.firstSeen) {
    for (int& f : row) f = -1;
  }
  for (int f = 1; f <= frames; ++f) {
    const int s = g.rb(State) & 3;
    const int sub = g.rb(SubState) & 0x0F;
    if (t.firstSeen[s][sub] < 0) t.firstSeen[s][sub] = f;
    if (s == 3 && sub == 7) ++t.playFrames;
    EXPECT_TRUE(g.Frame()) << g.StopMessage() << " in frame " << f;
    if (g.stopped) break;
  }
  return t;
}

TEST(Run, PowerOnThroughAttractIntoTheDemonstration) {
  Game g = flowRom().booted();
  const Trace t = runFrames(g, 1400);
  ASSERT_FALSE(g.stopped) << g.StopMessage();
  // Boot: one set-up frame and 32 column frames.
  EXPECT_EQ(t.firstSeen[1][2], 34);
  EXPECT_EQ(t.firstSeen[1][3], 35);
  EXPECT_EQ(t.firstSeen[1][4], 36);
  EXPECT_EQ(t.firstSeen[1][5], 36 + 256);   // title wait from timer 0
  EXPECT_EQ(t.firstSeen[1][6], 36 + 257);
  EXPECT_EQ(t.firstSeen[1][7], 36 + 257 + 256);  // table wait
  EXPECT_EQ(t.firstSeen[1][12], 36 + 257 + 256 + 5);
  const int demo = 36 + 257 + 256 + 6;
  EXPECT_EQ(t.firstSeen[3][0], demo);
  EXPECT_EQ(t.firstSeen[3][1], demo + 1);  // play27b1, then the era colour
  // Era 1's colour differs from the title's: four wipe rays.
  EXPECT_EQ(t.firstSeen[3][2], demo + 2);
  EXPECT_EQ(t.firstSeen[3][3], demo + 6);
  EXPECT_EQ(t.firstSeen[3][4], demo + 7);
  EXPECT_EQ(t.firstSeen[3][5], demo + 8);
  EXPECT_EQ(t.firstSeen[3][6], demo + 8 + 180);
  EXPECT_EQ(t.firstSeen[3][7], demo + 8 + 180 + 42);
  EXPECT_GT(t.playFrames, 100);
  EXPECT_EQ(g.rb(GameActive), 0);
  EXPECT_EQ(g.rb(DemoEra), 1);
  // The demonstration flies era 1 as stage 2, steered by the script at 0x2251.
  EXPECT_EQ(g.rb(Era), 1);
  EXPECT_EQ(g.rb(StageNo), 2);
  EXPECT_EQ(g.rb(EraColour), 0x12);
}

TEST(Run, CoinDuringAttractReachesTheReadyScreenAndAGame) {
  testing::RomFixture fx = flowRom();
  fx.set(rom::Coinage.at, {0x01});  // coinage setting 0: one coin, one credit
  Game g = fx.booted();
  runFrames(g, 100);
  // Coin 1 pressed for a few frames, then released.
  g.In0 = 0xFE;
  runFrames(g, 4);
  g.In0 = 0xFF;
  runFrames(g, 60);
  ASSERT_EQ(g.rb(State), 2);
  EXPECT_EQ(g.rb(SubState), 3);  // one credit: waiting for start 1
  g.In0 = 0xF7;
  runFrames(g, 1);
  g.In0 = 0xFF;
  EXPECT_EQ(g.rb(State), 3);
  EXPECT_EQ(g.rb(GameActive), 0xFF);
  EXPECT_EQ(g.rb(Credits), 0);
  const Trace t = runFrames(g, 600);
  EXPECT_FALSE(g.stopped) << g.StopMessage();
  EXPECT_GT(t.playFrames, 0);
  EXPECT_EQ(g.rb(Era), 0);
  EXPECT_EQ(g.rb(StageNo), 1);
}

TEST(Run, HeadlessRunnerReachesTheDemonstrationsPlayFrames) {
  const testing::TempDir tmp("flow");
  const std::string dir = tmp.path();
  flowRom().writeFolder(dir + "/set");
  headless::Options o;
  ASSERT_EQ(headless::ParseOptions({dir + "/set", "--frames=900", "--trace=" + dir + "/t.bin"}, o),
            "");
  ASSERT_EQ(headless::Run(o), "");
  std::string t;
  ASSERT_TRUE(platform::ReadFile(dir + "/t.bin", t));
  constexpr std::size_t kRecord = 4613;
  ASSERT_EQ(t.size(), 900 * kRecord);
  // Work RAM leads each record: state, sub-state and the game-active flag
  // after the last frame.
  const std::size_t last = 899 * kRecord;
  EXPECT_EQ(static_cast<std::uint8_t>(t[last + (State - 0xA800)]), 3);
  EXPECT_EQ(static_cast<std::uint8_t>(t[last + (SubState - 0xA800)]), 7);
  EXPECT_EQ(static_cast<std::uint8_t>(t[last + (GameActive - 0xA800)]), 0);
  EXPECT_EQ(static_cast<std::uint8_t>(t[last + (Era - 0xA800)]), 1);
}

}  // namespace
}  // namespace vantor::game
