// Stage end, death, the alternation of players and the end of a game or
// demonstration.
#include <gtest/gtest.h>

#include <vector>

#include "game/game.h"
#include "support/romfixture.h"

namespace vantor::game {
namespace {

using testing::RomFixture;

constexpr std::uint8_t kClearedSub = 13;  // ROM 0x4A35
constexpr std::uint8_t kNextTurnSub = 1;  // ROM 0x4B52

RomFixture flowRom() {
  RomFixture fx;
  fx.set(rom::ClearedSub.at, {kClearedSub});
  fx.set(rom::NextTurnSub.at, {kNextTurnSub});
  fx.set(rom::DemoBossFlag.at, {0x77});                 // 0xACC6 at the end of a demonstration stage
  fx.set(rom::EndState.at, {0x01});                 // state after a game: attract
  fx.set(rom::EndAddend.at, {0xF0}).word(rom::EndWord.at, 0x1234);  // S = 0x1324: sub-state (0x24 ^ 0x13) + 0x65
  return fx;
}

// A one-player game in stage 3, era 2, with the stage's enemies spent and
// the boss down, the sky empty and every sprite showing.
Game playing(const RomFixture& fx) {
  Game g = fx.booted();
  g.wb(0xAD30, 0xFF);
  g.wb(0xAD32, 0);
  g.wb(0xA9AB, 3);
  g.wb(0xA9AC, 7);
  g.wb(0xAD00, 3);  // lives
  g.wb(0xAD01, 3);  // stage
  g.wb(0xAD02, 0);  // enemies left
  g.wb(0xAD04, 2);  // era
  g.wb(0xAD0D, 0xFF);
  g.wb(0xACC6, 0xFF);
  g.wb(0xA9CD, 40);
  g.wb(0xA9D3, 1);
  g.wb(0xA9D4, 4);
  g.wb(0xA9D5, 7);
  g.wb(0xAD10, 3);
  for (int k = 0; k < 24; ++k) g.wb(static_cast<std::uint16_t>(0xAA41 + 2 * k), 100);
  return g;
}

std::vector<Event> events;
void record(void*, const Event& e) { events.push_back(e); }

TEST(StageEnd, WaitsForCountBossAndEmptySky) {
  const RomFixture fx = flowRom();
  struct Case {
    const char* what;
    std::uint16_t cell;
    std::uint8_t value;
  };
  const Case blockers[] = {
      {"an enemy left to destroy", 0xAD02, 1},
      {"boss not destroyed", 0xACC6, 0},
      {"first sky record active", 0xA810, 1},
      {"last sky record active (rescue object)", 0xA8F0, 0xFF},
  };
  for (const Case& c : blockers) {
    Game g = playing(fx);
    g.wb(c.cell, c.value);
    g.stageEndCheck();
    EXPECT_EQ(g.rb(0xA9AC), 7) << c.what;
    EXPECT_EQ(g.rb(0xAD01), 3) << c.what;
  }
  // Clouds (records 16-23) do not hold the stage open.
  Game g = playing(fx);
  g.wb(0xA900, 0xFF);
  g.stageEndCheck();
  EXPECT_EQ(g.rb(0xA9AC), kClearedSub);
}

TEST(StageEnd, ClearedStageStepsRecordAndSavesIt) {
  const RomFixture fx = flowRom();
  Game g = playing(fx);
  events.clear();
  g.OnEvent = record;
  g.stageEndCheck();
  EXPECT_EQ(g.rb(0xA9AC), kClearedSub);
  EXPECT_EQ(g.rb(0xAA41), 100) << "the player's sprite stays";
  for (int k = 1; k < 24; ++k) EXPECT_EQ(g.rb(static_cast<std::uint16_t>(0xAA41 + 2 * k)), 0);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].Kind, EventStageClear);
  EXPECT_EQ(events[0].Stage, 2) << "reported before the era steps";
  EXPECT_EQ(g.rb(0xAD01), 4);
  EXPECT_EQ(g.rb(0xAD04), 3);
  EXPECT_EQ(g.rb(0xAD02), 40);
  EXPECT_EQ(g.rb(0xAD0D), 0);
  EXPECT_EQ(g.rb(0xACC6), 0);
  EXPECT_EQ(g.rb(0xAD0E), 0xFF);
  for (std::uint16_t i = 0; i < 16; ++i) EXPECT_EQ(g.rb(0xAD10 + i), g.rb(0xAD00 + i)) << i;
}

TEST(StageEnd, DemonstrationEndsThroughPlay12fb) {
  const RomFixture fx = flowRom();
  Game g = playing(fx);
  g.wb(0xAD30, 0);
  g.stageEndCheck();
  EXPECT_EQ(g.rb(0xACC6), 0x77);
  for (int k = 0; k < 24; ++k) EXPECT_EQ(g.rb(static_cast<std::uint16_t>(0xAA41 + 2 * k)), 0);
  EXPECT_EQ(g.rb(0xA9AB), 1);
  EXPECT_EQ(g.rb(0xA9AC), static_cast<std::uint8_t>((0x24 ^ 0x13) + 0x65));
  EXPECT_EQ(g.rb(0xAD01), 3) << "a demonstration does not step the stage";
}

TEST(StageEnd, Play12fbEndsTheGame) {
  const RomFixture fx = flowRom();
  Game g = playing(fx);
  g.wb(0xAD32, 1);
  g.play12fb();
  EXPECT_EQ(g.rb(0xAD30), 0);
  EXPECT_EQ(g.rb(0xAD32), 0);
  EXPECT_EQ(g.rb(0xA9AB), 1);
  EXPECT_EQ(g.rb(0xA9AC), 0x9C);
}

TEST(NextStage, EraCycleAndStartingLevel) {
  const RomFixture fx = flowRom();
  struct Case {
    std::uint8_t stage, era;  // before
    std::uint8_t nextEra, level;
  };
  const Case cases[] = {
      {1, 0, 1, 1},  {4, 3, 4, 1},    {5, 4, 0, 4},  // stage 6 is the first at 0xA9D4
      {9, 1, 2, 4},  {10, 2, 3, 7},                  // stage 11 is the first at 0xA9D5
      {254, 255, 0, 7}, {255, 0, 1, 1},              // stage number wraps to 0: below 6
  };
  for (const Case& c : cases) {
    Game g = playing(fx);
    g.wb(0xAD01, c.stage);
    g.wb(0xAD04, c.era);
    g.nextStage();
    EXPECT_EQ(g.rb(0xAD01), static_cast<std::uint8_t>(c.stage + 1));
    EXPECT_EQ(g.rb(0xAD04), c.nextEra) << int(c.era);
    EXPECT_EQ(g.rb(0xAD0A), c.level) << int(c.stage);
  }
}

TEST(Death, BossDownCountsAsCleared) {
  const RomFixture fx = flowRom();
  for (bool bossDown : {false, true}) {
    Game g = playing(fx);
    g.wb(0xAD02, 5);
    g.wb(0xACC6, bossDown ? 0xFE : 0);
    g.playerDead();
    EXPECT_EQ(g.rb(0xAD01), bossDown ? 4 : 3);
    EXPECT_EQ(g.rb(0xAD04), bossDown ? 3 : 2);
    EXPECT_EQ(g.rb(0xAD02), bossDown ? 40 : 5);
    EXPECT_EQ(g.rb(0xAD00), 2);
    // The saved record carries the step and the lost life.
    EXPECT_EQ(g.rb(0xAD10), 2);
    EXPECT_EQ(g.rb(0xAD11), g.rb(0xAD01));
    for (int k = 0; k < 24; ++k) EXPECT_EQ(g.rb(static_cast<std::uint16_t>(0xAA41 + 2 * k)), 0);
    EXPECT_EQ(g.rb(0xA9AC), kNextTurnSub);
    EXPECT_EQ(g.rb(0xA9EB), 90);
  }
}

TEST(Death, LastLifeQueuesGameOverForTheCurrentPlayer) {
  const RomFixture fx = flowRom();
  for (std::uint8_t player : {0, 1}) {
    Game g = playing(fx);
    g.wb(0xAD31, 0xFF);
    g.wb(0xAD32, player);
    g.wb(0xAD00, 1);
    events.clear();
    g.OnEvent = record;
    g.playerDead();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].Kind, EventDeath);
    EXPECT_EQ(g.rb(0xAD00), 0);
    EXPECT_EQ(g.rb(player ? 0xAD20 : 0xAD10), 0);
    EXPECT_EQ(g.rb(0xA9EB), 180);
    EXPECT_EQ(g.rb(0xA9AC), 8);
    // Queue: kind 2 with the player's text, kind 10 with text 11.
    EXPECT_EQ(g.rb(0xAC00), 2);
    EXPECT_EQ(g.rb(0xAC01), player ? 10 : 9);
    EXPECT_EQ(g.rb(0xAC02), 10);
    EXPECT_EQ(g.rb(0xAC03), 11);
  }
}

TEST(Death, DemonstrationEndsAtItsOnlyLife) {
  const RomFixture fx = flowRom();
  Game g = playing(fx);
  g.wb(0xAD30, 0);
  g.wb(0xAD00, 1);
  g.wb(0xA9AC, 7);
  g.playerDead();
  EXPECT_EQ(g.rb(0xA9AB), 1);
  EXPECT_EQ(g.rb(0xA9AC), 0x9C);
  EXPECT_EQ(g.rb(0xAC00), 0xFF) << "no game-over texts";
}

// Plays a sequence of deaths, returning whose turn followed each one.
std::vector<int> turns(Game& g, int deaths) {
  std::vector<int> who;
  for (int i = 0; i < deaths; ++i) {
    // The turn set-up restores the current player's record.
    const std::uint16_t from = g.rb(0xAD32) ? 0xAD20 : 0xAD10;
    for (std::uint16_t k = 0; k < 16; ++k) g.wb(0xAD00 + k, g.rb(from + k));
    g.wb(0xACC6, 0);
    g.wb(0xA9AC, 7);
    g.playerDead();
    if (g.rb(0xA9AC) != kNextTurnSub) break;
    who.push_back(g.rb(0xAD32));
  }
  return who;
}

TEST(Players, AlternateWhileBothHaveLives) {
  const RomFixture fx = flowRom();
  Game g = playing(fx);
  g.wb(0xAD31, 0xFF);
  g.wb(0xAD10, 3);
  g.wb(0xAD20, 2);
  // P1 3->2 (to P2), P2 2->1 (to P1), P1 2->1 (to P2), P2 1->0 last life.
  EXPECT_EQ(turns(g, 4), (std::vector<int>{1, 0, 1}));
  EXPECT_EQ(g.rb(0xA9AC), 8);
  // After player 2's game over, player 1 plays on alone.
  g.wb(0xA9EB, 1);
  g.play12e2();
  EXPECT_EQ(g.rb(0xAD32), 0);
  EXPECT_EQ(g.rb(0xA9AC), kNextTurnSub);
  EXPECT_EQ(turns(g, 3), (std::vector<int>{}));  // P1 1->0: its last life
}

TEST(Players, OnePlayerGameNeverSwitches) {
  const RomFixture fx = flowRom();
  Game g = playing(fx);
  g.wb(0xAD20, 0);
  g.wb(0xAD10, 4);
  EXPECT_EQ(turns(g, 3), (std::vector<int>{0, 0, 0}));
}

TEST(Players, TwoPlayerGameWithOneOutDoesNotSwitch) {
  const RomFixture fx = flowRom();
  Game g = playing(fx);
  g.wb(0xAD31, 0xFF);
  g.wb(0xAD32, 1);
  g.wb(0xAD10, 0);
  g.wb(0xAD20, 3);
  EXPECT_EQ(turns(g, 2), (std::vector<int>{1, 1}));
}

TEST(Players, Play12e2WaitsThenChecksTheOtherPlayer) {
  const RomFixture fx = flowRom();
  for (std::uint8_t otherLives : {0, 2}) {
    Game g = playing(fx);
    g.wb(0xA9AC, 11);
    g.wb(0xAD20, otherLives);
    g.wb(0xA9EB, 3);
    g.play12e2();
    g.play12e2();
    EXPECT_EQ(g.rb(0xA9AC), 11);
    g.play12e2();
    if (otherLives) {
      EXPECT_EQ(g.rb(0xAD32), 1);
      EXPECT_EQ(g.rb(0xA9AC), kNextTurnSub);
      EXPECT_EQ(g.rb(0xA9EB), 90);
    } else {
      EXPECT_EQ(g.rb(0xAD32), 0);
      EXPECT_EQ(g.rb(0xA9AC), 12);  // on to play12fb
    }
  }
}

}  // namespace
}  // namespace vantor::game
