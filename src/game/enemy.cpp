// Enemy planes, records 5-11: launch delay, turning, flight by era, the
// per-era sprite pictures and the dying sequence with its kill counting.
#include "game/game.h"
#include "game/rommap.h"

namespace vantor::game {

using namespace cell;

namespace {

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
      advance(rom::Vel59D7.at, 1);
      break;
    case 1:
      steer();
      advance(rom::Vel5E00.at, 1);
      break;
    case 2:
      // Era-2 planes hold their heading one frame in four.
      if ((rb(FrameCount) & 3) != 3) steer();
      advance(rom::Vel59D7.at, 1);
      break;
    case 3:
      steer();
      advance(rom::Vel08FA.at, 1);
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
  const std::uint8_t d = rb(static_cast<std::uint16_t>(rom::TurnRate.at + rb(Era)));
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
    advance(rom::Vel59D7.at, 2);
  } else {
    advance(rom::Vel2E3E.at, 1);
  }
}

// Era-0 picture: code and attribute by 16-direction heading, with a
// two-frame animation (code + 8 while bit 1 of the frame counter is set).
void Game::headingFrame() {
  const std::uint8_t d = dir16(X(2));
  std::uint8_t code = rb(static_cast<std::uint16_t>(rom::Codes01.at + d));
  if ((rb(FrameCount) & 2) != 0) code = static_cast<std::uint8_t>(code + 8);
  setY(1, code);
  setY(0x30, rb(static_cast<std::uint16_t>(rom::Attrs01.at + d)));
}

void Game::spriteStage0() { headingFrame(); }

void Game::spriteStage1() {
  headingFrame();
  setY(1, static_cast<std::uint8_t>(Y(1) + 16));
  setY(0x30, static_cast<std::uint8_t>(Y(0x30) + 53));
}

void Game::spriteStage2() {
  const std::uint8_t j = static_cast<std::uint8_t>(((X(2) + 4) & 0xF8) >> 2);
  std::uint8_t code = rb(static_cast<std::uint16_t>(rom::Frames2.at + j));
  if ((rb(FrameCount) & 2) != 0) code = static_cast<std::uint8_t>(code + 8);
  setY(1, code);
  setY(0x30, rb(static_cast<std::uint16_t>(rom::Frames2.at + 1 + j)));
}

void Game::spriteStage3() {
  const std::uint8_t d = dir16(X(2));
  setY(1, rb(static_cast<std::uint16_t>(rom::Codes3.at + d)));
  setY(0x30, rb(static_cast<std::uint16_t>(rom::Attrs3.at + d)));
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
    advance(rom::Vel59D7.at, 1);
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
    advance(rom::Vel59D7.at, 1);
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
    setY(1, rb(static_cast<std::uint16_t>(rom::ExplodeCodes.at + i)));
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
