// Enemy fire: plane bullets (records 1-4) and the era's second weapon in
// records 12-14 (era-0 dropped objects, era-2/3 missiles, era-4 mines),
// how they are started, moved and exploded.
#include "game/game.h"
#include "game/rommap.h"

namespace vantor::game {

using namespace cell;

namespace {

constexpr std::uint8_t kFlying = 255;
constexpr std::uint8_t kBulletCode = 77;
constexpr std::uint8_t kBulletAttr = 98;

std::uint16_t twice(std::uint16_t v) { return static_cast<std::uint16_t>(v << 1); }
}  // namespace

// The square of half-size e around the player (X 132, Y 120), tested with
// 8-bit wrap; e = 0 gives an empty box.
bool Game::inNearBox(std::uint8_t e) const {
  const std::uint8_t w = static_cast<std::uint8_t>(2 * e);
  return static_cast<std::uint8_t>(e - Y(0x31) + 120) < w &&
         static_cast<std::uint8_t>(e - Y(0) + 132) < w;
}

// Finds the first free record (+0 = 0) among `count` records from `first`
// and writes it and its sprite entry to 0xA991/0xA993, where the new
// bullet, missile or mine is set up. False when all are busy.
bool Game::pickFreeRecord(std::uint16_t first, std::uint16_t firstSprite, std::uint8_t count) {
  for (std::uint16_t i = 0; i < count; ++i) {
    const std::uint16_t r = static_cast<std::uint16_t>(first + 16 * i);
    if (rb(r) != 0) continue;
    ww(NewShotRec, r);
    ww(NewShotSprite, static_cast<std::uint16_t>(firstSprite + 2 * i));
    return true;
  }
  return false;
}

// A flying plane fires a bullet at the far lead point when it is its slot's
// frame, the cooldown has run out, a bullet record is free, it is away from
// the player and both headings roughly agree.
void Game::enemyFire() {
  if (X(15) != ((rb(FrameCount) & 7) + 5) || rb(BulletCooldown) != 0) return;
  // Bound: the first 0xA844 bullet records from record 1.
  if (!pickFreeRecord(Bullets, SpriteA + 2, rb(BulletSlots))) return;
  const std::uint16_t rec = rw(NewShotRec);
  const std::uint16_t spr = rw(NewShotSprite);
  if (inNearBox(rb(NearBox))) return;
  const std::uint8_t g = rb(FireWindow);
  const std::uint8_t h = X(2);
  if (static_cast<std::uint8_t>(rb(PlayerHeading) + g - h) >= static_cast<std::uint8_t>(2 * g)) {
    return;
  }
  const std::uint8_t l = aimLookup(AimFarX);
  if (static_cast<std::uint8_t>(l - h + 16) >= 32) return;
  const std::uint8_t era = rb(Era);
  sndPushGame(rb(era >= 3 ? rom::SndShotHigh.at : rom::SndBullet.at));
  const std::uint8_t y = Y(0x31);
  const std::uint8_t x = Y(0);
  const Vel v = vec(era == 0 ? rom::Vel5C00.at : rom::Vel5E00.at, l);
  const std::uint16_t saveX = ix;
  const std::uint16_t saveY = iy;
  ix = rec;
  iy = spr;
  setY(0x31, y);
  setY(0, x);
  ww(static_cast<std::uint16_t>(ix + 10), twice(v.y));
  ww(static_cast<std::uint16_t>(ix + 12), twice(v.x));
  setY(1, kBulletCode);
  setY(0x30, kBulletAttr);
  wb(BulletCooldown, rb(BulletReload));
  setX(0, kFlying);
  ix = saveX;
  iy = saveY;
}

// The era's second weapon, on the plane's slot frame once its cooldown has
// run out: a dropped object (era 0), a missile (eras 2-3) or a mine (era 4).
void Game::enemyShot() {
  if (X(15) != ((rb(FrameCount) & 7) + 5)) return;
  const std::uint8_t cool = rb(WeaponCooldown);
  if (cool != 0) {
    wb(WeaponCooldown, static_cast<std::uint8_t>(cool - 1));
    return;
  }
  // Bound: the first 0xA8C6 records from record 12.
  if (!pickFreeRecord(Weapons, SpriteA + 24, rb(WeaponSlots))) return;
  const std::uint16_t rec = rw(NewShotRec);
  const std::uint16_t spr = rw(NewShotSprite);
  if (inNearBox(rb(WeaponNearBox))) return;
  const std::uint8_t era = rb(Era);
  if (era == 1 || era > 4) return;  // no second weapon in era 1
  const std::uint8_t y = Y(0x31);
  const std::uint8_t x = Y(0);
  const std::uint8_t a = X(2);
  std::uint8_t v = a;
  if (era == 0) {
    const std::uint8_t g = rb(DropWindow);
    if (static_cast<std::uint8_t>(g - x + 132) >= static_cast<std::uint8_t>(2 * g)) return;
    v = y > 120 ? 1 : 0;
  }
  // The aim at the far lead point is taken from the plane's position, where
  // the new record starts.
  const std::uint8_t aim = (era == 2 || era == 4) ? aimLookup(AimFarX) : 0;
  const std::uint8_t fy = X(3);
  const std::uint8_t fx = X(5);
  const std::uint16_t saveX = ix;
  const std::uint16_t saveY = iy;
  ix = rec;
  iy = spr;
  setY(0x31, y);
  setY(0, x);
  setX(3, fy);
  setX(5, fx);
  setX(1, v);
  if (era == 4) setX(4, rb(DropWindow));
  switch (era) {
    case 0:
      setY(1, 79);
      setY(0x30, v == 1 ? 203 : 11);
      setX(7, 0);
      setX(8, 255);  // fall speed -1.0
      setX(0, kFlying);
      wb(WeaponCooldown, rb(WeaponReload));
      sndPushGame(rb(rom::SndDrop.at));
      break;
    case 2:
      // Records 12 and 14 start a quarter turn to one side, 13 to the other.
      setX(1, aim);
      setX(2, static_cast<std::uint8_t>(aim + 64 + 128 * (X(15) & 1)));
      spriteFromHeading();
      setX(0, kFlying);
      wb(WeaponCooldown, rb(WeaponReload));
      setX(14, 0);
      sndPushGame(rb(rom::SndLaunch.at));
      sndPushGame(rb(rom::SndMine.at));
      break;
    case 3: {
      const std::uint8_t launch =
          static_cast<std::uint8_t>((static_cast<std::uint8_t>(a + 64) & 0x80) ? a - 26 : a + 26);
      const Vel lv = vec(rom::Vel59D7.at, launch);
      ww(static_cast<std::uint16_t>(ix + 10), twice(lv.y));
      ww(static_cast<std::uint16_t>(ix + 12), twice(lv.x));
      setX(2, a);
      spriteFromHeading();
      setX(14, 32);
      setX(0, kFlying);
      wb(WeaponCooldown, rb(WeaponReload));
      sndPushGame(rb(rom::SndLaunch.at));
      sndPushGame(rb(rom::SndMine.at));
      break;
    }
    default:
      setX(1, aim);
      setX(2, aim);
      spriteFromHeading();
      setX(0, kFlying);
      wb(WeaponCooldown, rb(WeaponReload));
      setX(14, 0);
      sndPushGame(rb(rom::SndMine.at));
      break;
  }
  ix = saveX;
  iy = saveY;
}

void Game::enemyBullets() {
  for (std::uint8_t k = 1; k <= 4; ++k) {
    atRecord(k);
    enemyBullet();
  }
}

// Flying bullets move; in era 4 a shot-down bullet explodes over 59 counts,
// in the other eras any non-flying bullet simply vanishes.
void Game::enemyBullet() {
  const std::uint8_t s = X(0);
  if (s == 0) return;
  if (s == kFlying) {
    bulletFly();
    return;
  }
  if (rb(Era) != 4 || s == 1) {
    killObj();
    return;
  }
  std::uint8_t n = static_cast<std::uint8_t>(s - 1);
  if (s > 59) {
    n = 59;
    soundBurst();
  }
  setX(0, n);
  applyScroll();
  if (n >= 28) {
    const std::uint8_t i = static_cast<std::uint8_t>(((n >> 2) + 1) & 7);
    setY(1, rb(static_cast<std::uint16_t>(rom::BulletBurst.at + i)));
    setY(0x30, 3);
  }
}

// Moves a record by its stored velocity; era-4 bullets animate.
void Game::bulletFly() {
  if (rb(Era) == 4) {
    setY(1, static_cast<std::uint8_t>(((rb(FrameCount) >> 1) & 7) + 0x40));
    setY(0x30, 68);
  }
  applyVelScroll();
  if (offScreen()) killObj();
}

void Game::missiles() {
  const std::uint8_t era = rb(Era);
  if (era < 2 || era > 4) return;
  // Bound: the first 0xA8C6 records from record 12.
  const std::uint8_t n = rb(WeaponSlots);
  for (std::uint16_t i = 0; i < n; ++i) {
    ix = static_cast<std::uint16_t>(Weapons + 16 * i);
    iy = static_cast<std::uint16_t>(SpriteA + 24 + 2 * i);
    const std::uint8_t s = X(0);
    if (s == 0) continue;
    if (s != kFlying) {
      missileBurst();
    } else if (era == 4) {
      mineStep();
    } else if (X(14) != 0) {
      bulletFly();  // era-3 straight start with the launch velocity
      setX(14, static_cast<std::uint8_t>(X(14) - 1));
    } else {
      missileFly();
    }
  }
}

// A homing missile re-aims at the far lead point once every 16 frames
// (on the frame matching its slot) and turns toward it one step a frame.
void Game::missileFly() {
  if ((rb(FrameCount) & 15) == X(15)) setX(1, aimLookup(AimFarX));
  turnSlow(1);
  advance(rom::Vel59D7.at, 2);
  spriteFromHeading();
  if (offScreen()) killObj();
}

void Game::turnSlow(std::uint8_t step) {
  const std::uint8_t h = X(2);
  const std::uint8_t k = static_cast<std::uint8_t>(X(1) - h + 1);
  if (k < 2) return;
  setX(2, static_cast<std::uint8_t>(k < 128 ? h + step : h - step));
}

// A mine steers toward its side point while its steering time +4 lasts,
// then flies straight until it leaves the screen.
void Game::mineStep() {
  if (X(4) != 0) {
    setX(4, static_cast<std::uint8_t>(X(4) - 1));
    mineSteer();
    advance(rom::Vel5E00.at, 2);
    mineSprite();
    return;
  }
  advance(rom::Vel5E00.at, 2);
  mineSprite();
  if (offScreen()) killObj();
}

void Game::mineSteer() {
  const std::uint8_t frame = rb(FrameCount);
  if ((frame & 15) == 0) {
    const std::uint8_t g = aimLookup((X(15) & 1) != 0 ? AimSide8X : AimSide10X);
    if (aimD < 16 && aimE < 16) setX(4, 0);  // close beside the player: steering ends
    setX(1, g);
  }
  if ((frame & 3) != 0) turnSlow(2);
}

void Game::mineSprite() {
  setY(1, static_cast<std::uint8_t>(((rb(FrameCount) >> 1) & 7) + 0x50));
  setY(0x30, 10);
}

// A hit missile or mine (state above 59) restarts at 59 with its sound and
// counts down drifting with the world; its pictures run while 28 or more.
void Game::missileBurst() {
  if (X(0) > 59) {
    setX(0, 59);
    sndPushGame(rb(rom::SndBurst.at));
  }
  applyScroll();
  const std::uint8_t s = static_cast<std::uint8_t>(X(0) - 1);
  setX(0, s);
  if (s == 0) {
    killObj();
    return;
  }
  if (s < 28) return;
  const std::uint8_t i = static_cast<std::uint8_t>(((s >> 2) + 1) & 7);
  if (rb(Era) == 4) {
    setY(1, rb(static_cast<std::uint16_t>(rom::MineBurst.at + i)));
    setY(0x30, 2);
  } else {
    setY(1, rb(static_cast<std::uint16_t>(rom::MissileBurst.at + i)));
    setY(0x30, 13);
  }
}

void Game::spriteFromHeading() {
  const std::uint8_t d = static_cast<std::uint8_t>(((X(2) + 8) & 0xFF) >> 4);
  setY(1, rb(static_cast<std::uint16_t>(rom::WeaponCodes.at + d)));
  setY(0x30, rb(static_cast<std::uint16_t>(rom::WeaponAttrs.at + d)));
}

void Game::soundBurst() {
  sndPushLoud(rb(rom::SndBoom1.at));
  sndPushLoud(rb(rom::SndBoom2.at));
}

}  // namespace vantor::game
