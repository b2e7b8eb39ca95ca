// The era-1 bomber in record 12 (sprite entries 12 and 13) with its bullet
// in record 14, and the warning sound of the later eras.
#include "game/game.h"
#include "game/rommap.h"

namespace vantor::game {

using namespace cell;

namespace {
constexpr std::uint16_t kBomber = Weapons;            // record 12
constexpr std::uint16_t kBomberSprite = SpriteA + 2 * 12;
constexpr std::uint16_t kBomberBullet = Weapons + 32; // record 14
constexpr std::uint16_t kBomberBulletSprite = SpriteA + 2 * 14;
constexpr std::uint16_t kSharedBullet = Bullets + 48; // record 4, shared with plane fire
constexpr std::uint16_t kSharedBulletSprite = SpriteA + 2 * 4;

constexpr std::uint8_t kFlying = 255;
}  // namespace

void Game::boss1() {
  if (rb(Era) != 1) return;
  ix = kBomber;
  iy = kBomberSprite;
  const std::uint8_t s = X(0);
  if (s == 0) {
    bossWait();
    return;
  }
  if (s != kFlying) {
    const std::uint8_t hits = rb(BomberHits);
    if (hits == 0) {
      if (s > 97) {
        setX(0, 97);
        soundBurst();
        setY(0x30, 61);
        setY(0x32, 61);
      }
      bossDie();
      return;
    }
    wb(BomberHits, static_cast<std::uint8_t>(hits - 1));
    setX(0, kFlying);
    soundBurst();
  }
  applyVelScroll();
  setY(2, Y(0));
  setY(0x33, static_cast<std::uint8_t>(Y(0x31) + 16));
  if (bossGone()) {
    bossReset();
    return;
  }
  bossSprite();
  bossFire();
}

// The delay +14 counts on even frames; at 0 the bomber enters at a point
// chosen by the player's heading (pushed aside when the player flies
// nearly straight up or down), unless a stage boss is present.
void Game::bossWait() {
  const std::uint8_t frame = rb(FrameCount);
  if ((frame & 1) != 0) return;
  const std::uint8_t d = static_cast<std::uint8_t>(X(14) - 1);
  setX(14, d);
  if (d != 0 || rb(BossPhase) != 0) return;
  const std::uint8_t h = rb(PlayerHeading);
  std::uint8_t b = h;
  if (static_cast<std::uint8_t>((h + 8) & 0x7F) <= 15) {
    b = static_cast<std::uint8_t>((frame & 8) != 0 ? h + 16 : h - 16);
  }
  const std::uint8_t k = static_cast<std::uint8_t>((b >> 2) & 0xFE);
  setY(0x31, rb(static_cast<std::uint16_t>(rom::EntryPoints.at + k)));
  setY(0, rb(static_cast<std::uint16_t>(rom::EntryPoints.at + 1 + k)));
  const std::uint8_t heading = static_cast<std::uint8_t>((h - 64) & 0x80);
  setX(2, heading);
  const Vel v = vec(rom::Vel59D7.at, heading);
  ww(static_cast<std::uint16_t>(ix + 10), v.y);
  ww(static_cast<std::uint16_t>(ix + 12), v.x);
  wb(BomberHits, 3);
  setX(0, kFlying);
}

// Codes 172 - 4 * hits left, with a two-frame animation; swapped and
// flipped by heading.
void Game::bossSprite() {
  const std::uint8_t c =
      static_cast<std::uint8_t>(172 - 4 * rb(BomberHits) + (rb(FrameCount) & 2));
  if ((static_cast<std::uint8_t>(X(2) - 64) & 0x80) != 0) {
    setY(3, c);
    setY(1, static_cast<std::uint8_t>(c + 1));
    setY(0x30, 109);
    setY(0x32, 109);
  } else {
    setY(1, c);
    setY(3, static_cast<std::uint8_t>(c + 1));
    setY(0x30, 237);
    setY(0x32, 237);
  }
}

// The bomber fires into record 14, or into record 4 when only one
// second-weapon record is allowed or record 14 is busy.
void Game::bossFire() {
  if (X(0) != kFlying || rb(WeaponCooldown) != 0) return;
  const std::uint8_t slots = rb(WeaponSlots);
  if (slots == 0) return;
  std::uint16_t rec = kBomberBullet;
  std::uint16_t bspr = kBomberBulletSprite;
  if (slots == 1 || rb(kBomberBullet) != 0) {
    rec = kSharedBullet;
    bspr = kSharedBulletSprite;
    if (rb(rec) != 0) return;
  }
  ww(NewShotRec, rec);
  ww(NewShotSprite, bspr);
  const std::uint8_t e = rb(WeaponNearBox);
  const std::uint16_t saveX = ix;
  const std::uint16_t saveY = iy;
  for (std::uint8_t j = 0; j < 2; ++j) {
    iy = static_cast<std::uint16_t>(saveY + 2 * j);
    if (inNearBox(e)) continue;
    const std::uint8_t y = Y(0x31);
    const std::uint8_t x = Y(0);
    sndPushGame(rb(rom::SndBullet.at));
    const std::uint8_t g = aimLookup(AimFarX);
    const std::uint8_t n = rb(BomberShots);
    const std::uint8_t off = (n & 1) == 0 ? 24 : 232;
    wb(BomberShots, static_cast<std::uint8_t>(n + 1));
    const Vel v = vec(rom::Vel59D7.at, static_cast<std::uint8_t>(g + off));
    ix = rec;
    iy = bspr;
    setY(0x31, y);
    setY(0, x);
    ww(static_cast<std::uint16_t>(rec + 10), static_cast<std::uint16_t>(v.y << 1));
    ww(static_cast<std::uint16_t>(rec + 12), static_cast<std::uint16_t>(v.x << 1));
    setY(1, 77);
    setY(0x30, 98);
    setX(0, kFlying);
    wb(WeaponCooldown, rb(WeaponReload));
    break;
  }
  ix = saveX;
  iy = saveY;
}

// From 97 the bomber drifts with the world: explosion pictures at 96, 88,
// 80 and 72, the score picture from 64, parked again at 0.
void Game::bossDie() {
  const std::uint8_t s = static_cast<std::uint8_t>(X(0) - 1);
  setX(0, s);
  if (s == 0) {
    bossReset();
    return;
  }
  applyScroll();
  setY(2, Y(0));
  setY(0x33, static_cast<std::uint8_t>(Y(0x31) + 16));
  if (s == 64) {
    enq(4, 11);
    setY(1, 251);
    setY(3, 250);
    setY(0x30, 108);
    setY(0x32, 108);
    setX(0, 63);
    return;
  }
  if (s > 64 && (s & 7) == 0) {
    const std::uint8_t i = static_cast<std::uint8_t>((((s >> 3) - 8) & 31) - 1);
    const std::uint8_t c = rb(static_cast<std::uint16_t>(rom::BomberBurst.at + i));
    setY(3, c);
    setY(1, static_cast<std::uint8_t>(c + 1));
  }
}

// The bomber's bullet in record 14; a hit by the player simply frees it.
void Game::boss1b() {
  if (rb(Era) != 1) return;
  ix = kBomberBullet;
  iy = kBomberBulletSprite;
  const std::uint8_t s = X(0);
  if (s == 0) return;
  if (s == kFlying) {
    applyVelScroll();
    if (offScreen()) killObj();
    return;
  }
  killObj();
}

// From era 2 on, every 32 frames while no second weapon is flying.
void Game::bossAlarm() {
  if (rb(Era) < 2 || (rb(FrameCount) & 31) != 0) return;
  if (rb(Weapons) == kFlying || rb(Weapons + 16) == kFlying || rb(Weapons + 32) == kFlying) return;
  sndPushGame(rb(rom::SndAlarm.at));
}

}  // namespace vantor::game
