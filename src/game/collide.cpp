// Collisions: the player's shots against their targets on odd frames, the
// player against everything that can touch it on even frames, and the kill
// chain that scores every enemy destroyed.
#include "game/game.h"

namespace vantor::game {

using namespace cell;

namespace {
constexpr std::uint8_t kHit = 240;
constexpr std::uint8_t kFlying = 255;
constexpr std::uint16_t kPlayerX = SpriteA;      // player's sprite X
constexpr std::uint16_t kPlayerY = SpriteB + 1;  // player's sprite Y
constexpr std::uint16_t kBossSprite = SpriteA + 2 * 10;
constexpr std::uint16_t kBomber = Weapons;       // record 12: era-1 bomber
constexpr std::uint16_t kBomberSprite = SpriteA + 2 * 12;
constexpr std::uint8_t kShotCount = 6;
}  // namespace

void Game::collisions() {
  const std::uint8_t era = rb(Era);
  const bool odd = (rb(FrameCount) & 1) != 0;
  switch (era) {
    case 0:
    case 2:
    case 3:
      odd ? collideOdd() : collideEven();
      break;
    case 1:
      odd ? collideOdd() : collideStage1();
      break;
    case 4:
      odd ? collideOddStage4() : collideEven();
      break;
    default:
      break;
  }
}

// Shots against the planes (records 5-11, or 5-9 beside the boss).
void Game::collideOdd() {
  const bool boss = rb(BossPhase) != 0;
  bulletsVsRecords(Planes, SpriteA + 2 * 5, boss ? 5 : 7, 7, 15);
  if (boss) bulletsVsStageBoss();
}

// Era 4: the bullets (records 1-4) can be shot down as well.
void Game::collideOddStage4() {
  const bool boss = rb(BossPhase) != 0;
  bulletsVsRecords(Bullets, SpriteA + 2, boss ? 9 : 11, 7, 15);
  if (boss) bulletsVsStageBoss();
}

void Game::bulletsVsStageBoss() {
  const std::uint8_t era = rb(Era);
  if (era >= 1 && era <= 3) {
    bulletsVsBoss(Boss, kBossSprite, 6, 13);
  } else {
    bulletsVsBoss(Boss, kBossSprite, 8, 17);
  }
}

// Shared by both even-frame passes: the player against the planes, and
// against the boss while it is present; leaves the cursor at record 12.
static void planesAndBoss(Game& g) {
  if (g.rb(BossPhase) != 0) {
    g.playerVs(5, 7, 15, 1);
    g.playerVsBoss();
    g.atRecord(12);
  } else {
    g.playerVs(7, 7, 15, 1);
  }
}

void Game::collideEven() {
  bulletsVsRecords(Weapons, SpriteA + 2 * 12, 3, 7, 15);
  atRecord(1);
  playerVs(4, 5, 11, 2);  // bullets
  planesAndBoss(*this);
  playerVs(3, 6, 13, 0);  // dropped objects, missiles, mines
  playerVs(1, 8, 17, 3);  // the rescue object
}

void Game::collideStage1() {
  bulletsVsBoss(kBomber, kBomberSprite, 6, 13);
  atRecord(1);
  playerVs(4, 5, 11, 2);
  planesAndBoss(*this);
  playerVsBoss1();
  atRecord(14);
  playerVs(1, 5, 11, 2);  // the bomber's bullet
  atRecord(15);
  playerVs(1, 8, 17, 3);
}

// The player against `count` records from the cursor. Kind 0 and 1 hits
// destroy both and score; kind 2 (bullets) destroys both without a score;
// kind 3 (the rescue object) only marks the record. Testing goes on after
// a hit. The cursor ends past the tested records, the record address
// stepping within its 256-byte page.
void Game::playerVs(std::uint8_t count, std::uint8_t margin, std::uint8_t width,
                    std::uint8_t kind) {
  const bool flying = rb(Objects) == kFlying;
  for (std::uint8_t i = 0; i < count; ++i) {
    if (flying && X(0) == kFlying) {
      const std::uint8_t px = rb(kPlayerX);
      const std::uint8_t py = rb(kPlayerY);
      const bool xHit = box(px, Y(0), margin, width);
      const bool yHit = kind == 1 ? static_cast<std::uint8_t>(py - Y(0x31) + 8) < 17
                                  : box(py, Y(0x31), margin, width);
      if (xHit && yHit) {
        setX(0, kHit);
        if (kind != 3) wb(Objects, kHit);
        if (kind <= 1) bonusSound();
      }
    }
    ix = static_cast<std::uint16_t>((ix & 0xFF00) | ((ix + 16) & 0x00FF));
    iy = static_cast<std::uint16_t>(iy + 2);
  }
}

// The six shots against `count` records. A record can be hit only while its
// sprite is inside X 17..247, Y 1..239. A shot's state is read once, so one
// shot can destroy several overlapping targets.
void Game::bulletsVsRecords(std::uint16_t rec, std::uint16_t sprite, std::uint8_t count,
                            std::uint8_t margin, std::uint8_t width) {
  for (std::uint8_t s = 0; s < kShotCount; ++s) {
    const std::uint16_t shot = static_cast<std::uint16_t>(Shots + 16 * s);
    if (rb(shot) != kFlying) continue;
    const std::uint8_t sy = rb(static_cast<std::uint16_t>(shot + 4));
    const std::uint8_t sx = rb(static_cast<std::uint16_t>(shot + 6));
    for (std::uint8_t i = 0; i < count; ++i) {
      const std::uint16_t r = static_cast<std::uint16_t>(rec + 16 * i);
      const std::uint16_t sp = static_cast<std::uint16_t>(sprite + 2 * i);
      if (rb(r) != kFlying) continue;
      const std::uint8_t x = rb(sp);
      const std::uint8_t y = rb(static_cast<std::uint16_t>(sp + 0x31));
      if (x < 17 || x > 247 || y < 1 || y > 239) continue;
      if (!box(sx, x, margin, width) || !box(sy, y, margin, width)) continue;
      wb(shot, kHit);
      wb(r, kHit);
      emit(EventHit, 0, 0);
      bonusSound();
    }
  }
}

// The six shots against a two-sprite boss: its box reaches from 23 pixels
// on one side of its Y to 7 on the other. Every hitting shot scores; the
// boss's routine takes off one hit per frame.
void Game::bulletsVsBoss(std::uint16_t rec, std::uint16_t sprite, std::uint8_t margin,
                         std::uint8_t width) {
  if (rb(rec) != kFlying) return;
  for (std::uint8_t s = 0; s < kShotCount; ++s) {
    const std::uint16_t shot = static_cast<std::uint16_t>(Shots + 16 * s);
    if (rb(shot) != kFlying) continue;
    const std::uint8_t sy = rb(static_cast<std::uint16_t>(shot + 4));
    const std::uint8_t sx = rb(static_cast<std::uint16_t>(shot + 6));
    const std::uint8_t bx = rb(sprite);
    const std::uint8_t by = rb(static_cast<std::uint16_t>(sprite + 0x31));
    if (static_cast<std::uint8_t>(bx - sx + margin) >= width) continue;
    if (static_cast<std::uint8_t>(by - sy + 23) >= 31) continue;
    wb(rec, kHit);
    wb(shot, kHit);
    emit(EventHit, 0, 0);
    bonusSound();
  }
}

// Ramming the stage boss destroys it at once (hits left 0).
void Game::playerVsBoss() {
  if (rb(Objects) != kFlying || rb(Boss) != kFlying) return;
  const std::uint8_t px = rb(kPlayerX);
  const std::uint8_t py = rb(kPlayerY);
  const std::uint8_t bx = rb(kBossSprite);
  const std::uint8_t by = rb(kBossSprite + 0x31);
  if (static_cast<std::uint8_t>(by - py + 25) >= 35) return;
  const std::uint8_t era = rb(Era);
  if (era >= 1 && era <= 3) {
    if (static_cast<std::uint8_t>(bx - px + 6) > 12) return;
  } else if (static_cast<std::uint8_t>(bx - px + 8) > 16) {
    return;
  }
  wb(Objects, kHit);
  wb(Boss, kHit);
  wb(BossHits, 0);
  bonusSound();
}

// Ramming the bomber destroys it at once (hits left 0).
void Game::playerVsBoss1() {
  if (rb(Objects) != kFlying || rb(kBomber) != kFlying) return;
  const std::uint8_t px = rb(kPlayerX);
  const std::uint8_t py = rb(kPlayerY);
  const std::uint8_t bx = rb(kBomberSprite);
  const std::uint8_t by = rb(kBomberSprite + 0x31);
  if (static_cast<std::uint8_t>(bx - px + 6) > 12) return;
  if (static_cast<std::uint8_t>(by - py + 24) > 32) return;
  wb(Objects, kHit);
  wb(kBomber, kHit);
  wb(BomberHits, 0);
  bonusSound();
}

// Scores one kill: entry 1 for a kill outside a chain; inside the chain
// window the count grows and the entry cycles 1..8.
void Game::bonusSound() {
  if (rb(ChainWindow) != 0) {
    const std::uint8_t k = static_cast<std::uint8_t>(rb(ChainCount) + 1);
    wb(ChainCount, k);
    enq(4, static_cast<std::uint8_t>((k & 7) + 1));
    emit(EventKill, k + 1, 0);
  } else {
    enq(4, 1);
    emit(EventKill, 1, 0);
  }
  wb(ChainWindow, 30);
}

void Game::hitTicker() {
  const std::uint8_t w = rb(ChainWindow);
  if (w != 0) {
    wb(ChainWindow, static_cast<std::uint8_t>(w - 1));
  } else {
    wb(ChainCount, 0);
  }
}

}  // namespace vantor::game
