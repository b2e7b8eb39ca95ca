// Frame-by-frame runs from the loss of the last life through the game-over
// pause, the high-score screen and the initials to the next player or the
// end of the game, with play jump-table entries as the ROM lays them out.
#include <gtest/gtest.h>

#include <initializer_list>

#include "game/game.h"
#include "support/romfixture.h"

namespace vantor::game {
namespace {

using testing::RomFixture;

constexpr std::uint8_t kParked = 15;  // play sub-state 15: the empty routine 0x15B5

RomFixture flowRom() {
  RomFixture fx;
  const std::uint16_t play[16] = {0x15B5, 0x15B5, 0x15B5, 0x15B5, 0x15B5, 0x15B5,
                                  0x15B5, 0x1199, 0x330B, 0x08B4, 0x18C3, 0x12E2,
                                  0x12FB, 0x4A0F, 0x1323, 0x15B5};
  for (std::uint8_t i = 0; i < 16; ++i) fx.jump(rom::PlayJumps.at, i, play[i]);
  std::uint16_t at = 0x5800;
  for (std::uint8_t n : {0, 9, 10, 11, 12, 19, 20, 21}) {
    fx.text(n, at, 0xA7E0, 16, {0x20});
    at = static_cast<std::uint16_t>(at + 5);
  }
  for (int i = 0; i < 27; ++i) {
    fx.set(static_cast<std::uint16_t>(rom::Letters.at + i), {static_cast<std::uint8_t>(0x41 + i)});
  }
  fx.word(rom::WipeTarget.at, 0xA400);      // a wipe of one ray
  fx.set(rom::MissSub.at, {10});         // a missed score goes on from 10 + 1: play12e2
  fx.set(rom::NextTurnSub.at, {kParked});    // the next turn's set-up, parked here
  fx.set(rom::EndState.at, {3});          // after the game: play state, no game active
  fx.set(rom::EndAddend.at, {0x0A});       // sub-state (0x0A ^ 0x00) + 0x65 = 0x6F: index 15
  return fx;
}

// Player 1 plays the last life; player 2 has `p2Lives` left. The plane's
// explosion has just ended.
Game lastLife(const RomFixture& fx, std::uint8_t p2Lives, std::uint8_t scoreTop) {
  Game g = fx.booted();
  g.wb(0xA9AB, 3);
  g.wb(0xA9AC, 7);
  g.wb(0xAD30, 0xFF);
  g.wb(0xAD31, p2Lives ? 0xFF : 0);
  g.wb(0xAD00, 1);
  g.wb(0xAD01, 1);
  g.wb(0xAD02, 10);
  g.wb(0xAD10, 1);
  g.wb(0xAD20, p2Lives);
  g.wb(0xAD35, scoreTop);
  g.wb(0xA800, 0);
  return g;
}

// Runs frames until the sub-state is `sub` or `limit` frames have passed;
// returns the frames run.
int until(Game& g, std::uint8_t sub, int limit) {
  int n = 0;
  while (g.rb(0xA9AC) != sub && n < limit) {
    EXPECT_TRUE(g.Frame()) << g.StopMessage();
    ++n;
  }
  return n;
}

TEST(GameOverFlow, QualifyingScoreToEndOfGame) {
  const RomFixture fx = flowRom();
  Game g = lastLife(fx, 0, 0x01);  // 010000 beats the empty table
  EXPECT_EQ(until(g, 8, 1), 1);
  EXPECT_EQ(g.rb(0xAD10), 0);
  EXPECT_EQ(until(g, 9, 400), 180) << "the game-over pause";
  EXPECT_EQ(until(g, 10, 10), 1) << "one ray of wipe";
  EXPECT_EQ(g.rb(0xAB0B), 0x01) << "inserted as the best entry";
  // Fire three times: A, A, A.
  for (int i = 0; i < 3; ++i) {
    g.In1 = static_cast<std::uint8_t>(~0x10);
    g.Frame();
    g.Frame();
    g.In1 = 0xFF;
    for (int f = 0; f < 4; ++f) g.Frame();
  }
  EXPECT_EQ(g.rb(0xA9AC), 11);
  EXPECT_EQ(g.rb(0xAB0C), 0x41);
  EXPECT_EQ(g.rb(0xAB0E), 0x41);
  EXPECT_LE(until(g, 0x6F, 60), 60);
  EXPECT_EQ(g.rb(0xA9AB), 3);
  EXPECT_EQ(g.rb(0xAD30), 0) << "the game has ended";
  g.Frame();
  EXPECT_EQ(g.rb(0xA9AC), 0x6F);
}

TEST(GameOverFlow, MissedScoreGoesStraightToTheWait) {
  const RomFixture fx = flowRom();
  Game g = lastLife(fx, 0, 0x01);
  for (int k = 0; k < 5; ++k) g.wb(static_cast<std::uint16_t>(0xAB0B + 8 * k), 0x50);
  until(g, 8, 1);
  EXPECT_EQ(until(g, 11, 400), 180);
  EXPECT_EQ(g.rb(0xA7E0), 241) << "game-over texts erased";
  // play12e2 finds the 0 the pause left: 256 frames, then play12fb.
  EXPECT_EQ(until(g, 0x6F, 400), 257);
  EXPECT_EQ(g.rb(0xAD30), 0);
}

TEST(GameOverFlow, OtherPlayerWithLivesContinuesAndBlocksNewGames) {
  const RomFixture fx = flowRom();
  Game g = lastLife(fx, 2, 0x01);
  g.wb(0xA986, 0x02);
  until(g, 10, 200);
  // Credits and both start buttons on the initials screen: no new game.
  g.In0 = static_cast<std::uint8_t>(~0x18);
  const int frames = until(g, 11, 3000);
  EXPECT_GE(frames, 2041) << "entry runs to its timeout";
  EXPECT_LE(frames, 2048);
  EXPECT_EQ(g.rb(0xA986), 0x02);
  until(g, kParked, 100);
  EXPECT_EQ(g.rb(0xAD32), 1) << "player 2's turn";
  EXPECT_EQ(g.rb(0xAD30), 0xFF);
  EXPECT_EQ(g.rb(0xA9EB), 90);
}

}  // namespace
}  // namespace vantor::game
