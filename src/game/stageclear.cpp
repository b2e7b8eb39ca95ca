// Between turns: the end of a stage and the step to the next stage and era,
// the loss of a life, the alternation of two players and the end of a game
// or of a demonstration.
#include "game/game.h"
#include "game/rommap.h"

namespace vantor::game {

using namespace cell;

namespace {
constexpr std::uint8_t kSprites = 24;           // entries of the work-RAM sprite table
constexpr std::uint8_t kSkyRecords = 15;        // records 1-15, whose +0 is non-zero while active
constexpr std::uint8_t kLastEra = 4;            // the five eras 0-4 repeat in a cycle
constexpr std::uint8_t kRecordSize = 16;        // bytes of a player record
constexpr std::uint8_t kTurnWait = 90;          // 0xA9EB for the next turn's start wait
constexpr std::uint8_t kGameOverWait = 180;     // 0xA9EB for the game-over pause
}  // namespace

void Game::clearSpriteY(std::uint8_t first) {
  for (std::uint8_t k = first; k < kSprites; ++k) {
    wb(static_cast<std::uint16_t>(SpriteB + 1 + 2 * k), 0);
  }
}

// Runs while the player flies: the stage ends once the count of enemies is
// spent, the boss is down and all of records 1-15 are free.
void Game::stageEndCheck() {
  if (rb(KillsLeft) != 0 || rb(BossStatus) == 0) return;
  for (std::uint16_t i = 0; i < kSkyRecords; ++i) {
    if (rb(static_cast<std::uint16_t>(Bullets + kRecordSize * i)) != 0) return;
  }
  sndBurst7();
  if (rb(GameActive) != 0) {
    clearSpriteY(1);  // the player's plane (sprite 0) stays for the transition
    emit(EventStageClear, 0, 0);
    nextStage();
    saveLife();
    wb(SubState, rb(rom::ClearedSub.at));
  } else {
    wb(BossStatus, rb(rom::DemoBossFlag.at));
    clearSpriteY(0);
    play12fb();
  }
}

// Steps the current record to the next stage: stage number + 1, the next
// era of the cycle, the starting level for the new stage number, a fresh
// count of enemies and no boss.
void Game::nextStage() {
  const std::uint8_t stage = static_cast<std::uint8_t>(rb(StageNo) + 1);
  wb(StageNo, stage);
  const std::uint8_t era = rb(Era);
  wb(Era, era == kLastEra ? 0 : static_cast<std::uint8_t>(era + 1));
  std::uint8_t level;
  if (stage < 6) {
    level = rb(StartLevel1);
  } else if (stage > 10) {
    level = rb(StartLevel3);
  } else {
    level = rb(StartLevel2);
  }
  wb(NextLevel, level);
  wb(KillsLeft, rb(StageKills));
  wb(BossPhase, 0);
  wb(BossStatus, 0);
  wb(NewStage, 0xFF);
}

// The current record 0xAD00-0xAD0F goes to the current player's saved record.
void Game::saveLife() {
  const std::uint16_t dst = rb(CurPlayer) == 0 ? Player1Saved : Player2Saved;
  for (std::uint16_t i = 0; i < kRecordSize; ++i) {
    wb(static_cast<std::uint16_t>(dst + i), rb(static_cast<std::uint16_t>(Player + i)));
  }
}

// Runs once the player's explosion is over (0xA800 = 0).
void Game::playerDead() {
  clearSpriteY(0);
  // A stage whose boss is down counts as cleared although the player died.
  if (rb(BossStatus) != 0) nextStage();
  sndBurst7();
  const std::uint8_t lives = rb(Player);
  wb(Player, static_cast<std::uint8_t>(lives - 1));
  emit(EventDeath, 0, 0);
  saveLife();
  const bool p2 = rb(CurPlayer) != 0;
  if (lives == 1) {
    if (rb(GameActive) != 0) {
      enq(2, p2 ? 10 : 9);  // the player's name in the era colour
      enq(10, 11);          // the game-over text
      wb(Timer, kGameOverWait);
      nextSub();
    } else {
      play12fb();
    }
    return;
  }
  if (rb(p2 ? Player1Saved : Player2Saved) != 0) {
    switchPlayer();
  } else {
    wb(Timer, kTurnWait);
    wb(SubState, rb(rom::NextTurnSub.at));
  }
}

// The other player's turn: the set-up of the next turn restores that
// player's saved record.
void Game::switchPlayer() {
  wb(CurPlayer, static_cast<std::uint8_t>(~rb(CurPlayer) & 1));
  wb(Timer, kTurnWait);
  wb(SubState, rb(rom::NextTurnSub.at));
}

void Game::nextPlayerCheck() {
  const std::uint16_t other = rb(CurPlayer) != 0 ? Player1Saved : Player2Saved;
  if (rb(other) != 0) {
    switchPlayer();
  } else {
    nextSub();
  }
}

// 0x12E2: waits out 0xA9EB, then the next player or the end of the game.
void Game::play12e2() {
  const std::uint8_t t = rb(Timer);
  wb(Timer, static_cast<std::uint8_t>(t - 1));
  if (t == 1) nextPlayerCheck();
}

// 0x12FB: the end of a game or demonstration. The main state and the
// sub-state to continue from come from the ROM.
void Game::play12fb() {
  wb(GameActive, 0);
  wb(SubState, 0);
  wb(CurPlayer, 0);
  wb(State, rb(rom::EndState.at));
  const std::uint16_t s = static_cast<std::uint16_t>(rb(rom::EndAddend.at) + rw(rom::EndWord.at));
  wb(SubState, static_cast<std::uint8_t>(((s & 0xFF) ^ (s >> 8)) + 0x65));
}

}  // namespace vantor::game
