// Enemy planes, records 5-11: launch delay, turning, flight by era, the
// per-era sprite pictures and the dying sequence with its kill counting.
#include "game/game.h"

namespace vantor::game {

using namespace cell;

namespace {
constexpr std::uint16_t kTurnRate = 0x2C1D;     // heading steps per frame, by era
constexpr std::uint16_t kCode01 = 0x2A77;       // eras 0-1 sprite code by 16-direction heading
constexpr std::uint16_t kAttr01 = 0x2A87;       // eras 0-1 sprite attribute, same index
constexpr std::uint16_t kFrames2 = 0x2ABC;      // era 2: code, attribute pairs by 32-direction heading
constexpr std::uint16_t kCode3 = 0x2B18;        // era 3 sprite code by 16-direction heading
constexpr std::uint16_t kAttr3 = 0x2B28;        // era 3 sprite attribute, same index
constexpr std::uint16_t kExplodeCodes = 0x2C94; // 16 explosion sprite codes
constexpr std::uint16_t kVelSlow = 0x59D7;      // velocity table: eras 0 and 2, dying glide
constexpr std::uint16_t kVelEra1 = 0x5E00;      // velocity table: era 1
constexpr std::uint16_t kVelEra3 = 0x08FA;      // velocity table: era 3
constexpr std::uint16_t kVelFast = 0x2E3E;      // velocity table: era 4 on odd half-frames

constexpr std::uint8_t kHit = 240;
constexpr std::uint8_t kWaiting = 254;
constexpr std::uint8_t kFlying = 255;

std::uint8_t dir16(std::uint8_t h) { return static_cast<std::uint8_t>(((h + 8) & 0xFF) >> 4); }
}  // namespace

// Records 5-9 always hold planes; 10-11 only while no stage boss owns them.
void Game::enemyPlanes() {
  const std::uint8_t n = rb(BossPhase) == 0 ? 7 : 5;
  for (std::uint8_t k = 0; k < n; ++k) {
    enemyPlane(static_cast<std::uint16_t>(Planes + 16 * k),
               static_cast<std::uint16_t>(SpriteA + 2 * (5 + k)));
  }
}

void Game::enemyPlane(std::uint16_t rec, std::uint16_t sprite) {
  ix = rec;
  iy = sprite;
  const std::uint8_t s = X(0);
  if (s == 0) return;
  if (s == kWaiting) {
    waitLaunch();
    return;
  }
  if (s != kFlying) {
    enemyDying();
    return;
  }
  const std::uint8_t era = rb(Era) & 7;
  switch (era) {
    case 0:
      steer();
      advance(kVelSlow, 1);
      break;
    case 1:
      steer();
      advance(kVelEra1, 1);
      break;
    case 2:
      // Era-2 planes hold their heading one frame in four.
      if ((rb(FrameCount) & 3) != 3) steer();
      advance(kVelSlow, 1);
      break;
    case 3:
      steer();
      advance(kVelEra3, 1);
      break;
    case 4:
      stage4Move();
      break;
    default:
      return;
  }
  if (offScreen()) {
    clearObj();
    return;
  }
  switch (era) {
    case 0:
      enemyFire();
      spriteStage0();
      enemyShot();
      break;
    case 1:
      enemyFire();
      spriteStage1();
      break;
    case 2:
      enemyFire();
      spriteStage2();
      enemyShot();
      break;
    case 3:
      enemyFire();
      spriteStage3();
      enemyShot();
      break;
    default:
      spriteStage4();
      enemyFire();
      enemyShot();
      break;
  }
}

// A formation member waits out its launch delay (+14); once launched, bit 7
// of +14 marks it as counting toward the formation bonus.
void Game::waitLaunch() {
  const std::uint8_t d = static_cast<std::uint8_t>(X(14) - 1);
  setX(14, d);
  if (d != 0) return;
  setX(0, kFlying);
  setX(14, 128);
}

// Turns the heading +2 toward the target heading +1 by the era's rate,
// leaving it alone inside the dead band -2..1.
void Game::steer() {
  const std::uint8_t t = X(1);
  const std::uint8_t h = X(2);
  const std::uint8_t diff = static_cast<std::uint8_t>(t - h);
  if (static_cast<std::uint8_t>(diff + 2) < 4) return;
  const std::uint8_t d = rb(static_cast<std::uint16_t>(kTurnRate + rb(Era)));
  if (static_cast<std::int8_t>(diff) < 0) {
    setX(2, static_cast<std::uint8_t>(h - d));
  } else {
    setX(2, static_cast<std::uint8_t>(h + d));
  }
}

// Era 4: planes in the central band turn at era 0's rate, planes near the
// edges at era 4's; they alternate two speeds every two frames.
void Game::stage4Move() {
  const std::uint8_t y = Y(0x31);
  const std::uint8_t x = Y(0);
  const bool central = (y >= 49 && y <= 192) || (x >= 61 && x <= 204);
  if (central) {
    wb(Era, 0);
    steer();
    wb(Era, 4);
  } else {
    steer();
  }
  if ((rb(FrameCount) & 2) == 0) {
    advance(kVelSlow, 2);
  } else {
    advance(kVelFast, 1);
  }
}

// Era-0 picture: code and attribute by 16-direction heading, with a
// two-frame animation (code + 8 while bit 1 of the frame counter is set).
void Game::headingFrame() {
  const std::uint8_t d = dir16(X(2));
  std::uint8_t code = rb(static_cast<std::uint16_t>(kCode01 + d));
  if ((rb(FrameCount) & 2) != 0) code = static_cast<std::uint8_t>(code + 8);
  setY(1, code);
  setY(0x30, rb(static_cast<std::uint16_t>(kAttr01 + d)));
}

void Game::spriteStage0() { headingFrame(); }

void Game::spriteStage1() {
  headingFrame();
  setY(1, static_cast<std::uint8_t>(Y(1) + 16));
  setY(0x30, static_cast<std::uint8_t>(Y(0x30) + 53));
}

void Game::spriteStage2() {
  const std::uint8_t j = static_cast<std::uint8_t>(((X(2) + 4) & 0xF8) >> 2);
  std::uint8_t code = rb(static_cast<std::uint16_t>(kFrames2 + j));
  if ((rb(FrameCount) & 2) != 0) code = static_cast<std::uint8_t>(code + 8);
  setY(1, code);
  setY(0x30, rb(static_cast<std::uint16_t>(kFrames2 + 1 + j)));
}

void Game::spriteStage3() {
  const std::uint8_t d = dir16(X(2));
  setY(1, rb(static_cast<std::uint16_t>(kCode3 + d)));
  setY(0x30, rb(static_cast<std::uint16_t>(kAttr3 + d)));
}

// Era 4: four pictures per variant (+4), one step every four frames.
void Game::spriteStage4() {
  const std::uint8_t f = static_cast<std::uint8_t>((rb(FrameCount) >> 2) & 3);
  setY(1, static_cast<std::uint8_t>(4 * X(4) + f - 44));
  setY(0x30, 97);
}

// A hit plane (240) starts at 59; counts of 60 and more (left by the boss's
// destruction) glide down to 59 first. From 59 the plane glides two counts
// a frame to 31, then drifts with the world; it flashes down to 42, shows
// the explosion from 41 to 10 and vanishes at 9, unless it completed a
// formation, in which case it shows the bonus and scores it.
void Game::enemyDying() {
  std::uint8_t s = X(0);
  if (s == kHit) {
    setX(0, 59);
    explosionTick();
    return;
  }
  if (s == 60) explosionTick();
  if (s >= 60) {
    setX(0, static_cast<std::uint8_t>(s - 1));
    advance(kVelSlow, 1);
    return;
  }
  s = static_cast<std::uint8_t>(s - 1);
  setX(0, s);
  if (s == 0) {
    clearObj();
    return;
  }
  if (s >= 32) {
    setX(0, static_cast<std::uint8_t>(s - 1));
    advance(kVelSlow, 1);
  } else {
    applyScroll();
  }
  const std::uint8_t v = X(0);
  const std::uint8_t frame = rb(FrameCount);
  if (v >= 42) {
    setY(0x30, static_cast<std::uint8_t>((Y(0x30) & 0xC0) | (frame & 0x0F)));
    return;
  }
  if (v >= 10) {
    const std::uint8_t i = static_cast<std::uint8_t>(((v >> 1) - 5) & 0x0F);
    setY(1, rb(static_cast<std::uint16_t>(kExplodeCodes + i)));
    setY(0x30, 60);
    return;
  }
  const std::uint8_t mark = rb(FormationMark);
  if ((mark & 0x80) == 0 || (mark & 0x7F) != X(15)) {
    clearObj();
    return;
  }
  // The bonus picture: the count falls only on every eighth frame.
  if ((frame & 7) != 0) setX(0, static_cast<std::uint8_t>(X(0) + 1));
  setY(1, 252);
  setY(0x30, 108);
  if (X(0) == 1) {
    enq(4, 12);
    wb(FormationMark, 0);
  }
}

// Counts a destroyed plane: the explosion sound, one kill fewer before the
// boss, and one formation member fewer while the formation timer runs.
void Game::explosionTick() {
  soundBurst();
  const std::uint8_t left = rb(KillsLeft);
  if (left != 0) wb(KillsLeft, static_cast<std::uint8_t>(left - 1));
  if ((X(14) & 0x80) != 0 && rb(FormationTimer) != 0) {
    const std::uint8_t b = rb(FormationLeft);
    wb(FormationLeft, static_cast<std::uint8_t>(b - 1));
    if (b == 1) wb(FormationMark, static_cast<std::uint8_t>(X(15) + 128));
  }
}

}  // namespace vantor::game
