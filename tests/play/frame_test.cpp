// A run of whole frames in the play state: the frame driver dispatches
// routine 0x1199 and the play frame turns the plane, fires, spawns, moves
// the clouds and draws the shots through the fix-up list.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/game.h"
#include "support/romfixture.h"

namespace vantor::game {
namespace {

using testing::RomFixture;

void countShots(void* ctx, const Event& e) {
  if (e.Kind == EventShot) ++*static_cast<int*>(ctx);
}

TEST(PlayFrame, FramesInPlayTurnFireSpawnAndScroll) {
  RomFixture f;
  f.jump(rom::PlayJumps.at, 0, 0x1199);
  for (int h = 0; h < 256; ++h) f.word(static_cast<std::uint16_t>(rom::Vel5E00.at + 2 * h), 0x0100);
  for (std::uint8_t i = 0; i < 16; ++i) f.set(rom::StickHeadings.at + i, {16});  // every stick: heading 16
  for (std::uint8_t i = 0; i < 32; ++i) f.word(rom::ShotStarts.at + 2 * i, 0x6464);
  f.word(rom::ShotStride.at, 16);
  for (int i = 0; i < 256; ++i) f.set(static_cast<std::uint16_t>(rom::ShotPatterns.at + 2 * i), {0x30, 0});
  for (int i = 0; i < 64; ++i) f.set(static_cast<std::uint16_t>(rom::StartPoints.at + 4 * i), {60, 60, 0});
  Game g = f.booted();
  g.wb(0xA9AB, 3);
  g.wb(0xA9AC, 0);
  g.wb(0xAD30, 0xFF);
  g.wb(0xA800, 255);
  g.wb(0xAD02, 20);
  g.wb(0xACC1, 5);
  g.wb(0xAA61, 100);  // cloud lead 16 at Y 100
  g.cram.fill(0);     // the play field without the priority bit
  int shots = 0;
  g.OnEvent = countShots;
  g.OnEventCtx = &shots;
  g.In1 = static_cast<std::uint8_t>(~0x12);  // stick and fire held

  ASSERT_TRUE(g.Frame());
  EXPECT_EQ(g.rb(0xA8B0), 255);  // a single plane took record 11 on frame 0 of the second
  EXPECT_EQ(g.rb(0xA802), 3);    // turning toward 16
  EXPECT_EQ(g.rw(0xA808), 0xFF00);
  bool shotTile = false;
  for (int n = 1; n < 30; ++n) {
    ASSERT_TRUE(g.Frame()) << g.StopMessage();
    for (std::uint16_t v = 0xA440; v < 0xA7C0; ++v) shotTile |= g.rb(v) == 0x30;
  }
  EXPECT_EQ(g.rb(0xA802), 16);
  EXPECT_EQ(shots, 3);  // one burst for the held button
  EXPECT_TRUE(shotTile);
  EXPECT_EQ(g.rb(0xAA61), 62);  // 100 - 30 x 1.25
  EXPECT_EQ(g.rb(0xA9AB) & 3, 3);
}

// A machine in play for direct playFrame calls: plane flying at heading 0,
// a game running, an all-zero random state, a turn counter of 20 kills.
Game playing(const RomFixture& f) {
  Game g = f.booted();
  for (int i = 0; i < 17; ++i) g.wb(0xAB30 + i, 0);
  g.wb(0xAD30, 0xFF);
  g.wb(0xA800, 255);
  g.wb(0xA802, 0);
  g.wb(0xA987, 1);
  g.wb(0xAD00, 3);
  g.wb(0xAD02, 20);
  g.wb(0xACC1, 5);
  g.wb(0xACC4, 0xFF);
  g.wb(0xAD06, 0x01);  // a second without arrivals
  g.wb(0xAD05, 0x10);  // a frame without path steps or lead points
  g.cram.fill(0);
  return g;
}

struct Kinds {
  std::vector<int> seen;
};

void logKinds(void* ctx, const Event& e) { static_cast<Kinds*>(ctx)->seen.push_back(e.Kind); }

TEST(PlayFrame, ScrollVectorIsSetBeforeCloudsAndShotsUseIt) {
  RomFixture f;
  f.word(rom::Vel5E00.at + 2 * 0, 0x0000).word(rom::Vel5E00.at + 2 * 192, 0x0100);  // heading 0: X only
  f.word(rom::ShotStarts.at, 0x6464);                                         // shots start at (100, 100)
  f.word(rom::ShotStride.at, 16);
  Game g = playing(f);
  g.ww(0xA808, 0x0300);  // last frame's scroll: must not be used
  g.ww(0xA80A, 0x0300);
  g.wb(0xAA61, 100);  // cloud lead 16 (rate 1.25) at (Y 100, X 100)
  g.wb(0xAA30, 100);
  g.wb(0xA9AF, 0x10);  // fire pressed
  g.playFrame();
  EXPECT_EQ(g.rw(0xA808), 0x0000);
  EXPECT_EQ(g.rw(0xA80A), 0xFF00);
  EXPECT_EQ(g.rb(0xAA61), 100);  // the world scrolls only in X
  EXPECT_EQ(g.rb(0xAA30), 98);   // 100 - 1.25
  EXPECT_EQ(g.rb(0xAA80), 255);
  EXPECT_EQ(g.rw(0xAA8A), 0x0000);
  EXPECT_EQ(g.rw(0xAA8C), 0x0400);  // four times the plane's velocity
  EXPECT_EQ(g.rb(0xAA84), 100);
  EXPECT_EQ(g.rb(0xAA86), 103);  // moved in the same frame, 3 pixels over the ground
}

TEST(PlayFrame, PathStepsComeBeforeTheSpawnerPlacesPlanes) {
  RomFixture f;
  for (int p = 0; p < 20; ++p) f.word(static_cast<std::uint16_t>(rom::Paths.at + 2 * p), 0x4000);
  for (int t = 0; t < 16; ++t) f.set(static_cast<std::uint16_t>(rom::Formations.at + 16 * t), {0, 0});
  f.set(rom::FormationPoints.at, {60, 60});  // start point of position index 0, away from the plane
  Game g = playing(f);
  g.wb(0xAD06, 0x09);  // formation second
  g.wb(0xAD05, 0x00);  // frame 0: also plane record 5's path step
  g.playFrame();
  // Record 5 took its first aim code when placed; chooseAim had already
  // run for this frame and found the record free.
  EXPECT_EQ(g.rb(0xA850), 255);
  EXPECT_EQ(g.rb(0xA859), 31);
  EXPECT_EQ(g.rb(0xAD05), 0x01);  // the play clock advanced at step 18
}

TEST(PlayFrame, LastStepReadsThePlanesStateAfterThisFramesUpdate) {
  struct Case {
    std::uint8_t state;  // 0xA800 at the start of the frame
    bool stageOver;      // kills done, boss down, records 1-15 free
    std::uint8_t stateAfter;
    std::uint8_t lives;  // 0xAD00 after the frame
    std::uint8_t sub;    // 0xA9AC after the frame
    int event;           // the turn-ending event, 0 none
  };
  const Case cases[] = {
      {1, false, 0, 2, 0, EventDeath},      // the explosion ends in this frame: death at once
      {0, false, 0, 2, 0, EventDeath},      // already over
      {240, true, 179, 3, 0, 0},            // just hit: exploding, no stage end
      {100, true, 99, 3, 0, 0},             // exploding
      {255, true, 255, 3, 0x0D, EventStageClear},
      {255, false, 255, 3, 0, 0},           // flying, the stage goes on
  };
  RomFixture f;
  f.set(rom::ClearedSub.at, {0x0D});  // sub-state after a cleared stage
  f.set(rom::NextTurnSub.at, {0x03});  // sub-state of the next turn
  for (const Case& c : cases) {
    Game g = playing(f);
    g.wb(0xAD10, 3);
    g.wb(0xA800, c.state);
    if (c.stageOver) {
      g.wb(0xAD02, 0);
      g.wb(0xACC6, 255);
    }
    Kinds k;
    g.OnEvent = logKinds;
    g.OnEventCtx = &k;
    g.playFrame();
    auto saw = [&k](int kind) { return std::count(k.seen.begin(), k.seen.end(), kind) > 0; };
    const int ending = saw(EventDeath) ? EventDeath : saw(EventStageClear) ? EventStageClear : 0;
    EXPECT_EQ(g.rb(0xA800), c.stateAfter) << int(c.state);
    EXPECT_EQ(g.rb(0xAD00), c.lives) << int(c.state);
    EXPECT_EQ(ending, c.event) << int(c.state);
    if (c.event != EventDeath) {
      EXPECT_EQ(g.rb(0xA9AC), c.sub) << int(c.state);
    }
  }
}

}  // namespace
}  // namespace vantor::game
