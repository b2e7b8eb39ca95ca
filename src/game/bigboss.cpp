// The stage boss in records 10-11 (sprite entries 10 and 11): called once
// the stage's kills are done, enters at a point chosen by the player's
// heading, crosses the screen firing pairs of bullets, and when destroyed
// takes every other enemy with it and shows its explosion and score.
#include "game/game.h"
#include "game/rommap.h"

namespace vantor::game {

using namespace cell;

namespace {
constexpr std::uint16_t kBossRec2 = Boss + 16;   // record 11: X velocity at +12/+13
constexpr std::uint16_t kBossSprite = SpriteA + 2 * 10;

// Boss flight speed by era.
constexpr std::uint16_t kBossVel[5] = {rom::Vel59D7.at, rom::Vel5E00.at, rom::Vel5E00.at,
                                       rom::Vel2E3E.at, rom::Vel08FA.at};

constexpr std::uint8_t kFlying = 255;
constexpr std::uint8_t kHidden = 255;  // sprite code of a hidden boss sprite
}  // namespace

void Game::stageBoss() {
  if (rb(BossStatus) == 255) return;  // explosion over: waiting for the stage end
  ix = Boss;
  iy = kBossSprite;
  if (rb(BossPhase) == 0) {
    // Called on frames 5 mod 8 once no kills are needed and records 10-11
    // are free; it starts moving on the next frame.
    if ((rb(FrameCount) & 7) != 5) return;
    if (rb(KillsLeft) != 0 || rb(Boss) != 0 || rb(kBossRec2) != 0) return;
    wb(BossPhase, 255);
    wb(BossHits, 7);
    bossClear();
    return;
  }
  const std::uint8_t s = X(0);
  if (s == 0) {
    if (X(14) != 0) {
      setX(14, static_cast<std::uint8_t>(X(14) - 1));
    } else {
      bossSpawn();
    }
    return;
  }
  if (s == kFlying) {
    bossAlive();
    return;
  }
  const std::uint8_t hits = rb(BossHits);
  if (hits == 0) {
    if (s == 239) {
      bossKilled();
    } else {
      bossExplode();
    }
    return;
  }
  // A hit with hits left: one hit fewer per frame, however many shots hit.
  wb(BossHits, static_cast<std::uint8_t>(hits - 1));
  setX(0, kFlying);
  soundBurst();
  bossAlive();
}

// Parks the boss off screen with an entry delay of 95 frames.
void Game::bossClear() {
  setX(0, 0);
  setY(0, 0);
  setY(0x31, 0);
  setY(2, 0);
  setY(0x33, 0);
  setX(14, 95);
}

void Game::bossSpawn() {
  if (rb(BossStatus) != 0) return;
  const std::uint8_t h = rb(PlayerHeading);
  const std::uint8_t side = static_cast<std::uint8_t>((rb(FrameCount) & 8) != 0 ? h + 16 : h - 16);
  const std::uint8_t k = static_cast<std::uint8_t>((side >> 2) & 0xFE);
  setY(0x31, rb(static_cast<std::uint16_t>(rom::EntryPoints.at + k)));
  setY(0, rb(static_cast<std::uint16_t>(rom::EntryPoints.at + 1 + k)));
  const std::uint8_t heading = static_cast<std::uint8_t>((h - 64) & 0x80);
  setX(2, heading);
  const std::uint8_t era = rb(Era);
  const Vel v = vec(kBossVel[era <= 4 ? era : 4], heading);
  setX(12, static_cast<std::uint8_t>(v.y >> 8));
  setX(13, static_cast<std::uint8_t>(v.y));
  wb(kBossRec2 + 12, static_cast<std::uint8_t>(v.x >> 8));
  wb(kBossRec2 + 13, static_cast<std::uint8_t>(v.x));
  // A boss re-entering after leaving the screen has at least five hits.
  if (rb(BossHits) < 6) wb(BossHits, 5);
  setX(0, kFlying);
  sndPushGame(static_cast<std::uint8_t>(era + 12));
}

void Game::bossAlive() {
  const std::uint16_t vy = static_cast<std::uint16_t>((X(12) << 8) | X(13));
  const std::uint16_t vx = static_cast<std::uint16_t>((rb(kBossRec2 + 12) << 8) | rb(kBossRec2 + 13));
  setPosY(static_cast<std::uint16_t>(posY() + vy + rw(ScrollY)));
  setPosX(static_cast<std::uint16_t>(posX() + vx + rw(ScrollX)));
  setY(0x33, static_cast<std::uint8_t>(Y(0x31) + 16));
  setY(2, Y(0));
  if (bossGone()) {
    bossClear();  // it re-enters elsewhere after the delay
    return;
  }
  bossPicture();
  bossShoot();
}

// Off screen: the leading edge past the top or bottom band for the heading,
// or X outside 2..253. Also used for the bomber.
bool Game::bossGone() const {
  const std::uint8_t y = Y(0x31);
  const std::uint8_t x = Y(0);
  const bool up = (static_cast<std::uint8_t>(X(2) + 64) & 0x80) != 0;
  const std::uint8_t edge = static_cast<std::uint8_t>(y + (up ? 16 : 19));
  return edge < 3 || x < 2 || x > 253;
}

// Eras 0-3: two codes by era, damage level and a two-frame animation,
// swapped and flipped by heading. Era 4 flickers instead.
void Game::bossPicture() {
  const std::uint8_t era = rb(Era);
  if (era == 4) {
    bossEngine();
    return;
  }
  const std::uint8_t level = static_cast<std::uint8_t>(3 - ((rb(BossHits) >> 1) & 3));
  const std::uint16_t at =
      static_cast<std::uint16_t>(rom::BossCodes.at + 16 * era + 4 * level + (rb(FrameCount) & 2));
  const std::uint8_t d = rb(at);
  const std::uint8_t e = rb(static_cast<std::uint16_t>(at + 1));
  const std::uint8_t f = rb(static_cast<std::uint16_t>(rom::BossAttrs.at + era));
  if ((static_cast<std::uint8_t>(X(2) - 64) & 0x80) != 0) {
    setY(1, e);
    setY(3, d);
    setY(0x30, f);
    setY(0x32, f);
  } else {
    setY(1, d);
    setY(3, e);
    setY(0x30, static_cast<std::uint8_t>(f - 128));
    setY(0x32, static_cast<std::uint8_t>(f - 128));
  }
}

// Era 4: once damaged, the flicker counter +6 runs up to hits left + 2,
// jumps to 128 and shows attribute 81 at 129-131, restarting at 0 after
// 131; fewer hits left mean more frequent flashes.
void Game::bossEngine() {
  std::uint8_t attr = 112;
  const std::uint8_t hits = rb(BossHits);
  if (hits != 7) {
    const std::uint8_t c = static_cast<std::uint8_t>(X(6) + 1);
    setX(6, c);
    if (c < 128) {
      if (c > static_cast<std::uint8_t>(hits + 2)) setX(6, 128);
    } else {
      attr = 81;
      if (c == 131) setX(6, 0);
    }
  }
  setY(0x30, attr);
  setY(0x32, attr);
  if ((rb(FrameCount) & 4) != 0) {
    setY(1, 213);
    setY(3, 212);
  } else {
    setY(1, 215);
    setY(3, 214);
  }
}

// One bullet per frame from the first usable sprite outside the near box,
// into bullet record 3 or 4, aimed 24 steps to alternating sides of the
// far lead point.
void Game::bossShoot() {
  if (X(0) != kFlying || rb(BulletCooldown) != 0) return;
  const std::uint8_t e = rb(NearBox);
  const std::uint16_t saveX = ix;
  const std::uint16_t saveY = iy;
  for (std::uint8_t j = 0; j < 2; ++j) {
    const std::uint16_t spr = static_cast<std::uint16_t>(saveY + 2 * j);
    const std::uint8_t x = rb(spr);
    const std::uint8_t y = rb(static_cast<std::uint16_t>(spr + 0x31));
    if (x < 32 || x > 247 || y < 16 || y > 239) continue;
    iy = spr;
    if (inNearBox(e)) {
      iy = saveY;
      continue;
    }
    std::uint16_t rec = 0;
    std::uint16_t bspr = 0;
    for (std::uint8_t k = 3; k <= 4; ++k) {
      const std::uint16_t r = static_cast<std::uint16_t>(Objects + 16 * k);
      if (rb(r) == 0) {
        rec = r;
        bspr = static_cast<std::uint16_t>(SpriteA + 2 * k);
        break;
      }
    }
    if (rec == 0) {
      iy = saveY;
      return;
    }
    ww(NewShotRec, rec);
    ww(NewShotSprite, bspr);
    sndPushGame(rb(rom::SndBullet.at));
    std::uint8_t g = aimLookup(AimFarX);
    const std::uint8_t n = rb(BossShots);
    g = static_cast<std::uint8_t>(g + ((n & 1) == 0 ? 24 : 232));
    wb(BossShots, static_cast<std::uint8_t>(n + 1));
    const Vel v = vec(rb(Era) >= 2 ? rom::Vel5C00.at : rom::Vel59D7.at, g);
    ix = rec;
    iy = bspr;
    setY(0x31, y);
    setY(0, x);
    setX(2, g);
    ww(static_cast<std::uint16_t>(rec + 10), static_cast<std::uint16_t>(v.y << 1));
    ww(static_cast<std::uint16_t>(rec + 12), static_cast<std::uint16_t>(v.x << 1));
    setY(1, 77);
    setY(0x30, 98);
    setX(0, kFlying);
    wb(BulletCooldown, rb(BulletReload));
    ix = saveX;
    iy = saveY;
    return;
  }
  ix = saveX;
  iy = saveY;
}

// The frame after the destroying hit: every other record in flight gets a
// count of its own (20 + 10 per record) and a score, waiting planes are
// dropped, and the boss shows its explosion from 228.
void Game::bossKilled() {
  wb(BomberHits, 0);
  sndBurst7();
  explosionSounds();
  for (std::uint8_t i = 0; i < 15; ++i) {
    const std::uint16_t r = static_cast<std::uint16_t>(Bullets + 16 * i);
    const std::uint8_t s = rb(r);
    if (s == 254) {
      wb(r, 0);
    } else if (s == kFlying) {
      wb(r, static_cast<std::uint8_t>(20 + 10 * i));
      enq(4, 2);
    }
  }
  wb(BossStatus, 254);
  setX(0, 228);
  setY(0x30, 61);
  setY(0x32, 61);
}

void Game::bossExplode() {
  applyScroll();
  const std::uint8_t y = Y(0x31);
  const std::uint8_t x = Y(0);
  if (y >= 237 && y <= 239) {
    setY(1, kHidden);
    setY(3, kHidden);
  } else {
    setY(0x33, static_cast<std::uint8_t>(y + 16));
    if (x >= 32 && x <= 247) {
      setY(2, x);
    } else {
      setY(1, kHidden);
      setY(3, kHidden);
    }
  }
  const std::uint8_t s = X(0);
  if (s == 180) {
    // The score picture, shown from 179 down to 91.
    setX(0, 179);
    setY(1, 254);
    setY(3, 253);
    setY(0x30, 108);
    setY(0x32, 108);
    if (rb(Objects) == kFlying) sndPushGame(rb(rom::SndBossScore.at));
    enq(4, 13);
    emit(EventBoss, 0, scoreValue(13));
    return;
  }
  if (s > 180) {
    const std::uint8_t c =
        rb(static_cast<std::uint16_t>(rom::BossBurst.at + (((s + 4) >> 3) & 7)));
    setY(3, c);
    setY(1, static_cast<std::uint8_t>(c + 1));
  }
  const std::uint8_t n = static_cast<std::uint8_t>(s - 1);
  setX(0, n);
  if (n == 90) {
    setY(1, kHidden);
    setY(3, kHidden);
  }
  if (n == 0) wb(BossStatus, 255);
}

// The seven-command sequence for a boss destroyed (also the stage end and
// the high-score entry): six fixed commands, then one by era.
void Game::sndBurst7() {
  for (const rom::Table& t : rom::BurstCommands) sndPush(rb(t.at));
  sndPush(static_cast<std::uint8_t>(rb(Era) + 0x8C));
}

void Game::explosionSounds() {
  sndPushGame(rb(rom::SndExplode1.at));  // sound numbers of the big explosion
  sndPushGame(rb(rom::SndExplode2.at));
  sndPushGame(rb(rom::SndExplode3.at));
  sndPushLoud(rb(rom::SndBack1.at));
  sndPushLoud(rb(rom::SndBack2.at));
}

}  // namespace vantor::game
