// The player's plane (record 0, sprite entry 0): turning toward the
// joystick or the demonstration script, the scroll vector it gives the
// world, its explosion pictures, the fire button's bursts and the six
// shots, which are drawn as character tiles through the fix-up list.
#include "game/game.h"
#include "game/rommap.h"

namespace vantor::game {

using namespace cell;

namespace {
constexpr std::uint16_t kPlayerSprite = SpriteA;    // sprite entry 0
constexpr std::uint16_t kPlayerCode = SpriteA + 1;  // its sprite code
constexpr std::uint16_t kPlayerAttr = SpriteB;      // its attribute
constexpr std::uint16_t kPicVideo = 0xA5AF;         // video address of its top left tile
constexpr std::uint16_t kVideoFirst = 0xA400;       // video RAM, tile codes
constexpr std::uint16_t kVideoLast = 0xA7FF;        // its last byte
constexpr std::uint16_t kColourRAM = 0xA000;        // colour RAM: cell attributes
// The explosion pictures (30 bytes each) and the states that draw them.
struct PictureStep {
  std::uint8_t state;
  std::uint16_t picture;
};
constexpr PictureStep kPictureSteps[] = {{179, rom::Picture0.at}, {171, rom::Picture1.at},
                                         {163, rom::Picture2.at}, {155, rom::Picture3.at},
                                         {147, rom::Picture3.at}, {139, rom::Picture2.at},
                                         {131, rom::Picture4.at}};
constexpr std::uint8_t kShots = 6;
constexpr std::uint8_t kFireBit = 0x10;
constexpr std::uint8_t kShotFlying = 255;
constexpr std::uint8_t kFireDelay = 6;
constexpr std::uint8_t kBurst = 3;
constexpr unsigned kMaxSkippedScriptBytes = 256;  // bound on zero-length demo script bytes

// Direction of the plane's sprite: 32 steps, rounded.
std::uint8_t dir32(std::uint8_t h) { return static_cast<std::uint8_t>(((h + 4) & 0xFF) >> 3); }
}  // namespace

// The current player's controls: player 2's copy while the screen is
// turned for a cocktail cabinet.
std::uint8_t Game::playerInput() const { return rb(Orientation) != 0 ? rb(In1Inv) : rb(In2Inv); }

void Game::playerUpdate() {
  ix = Objects;
  iy = kPlayerSprite;
  const std::uint8_t state = rb(Objects);
  if (state == 0) return;
  if (state != 255) {
    playerExplode();
    return;
  }
  if (rb(GameActive) == 0) {
    demoSteer();
    return;
  }
  const std::uint8_t stick = playerInput() & 0x0F;
  if (stick != 0) {
    const std::uint8_t target = rb(static_cast<std::uint16_t>(rom::StickHeadings.at + stick));
    std::uint8_t h = rb(PlayerHeading);
    if (target != h) {
      const std::uint8_t step = (rb(Era) & 0x0F) > 2 ? 4 : 3;
      const std::uint8_t diff = static_cast<std::uint8_t>(h - target);
      if (static_cast<std::uint8_t>(diff + 1) < 3) {
        h = target;  // within one heading step: snap
      } else if (static_cast<std::int8_t>(diff) < 0) {
        h = static_cast<std::uint8_t>(h + step);
      } else {
        h = static_cast<std::uint8_t>(h - step);
      }
      wb(PlayerHeading, h);
    }
  }
  playerMove();
}

// The world moves against the plane's velocity: the scroll vector is
// minus the speed table entry for the heading.
void Game::playerMove() {
  const std::uint8_t era = rb(Era);
  const std::uint16_t table = era == 0   ? rom::Vel5E00.at   // era 0 speed table
                              : era <= 2 ? rom::Vel2E3E.at   // eras 1-2 speed table
                                         : rom::Vel08FA.at;  // eras 3-4 speed table
  const Vel v = vec(table, rb(PlayerHeading));
  ww(ScrollY, static_cast<std::uint16_t>(-v.y));
  ww(ScrollX, static_cast<std::uint16_t>(-v.x));
  playerSprite();
}

void Game::playerSprite() {
  const std::uint8_t i = dir32(rb(PlayerHeading));
  wb(kPlayerCode, rb(static_cast<std::uint16_t>(rom::PlaneCodes.at + i)));
  wb(kPlayerAttr, rb(static_cast<std::uint16_t>(rom::PlaneAttrs.at + i)));
}

// The demonstration script: each byte steers for (low six bits) - 1
// frames, its top two bits giving no turn, left or right. Bytes of
// duration 0 are skipped at once; a run of more than 256 of them can only
// be damaged data, and the walk then stops there.
void Game::demoSteer() {
  std::uint8_t a = rb(DemoCount);
  for (unsigned n = 0; (a & 0x3F) <= 1 && n < kMaxSkippedScriptBytes; ++n) {
    const std::uint16_t p = static_cast<std::uint16_t>(rw(DemoPtr) + 1);
    ww(DemoPtr, p);
    wb(DemoCount, static_cast<std::uint8_t>(rb(p) + 1));
    a = rb(DemoCount);
  }
  wb(DemoCount, static_cast<std::uint8_t>(a - 1));
  const std::uint8_t turn = a >> 6;
  if (turn == 1) {
    wb(PlayerHeading, static_cast<std::uint8_t>(rb(PlayerHeading) - 3));
  } else if (turn >= 2) {
    wb(PlayerHeading, static_cast<std::uint8_t>(rb(PlayerHeading) + 3));
  }
  playerMove();
}

void Game::playerExplode() {
  std::uint8_t state = rb(Objects);
  if (state > 179) {  // just hit (240): start the explosion
    state = 180;
    wb(Objects, state);
    wb(kPlayerCode, 255);
    if (rb(Era) > 1) sndPushGame(rb(rom::SndAlarm.at));  // explosion sounds of the player's plane
    explosionSounds();
  }
  state = static_cast<std::uint8_t>(state - 1);
  wb(Objects, state);
  for (const PictureStep& step : kPictureSteps) {
    if (step.state == state) drawExplosion(step.picture);
  }
}

// Writes the picture's tiles straight into video RAM around the plane,
// row by row, colouring each 0xC1 + era. Tiles that the ROM's row and
// column counts would put outside video RAM are skipped; both counts are
// bytes, so the walk is at most 255 x 255 tiles.
void Game::drawExplosion(std::uint16_t picture) {
  const std::uint8_t rows = rb(rom::PictureRows.at);
  const std::uint8_t cols = rb(rom::PictureCols.at);
  const std::uint8_t colour = static_cast<std::uint8_t>(rb(Era) - 0x3F);
  std::uint16_t v = kPicVideo;
  std::uint16_t src = picture;
  for (std::uint8_t r = 0; r < rows; ++r) {
    for (std::uint8_t c = 0; c < cols; ++c) {
      if (v >= kVideoFirst && v <= kVideoLast) {
        wb(v, rb(src));
        wb(static_cast<std::uint16_t>(v & ~0x0400), colour);
      }
      src = static_cast<std::uint16_t>(src + 1);
      v = static_cast<std::uint16_t>(v + 1);
    }
    v = static_cast<std::uint16_t>(v + 27);
  }
}

void Game::playerFire() {
  if (rb(Objects) == 255 && rb(BossStatus) == 0) {
    const std::uint8_t fire = (playerInput() & kFireBit) ? 1 : 0;
    const std::uint8_t old = rb(FireHistory);
    wb(FireHistory, static_cast<std::uint8_t>((old << 1) + fire));
    if (fire && (old & 1) == 0) wb(ShotBurst, kBurst);  // a new press
    // The demonstration fires whenever the delay allows.
    if ((rb(GameActive) == 0 || rb(ShotBurst) != 0) && rb(ShotDelay) == 0) spawnBullet();
  }
  moveBullets();
}

void Game::spawnBullet() {
  const std::uint16_t stride = rw(rom::ShotStride.at);
  std::uint16_t rec = Shots;
  bool found = false;
  for (std::uint8_t i = 0; i < kShots; ++i) {
    if (rb(rec) == 0) {
      found = true;
      break;
    }
    rec = static_cast<std::uint16_t>(rec + stride);
  }
  if (!found) return;
  sndPushLoud(rb(rom::SndShot.at));  // the shot sound
  emit(EventShot, 0, 0);
  // Four times the plane's velocity: three times over the ground once the
  // scroll is added.
  ww(static_cast<std::uint16_t>(rec + 10), static_cast<std::uint16_t>(-4 * rw(ScrollY)));
  ww(static_cast<std::uint16_t>(rec + 12), static_cast<std::uint16_t>(-4 * rw(ScrollX)));
  wb(rec, kShotFlying);
  wb(static_cast<std::uint16_t>(rec + 3), 0);
  wb(static_cast<std::uint16_t>(rec + 5), 0);
  const std::uint16_t start =
      rw(static_cast<std::uint16_t>(rom::ShotStarts.at + 2 * dir32(rb(PlayerHeading))));
  wb(static_cast<std::uint16_t>(rec + 4), static_cast<std::uint8_t>(start));
  wb(static_cast<std::uint16_t>(rec + 6), static_cast<std::uint8_t>(start >> 8));
  wb(ShotBurst, static_cast<std::uint8_t>(rb(ShotBurst) - 1));
  wb(ShotDelay, kFireDelay);
}

void Game::moveBullets() {
  if (rb(ShotDelay) != 0) wb(ShotDelay, static_cast<std::uint8_t>(rb(ShotDelay) - 1));
  const std::uint16_t saveX = ix;
  for (std::uint8_t i = 0; i < kShots; ++i) {
    ix = static_cast<std::uint16_t>(Shots + 16 * i);
    const std::uint8_t state = X(0);
    if (state != 0) bulletStep(state);
  }
  ix = saveX;
}

// One shot (record at ix): any state but flying (a hit is 240) frees it;
// otherwise it moves by its velocity plus the scroll and is freed at the
// screen's edges.
void Game::bulletStep(std::uint8_t state) {
  auto freeShot = [this] {
    setX(0, 0);
    setX(4, 0);
    setX(6, 0);
  };
  if (state != kShotFlying) {
    freeShot();
    return;
  }
  const std::uint16_t y = static_cast<std::uint16_t>(
      ((X(4) << 8) | X(3)) + rw(static_cast<std::uint16_t>(ix + 10)) + rw(ScrollY));
  if ((y >> 8) >= 240) {
    freeShot();
    return;
  }
  setX(4, static_cast<std::uint8_t>(y >> 8));
  setX(3, static_cast<std::uint8_t>(y));
  const std::uint16_t x = static_cast<std::uint16_t>(
      ((X(6) << 8) | X(5)) + rw(static_cast<std::uint16_t>(ix + 12)) + rw(ScrollX));
  const std::uint8_t xi = static_cast<std::uint8_t>(x >> 8);
  if (xi >= 248 || xi < 16) {
    freeShot();
    return;
  }
  setX(6, xi);
  setX(5, static_cast<std::uint8_t>(x));
  drawBulletTiles();
}

// A shot is a 2x2 block of tiles chosen by its position within the
// character cell; cells a + 1 and a + 33 run on into the next line when
// the shot is in column 31.
void Game::drawBulletTiles() {
  const std::uint8_t y = static_cast<std::uint8_t>(X(4) + 7);
  const std::uint8_t x = static_cast<std::uint8_t>(X(6) + 7);
  const std::uint16_t a = static_cast<std::uint16_t>(kColourRAM + 32 * (y >> 3) + (x >> 3));
  std::uint16_t p = static_cast<std::uint16_t>(rom::ShotPatterns.at + 64 * (y & 7) + 8 * (x & 7));
  const std::uint16_t cells[4] = {a, static_cast<std::uint16_t>(a + 1),
                                  static_cast<std::uint16_t>(a + 32),
                                  static_cast<std::uint16_t>(a + 33)};
  for (const std::uint16_t c : cells) {
    const std::uint8_t tile = rb(p);
    const std::uint8_t offset = rb(static_cast<std::uint16_t>(p + 1));
    p = static_cast<std::uint16_t>(p + 2);
    if (tile != 0) fixupAdd(c, tile, offset);
  }
}

}  // namespace vantor::game
