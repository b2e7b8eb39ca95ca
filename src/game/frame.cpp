// Per-frame bookkeeping of normal play that playFrame calls every frame:
// the current player's play clock with the difficulty rise it drives, and
// the bonus lives awarded from the top byte of the score.
#include "game/game.h"
#include "game/rommap.h"

namespace vantor::game {

using namespace cell;

namespace {
constexpr std::uint8_t kClockWrap = 0x60;  // a BCD clock byte of 0x60 or more wraps to 0
constexpr std::uint8_t kTopLevel = 15;     // the difficulty level never rises above this
constexpr std::uint8_t kBonusTableSize = 21;    // distance between the two settings' tables
}  // namespace

// Advances the play clock 0xAD05 (frames) / 0xAD06 (seconds) / 0xAD07
// (minutes), all BCD; once per second counts the difficulty countdown
// 0xA9D7 down and, when it runs out, raises the level 0xACC0 by one (at
// most 15) and loads that level's difficulty record.
void Game::difficultyTick() {
  const std::uint8_t frames = bcdAdd8(rb(ClockFrames), 1, 0).v;
  if (frames < kClockWrap) {
    wb(ClockFrames, frames);
    return;
  }
  wb(ClockFrames, 0);
  std::uint8_t seconds = bcdAdd8(rb(ClockSeconds), 1, 0).v;
  if (seconds >= kClockWrap) {
    seconds = 0;
    std::uint8_t minutes = bcdAdd8(rb(ClockMinutes), 1, 0).v;
    if (minutes >= kClockWrap) minutes = 0;
    wb(ClockMinutes, minutes);
  }
  wb(ClockSeconds, seconds);

  // A period of 0 reloads the countdown with 0, which stops the rise.
  const std::uint8_t left = rb(DiffCountdown);
  if (left == 0) return;
  wb(DiffCountdown, static_cast<std::uint8_t>(left - 1));
  if (left != 1) return;
  wb(DiffCountdown, rb(DiffPeriod));
  std::uint8_t level = static_cast<std::uint8_t>(rb(Level) + 1);  // 255 wraps to 0
  if (level > kTopLevel) level = kTopLevel;
  wb(Level, level);
  stageParams();
}

// Gives one life when the current player's top score byte (its two highest
// BCD digits) first equals one of the listed values of the bonus-life
// setting. Bit 0 of 0xAD03 remembers the award until the top byte leaves
// the list, so two adjacent listed values give one life.
void Game::extraLife() {
  if (rb(GameActive) == 0) return;
  const std::uint16_t table =
      static_cast<std::uint16_t>(rom::BonusLives.at + kBonusTableSize * (rb(BonusSetting) & 1));
  const std::uint8_t count = rb(table);  // bound: the table's own count byte
  const std::uint8_t top = rb(CurPlayer) != 0 ? rb(Score2 + 2) : rb(Score1 + 2);
  bool listed = false;
  for (std::uint16_t k = 0; k < count; ++k) {
    if (rb(static_cast<std::uint16_t>(table + 1 + k)) == top) {
      listed = true;
      break;
    }
  }
  const std::uint8_t flags = rb(BonusGiven);
  if (!listed) {
    wb(BonusGiven, flags & 0xFE);
    return;
  }
  if (flags & 1) return;
  wb(BonusGiven, flags | 1);
  const std::uint8_t lives = rb(Player);
  wb(Player, static_cast<std::uint8_t>(lives + 1));
  enq(5, lives);  // reserve lives on screen: new count - 1, the old count
  sndPushGame(rb(rom::SndBonusLife.at));
}

}  // namespace vantor::game
