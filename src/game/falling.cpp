// Era-0 dropped objects in records 12-14, and the rescue object in record
// 15 with its rising bonus for each rescue of the turn.
#include "game/game.h"
#include "game/rommap.h"

namespace vantor::game {

using namespace cell;

namespace {

constexpr std::uint8_t kFlying = 255;
constexpr std::uint16_t kDrift = 0x0180;        // 1.5 pixels a frame toward Y 120
constexpr std::uint16_t kGravity = 9;           // fall speed gain per frame, 8.8
}  // namespace

void Game::parachutes() {
  if (rb(Era) != 0) return;
  for (std::uint8_t k = 12; k <= 14; ++k) {
    atRecord(k);
    const std::uint8_t s = X(0);
    if (s == 0) continue;
    if (s == kFlying) {
      parachuteFall();
    } else {
      parachuteBurst();
    }
  }
}

// Drifts toward the player's line in Y while the fall speed +7/+8, starting
// at -1.0, grows by 9/256 a frame along X.
void Game::parachuteFall() {
  const std::uint16_t drift = X(1) == 0 ? kDrift : static_cast<std::uint16_t>(-kDrift);
  setPosY(static_cast<std::uint16_t>(posY() + rw(ScrollY) + drift));
  const std::uint16_t speed =
      static_cast<std::uint16_t>(rw(static_cast<std::uint16_t>(ix + 7)) + kGravity);
  ww(static_cast<std::uint16_t>(ix + 7), speed);
  setPosX(static_cast<std::uint16_t>(posX() + speed + rw(ScrollX)));
  const std::uint8_t y = Y(0x31);
  if (y < 16 || y > 239 || Y(0) > 247) killObj();
}

void Game::parachuteBurst() {
  if (X(0) > 59) {
    setX(0, 59);
    sndPushGame(rb(rom::SndBurst.at));
  }
  const std::uint8_t s = static_cast<std::uint8_t>(X(0) - 1);
  setX(0, s);
  if (s == 0) {
    killObj();
    return;
  }
  applyScroll();
  if (s >= 28) {
    const std::uint8_t i = static_cast<std::uint8_t>(((s >> 2) - 7) & 15);
    setY(1, rb(static_cast<std::uint16_t>(rom::DropBurst.at + i)));
    setY(0x30, 14);
  }
}

// The rescue object (eras 0-3). Absent, its delay +14 counts on odd frames
// while no stage boss is present; collected (240, or a count left by the
// boss's destruction), it shows its bonus from 59 and scores at 16.
void Game::bonusPlane() {
  if (rb(Era) > 3) return;
  atRecord(15);
  const std::uint8_t s = X(0);
  const std::uint8_t frame = rb(FrameCount);
  if (s == 0) {
    if (rb(BossPhase) != 0 || (frame & 1) == 0) return;
    const std::uint8_t d = static_cast<std::uint8_t>(X(14) - 1);
    setX(14, d);
    if (d != 0) return;
    const std::uint8_t k =
        static_cast<std::uint8_t>(2 * ((static_cast<std::uint8_t>(rb(PlayerHeading) + 8)) >> 4));
    setY(0x31, rb(static_cast<std::uint16_t>(rom::RescueEntry.at + k)));
    setY(0, rb(static_cast<std::uint16_t>(rom::RescueEntry.at + 1 + k)));
    ww(static_cast<std::uint16_t>(ix + 10), 0);
    ww(static_cast<std::uint16_t>(ix + 12), 0x0040);
    setX(0, kFlying);
    return;
  }
  if (s == kFlying) {
    applyVelScroll();
    if (offScreen()) {
      resetTimerObj();
      return;
    }
    setY(1, rb(static_cast<std::uint16_t>(rom::RescueCodes.at + ((frame >> 4) & 7))));
    setY(0x30, 117);
    return;
  }
  applyScroll();
  const std::uint8_t count = X(7);  // rescues so far this turn
  if (s > 59) {
    setX(0, 59);
    sndPushGame(rb(rom::SndRescue.at));
    setY(1, count < 4 ? rb(static_cast<std::uint16_t>(rom::BonusCodes.at + count)) : 143);
    setY(0x30, 108);
    return;
  }
  setX(0, static_cast<std::uint8_t>(s - 1));
  if (s == 16) {
    const std::uint8_t n = static_cast<std::uint8_t>(count + 1);
    setX(7, n);
    emit(EventRescue, n, 0);
    enq(4, count < 4 ? rb(static_cast<std::uint16_t>(rom::BonusScores.at + count)) : 15);
    return;
  }
  if (s == 1) resetTimerObj();
}

}  // namespace vantor::game
