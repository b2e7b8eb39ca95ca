// A run of whole frames in the play state: the frame driver dispatches
// routine 0x1199 and the play frame turns the plane, fires, spawns, moves
// the clouds and draws the shots through the fix-up list.
#include <gtest/gtest.h>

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
  f.jump(0x0F29, 0, 0x1199);
  for (int h = 0; h < 256; ++h) f.word(static_cast<std::uint16_t>(0x5E00 + 2 * h), 0x0100);
  for (std::uint8_t i = 0; i < 16; ++i) f.set(0x1F2E + i, {16});  // every stick: heading 16
  for (std::uint8_t i = 0; i < 32; ++i) f.word(0x2771 + 2 * i, 0x6464);
  f.word(0x0D46, 16);
  for (int i = 0; i < 256; ++i) f.set(static_cast<std::uint16_t>(0x53D4 + 2 * i), {0x30, 0});
  for (int i = 0; i < 64; ++i) f.set(static_cast<std::uint16_t>(0x3A3B + 4 * i), {60, 60, 0});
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

}  // namespace
}  // namespace vantor::game
