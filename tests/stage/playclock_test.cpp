// The play clock with the difficulty rise it drives, and bonus lives from
// the top byte of the score.
#include <gtest/gtest.h>

#include <vector>

#include "game/game.h"
#include "support/romfixture.h"

namespace vantor::game {
namespace {

using testing::RomFixture;

// Era 0's difficulty records: level L's record at 0x5000 + 16L starts with
// 100 + L, which stageParams copies to 0xA844.
RomFixture levelRom() {
  RomFixture fx;
  for (int l = 0; l < 16; ++l) {
    fx.word(static_cast<std::uint16_t>(rom::DiffPointers.at + 2 * l),
            static_cast<std::uint16_t>(0x5000 + 16 * l));
    fx.set(static_cast<std::uint16_t>(0x5000 + 16 * l), {static_cast<std::uint8_t>(100 + l)});
  }
  return fx;
}

struct Clock {
  std::uint8_t frames, seconds, minutes;
};

TEST(PlayClock, CountsBcdFramesSecondsMinutes) {
  const RomFixture fx = levelRom();
  struct Case {
    Clock before, after;
  };
  const Case cases[] = {
      {{0x00, 0x00, 0x00}, {0x01, 0x00, 0x00}},
      {{0x09, 0x00, 0x00}, {0x10, 0x00, 0x00}},
      {{0x59, 0x00, 0x00}, {0x00, 0x01, 0x00}},
      {{0x59, 0x09, 0x00}, {0x00, 0x10, 0x00}},
      {{0x59, 0x59, 0x00}, {0x00, 0x00, 0x01}},
      {{0x59, 0x59, 0x59}, {0x00, 0x00, 0x00}},  // minutes wrap without carry
      {{0x65, 0x00, 0x00}, {0x00, 0x01, 0x00}},  // 0x60 or more counts as reached
  };
  for (const Case& c : cases) {
    Game g = fx.booted();
    g.wb(0xAD05, c.before.frames);
    g.wb(0xAD06, c.before.seconds);
    g.wb(0xAD07, c.before.minutes);
    g.difficultyTick();
    EXPECT_EQ(g.rb(0xAD05), c.after.frames);
    EXPECT_EQ(g.rb(0xAD06), c.after.seconds);
    EXPECT_EQ(g.rb(0xAD07), c.after.minutes);
  }
}

TEST(Difficulty, RisesOncePerPeriodCappedAt15) {
  const RomFixture fx = levelRom();
  struct Case {
    std::uint8_t level, after;
  };
  for (const Case& c : {Case{0, 1}, Case{7, 8}, Case{14, 15}, Case{15, 15}, Case{200, 15},
                        Case{255, 0}}) {
    Game g = fx.booted();
    g.wb(0xACC0, c.level);
    g.wb(0xA9D6, 10);
    g.wb(0xA9D7, 1);
    g.wb(0xAD05, 0x59);
    g.difficultyTick();
    EXPECT_EQ(g.rb(0xACC0), c.after) << int(c.level);
    EXPECT_EQ(g.rb(0xA9D7), 10);
    EXPECT_EQ(g.rb(0xA844), 100 + c.after) << "the new level's record is loaded";
  }
}

TEST(Difficulty, CountsSecondsOfPlay) {
  const RomFixture fx = levelRom();
  Game g = fx.booted();
  g.wb(0xACC0, 3);
  g.wb(0xA9D6, 2);
  g.wb(0xA9D7, 2);
  std::vector<int> risesAt;
  for (int f = 1; f <= 60 * 7; ++f) {
    const std::uint8_t before = g.rb(0xACC0);
    g.difficultyTick();
    if (g.rb(0xACC0) != before) risesAt.push_back(f);
  }
  EXPECT_EQ(risesAt, (std::vector<int>{120, 240, 360}));
  EXPECT_EQ(g.rb(0xACC0), 6);
}

TEST(Difficulty, StoppedCountdownOrPeriodZero) {
  const RomFixture fx = levelRom();
  Game g = fx.booted();
  g.wb(0xACC0, 3);
  g.wb(0xA9D6, 0);
  g.wb(0xA9D7, 1);
  for (int f = 0; f < 60 * 5; ++f) g.difficultyTick();
  EXPECT_EQ(g.rb(0xACC0), 4) << "one rise, then the countdown is reloaded with 0";
  EXPECT_EQ(g.rb(0xA9D7), 0);
}

// Bonus-life tables: setting 0 lists 0x02, 0x05, 0x06; setting 1 lists 0x10.
RomFixture bonusRom() {
  RomFixture fx;
  fx.set(rom::BonusLives.at, {3, 0x02, 0x05, 0x06});
  fx.set(rom::BonusLives.at + 21, {1, 0x10});
  fx.set(rom::SndBonusLife.at, {0x2A});
  return fx;
}

Game inGame(const RomFixture& fx, std::uint8_t player) {
  Game g = fx.booted();
  g.wb(0xAD30, 0xFF);
  g.wb(0xAD32, player);
  g.wb(0xAD00, 3);
  return g;
}

// Walks the current player's top score byte through `tops`, calling
// extraLife once at each; returns the lives after each call.
std::vector<int> walk(Game& g, std::uint16_t topCell, const std::vector<std::uint8_t>& tops) {
  std::vector<int> lives;
  for (std::uint8_t t : tops) {
    g.wb(topCell, t);
    g.extraLife();
    lives.push_back(g.rb(0xAD00));
  }
  return lives;
}

TEST(BonusLife, OnePerListedValueAdjacentValuesCountOnce) {
  const RomFixture fx = bonusRom();
  Game g = inGame(fx, 0);
  // 0x01 and 0x03 are next to a listed value, 0x05 -> 0x06 are both listed.
  EXPECT_EQ(walk(g, 0xAD35, {0x01, 0x02, 0x02, 0x03, 0x04, 0x05, 0x06, 0x06, 0x07}),
            (std::vector<int>{3, 4, 4, 4, 4, 5, 5, 5, 5}));
  EXPECT_EQ(g.rb(0xAD03) & 1, 0);
  // The award queues the reserve-lives redraw with the old count, and the sound.
  EXPECT_EQ(g.rb(0xAC00), 5);
  EXPECT_EQ(g.rb(0xAC01), 3);
  EXPECT_EQ(g.rb(0xAC02), 5);
  EXPECT_EQ(g.rb(0xAC03), 4);
  EXPECT_EQ(g.rb(0xAC43), 2);
  EXPECT_EQ(g.rb(0xAC44), 0x2A);
}

TEST(BonusLife, SettingAndPlayerPickTableAndScore) {
  const RomFixture fx = bonusRom();
  Game g = inGame(fx, 1);
  g.wb(0xA9C3, 1);
  g.wb(0xAD35, 0x10);  // player 1's score does not count while player 2 plays
  EXPECT_EQ(walk(g, 0xAD38, {0x02, 0x09, 0x10, 0x11}), (std::vector<int>{3, 3, 4, 4}));
  g.wb(0xA9C3, 2);  // only bit 0 selects
  EXPECT_EQ(walk(g, 0xAD38, {0x10}), (std::vector<int>{4}));
}

TEST(BonusLife, NothingOutsideAGame) {
  const RomFixture fx = bonusRom();
  Game g = inGame(fx, 0);
  g.wb(0xAD30, 0);
  EXPECT_EQ(walk(g, 0xAD35, {0x02}), (std::vector<int>{3}));
  EXPECT_EQ(g.rb(0xAD03), 0);
}

}  // namespace
}  // namespace vantor::game
