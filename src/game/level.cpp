// Turn set-up in the play state: the era colour and its wipe, restoring
// the current player's record, the turn texts, the stage initialisation of
// work RAM (objects, clouds, difficulty parameters) and the two waits
// before normal play.
#include "game/game.h"
#include "game/rommap.h"
#include "game/playerrec.h"

namespace vantor::game {

using namespace cell;

namespace {
constexpr std::uint8_t kBlank = 241;
constexpr std::uint16_t kProgressBottom = 0xA79F;  // column 31, line 28
constexpr std::uint16_t kVideo = 0xA400;

// Sprite entry k: X and code in bank A, attribute and Y in bank B.
constexpr std::uint16_t sprX(std::uint16_t k) { return static_cast<std::uint16_t>(SpriteA + 2 * k); }
constexpr std::uint16_t sprCode(std::uint16_t k) { return static_cast<std::uint16_t>(SpriteA + 2 * k + 1); }
constexpr std::uint16_t sprAttr(std::uint16_t k) { return static_cast<std::uint16_t>(SpriteB + 2 * k); }
constexpr std::uint16_t sprY(std::uint16_t k) { return static_cast<std::uint16_t>(SpriteB + 2 * k + 1); }

// The countdown convention: decrement first, act on the step from 1 to 0.
bool countDown(Game& g, std::uint16_t cell) {
  const std::uint8_t t = static_cast<std::uint8_t>(g.rb(cell) - 1);
  g.wb(cell, t);
  return t == 0;
}
}  // namespace

// Era colour of the turn: the era's tile and colour from ROM 0x0F8D go
// into the current player's saved record and into 0xAD0B/0xAD0C. A turn in
// the colour already on screen skips the wipe (play5bd7).
void Game::play335e() {
  const bool p2 = rb(CurPlayer) != 0;
  const std::uint8_t era = rb(p2 ? saved2(Era) : saved1(Era));
  const std::uint8_t tile = rb(static_cast<std::uint16_t>(rom::EraLooks.at + 2 * era));
  const std::uint8_t colour = rb(static_cast<std::uint16_t>(rom::EraLooks.at + 1 + 2 * era));
  wb(p2 ? saved2(EraTile) : saved1(EraTile), tile);
  wb(p2 ? saved2(EraColour) : saved1(EraColour), colour);
  const std::uint8_t old = rb(EraColour);
  wb(EraTile, tile);
  wb(EraColour, colour);
  wipeInit();
  nextSub();
  if (colour == old) nextSub();
}

// The era wipe, one ray per frame.
void Game::play5bd7() {
  run07d2();
  if (wipeStep()) nextSub();
}

// Clears the progress column: column 31, lines 28 up to 15, colour 22.
void Game::run07d2() {
  for (std::uint16_t k = 0; k < 14; ++k) {
    setTile(static_cast<std::uint16_t>(kProgressBottom - 32 * k), kBlank, 22);
  }
}

// Restores the current player's saved record into 0xAD00-0xAD0F and, in a
// game, redraws the stage icons and reserve lives.
void Game::run4c75() {
  run07d2();
  const std::uint16_t from = rb(CurPlayer) != 0 ? Player2Saved : Player1Saved;
  for (std::uint16_t i = 0; i < 16; ++i) {
    wb(static_cast<std::uint16_t>(Player + i), rb(static_cast<std::uint16_t>(from + i)));
  }
  if (rb(GameActive) != 0) {
    enq(6, rb(StageNo));
    enq(5, static_cast<std::uint8_t>(rb(Player) - 1));
  }
  nextSub();
}

// Turn texts: in a game the player's text (ROM word 0x125B: high byte the
// command kind, low byte the text for player 1, the next one for player 2)
// and the stage number on a new stage; otherwise text 2 in the era colour.
void Game::play0774() {
  if (rb(GameActive) != 0) {
    const std::uint16_t w = rw(rom::TurnText.at);
    const std::uint8_t text = static_cast<std::uint8_t>((w & 0xFF) + (rb(CurPlayer) != 0 ? 1 : 0));
    enq(static_cast<std::uint8_t>(w >> 8), text);
    if (rb(NewStage) != 0) {
      enq(7, 0);
    } else {
      enq(2, 2);
    }
  } else {
    enq(2, 2);
  }
  drawProgress();
  levelInit();
  nextSub();
}

void Game::levelInit() {
  // Scroll vector, play clock, boss phase and rescues of the turn.
  ww(ScrollY, 0);
  ww(ScrollX, 0);
  wb(ClockSeconds, 0);
  wb(ClockMinutes, 0);
  wb(BossPhase, 0);
  wb(RescueCount, 0);
  wb(ClockFrames, 0);
  // Difficulty clock and the level this stage starts at.
  wb(DiffCountdown, rb(DiffPeriod));
  wb(Level, rb(NextLevel));
  wb(ShotBurst, 0);
  wb(BossStatus, 0);
  // The player's plane, alive at the centre heading 128.
  wb(PlayerHeading, 128);
  wb(PlayerRec1, 0);
  wb(Objects, 0xFF);
  wb(sprY(0), 120);
  wb(sprX(0), 132);
  playerSprite();
  clearBullets();
  ix = Weapons;  // record 12, sprite 12
  iy = sprX(12);
  bossReset();
  ix = 0xA8E0;  // record 14, sprite 14
  iy = sprX(14);
  killObj();
  wb(0xA8EE, rb(WeaponReload));  // record 14 +14: the second-weapon reload
  ix = Rescue;  // record 15, sprite 15
  iy = sprX(15);
  resetTimerObj();
  // Records 15-21 with sprites 15-21.
  for (int k = 0; k < 7; ++k) {
    clearObj();
    ix = static_cast<std::uint16_t>(ix + 16);
    iy = static_cast<std::uint16_t>(iy + 2);
  }
  initSlots();
  ix = Objects;
  iy = sprX(12);
  for (std::uint16_t k = 12; k < 16; ++k) {
    wb(sprX(k), 0);
    wb(sprY(k), 0);
  }
  stageSetup();
  stageParams();
}

// The six player shot records: state and +4 cleared.
void Game::clearBullets() {
  for (std::uint16_t i = 0; i < 6; ++i) {
    const std::uint16_t r = static_cast<std::uint16_t>(Shots + 16 * i);
    wb(r, 0);
    wb(static_cast<std::uint16_t>(r + 4), 0);
  }
}

// The second weapon / bomber pair at ix (records 12-13, sprites 12-13):
// both states and both sprites cleared, the bomber delay set to 128.
void Game::bossReset() {
  setX(0, 0);
  setX(16, 0);
  setY(0, 0);
  setY(49, 0);           // sprite 12 Y (bank B)
  wb(sprY(13), 0);
  wb(sprX(13), 0);
  setX(14, 128);         // bomber delay before its first crossing
}

// A record whose +14 is a delay before it appears (240 frames).
void Game::resetTimerObj() {
  setX(0, 0);
  setY(0, 0);
  setY(49, 0);
  setX(14, 240);
}

// Records 1-23: free, with their slot number 1-23 in +15.
void Game::initSlots() {
  for (std::uint16_t i = 0; i < 23; ++i) {
    const std::uint16_t r = static_cast<std::uint16_t>(Bullets + 16 * i);
    wb(r, 0);
    wb(static_cast<std::uint16_t>(r + 15), static_cast<std::uint8_t>(i + 1));
  }
}

// The 10-byte difficulty record for era and level, through the pointer
// table at ROM 0x1B04 (index era x 16 + level, 8 bits).
void Game::stageParams() {
  const std::uint8_t idx = static_cast<std::uint8_t>(rb(Era) * 16 + rb(Level));
  const std::uint16_t p = rw(static_cast<std::uint16_t>(rom::DiffPointers.at + 2 * idx));
  auto at = [&](std::uint16_t i) { return rb(static_cast<std::uint16_t>(p + i)); };
  wb(BulletSlots, at(0));
  wb(FireWindow, at(1));
  wb(NearBox, at(2));
  wb(BulletCooldown, at(3));
  wb(BulletReload, at(3));
  wb(PlaneCount, at(4));
  wb(PathThreshold, at(5));
  wb(WeaponSlots, at(6));
  wb(WeaponNearBox, at(7));
  wb(DropWindow, at(8));
  wb(WeaponCooldown, at(9));
  wb(WeaponReload, at(9));
}

// Clouds of the era: codes from ROM 0x3176 + 8 x era; eras 0-3 place four
// clouds of two stacked sprites (ROM 0x316E), era 4 eight single sprites
// (ROM 0x315E). Positions are Y, then X.
void Game::stageSetup() {
  const std::uint8_t era = rb(Era);
  for (std::uint16_t i = 0; i < 8; ++i) {
    wb(sprCode(16 + i), rb(static_cast<std::uint16_t>(rom::CloudCodes.at + 8 * era + i)));
    wb(sprAttr(16 + i), era == 4 ? 40 : 204);
  }
  if (era != 4) {
    for (std::uint16_t i = 0; i < 4; ++i) {
      const std::uint8_t y = rb(static_cast<std::uint16_t>(rom::CloudPoints.at + 2 * i));
      const std::uint8_t x = rb(static_cast<std::uint16_t>(rom::CloudPoints.at + 1 + 2 * i));
      wb(sprY(16 + 2 * i), y);
      wb(sprX(16 + 2 * i), x);
      wb(sprY(17 + 2 * i), static_cast<std::uint8_t>(y + 16));
      wb(sprX(17 + 2 * i), x);
    }
  } else {
    ix = Clouds;
    iy = sprX(16);
    for (std::uint16_t i = 0; i < 8; ++i) {
      wb(sprY(16 + i), rb(static_cast<std::uint16_t>(rom::NightPoints.at + 2 * i)));
      wb(sprX(16 + i), rb(static_cast<std::uint16_t>(rom::NightPoints.at + 1 + 2 * i)));
    }
  }
  updateClouds();
}

// The progress column (column 31 from line 28 upward): (N >> 2) AND 0x1F
// units drawn alternately with tiles A and B, then the top tile for
// N AND 7, then a blank. A cell that would lie above video line 0 (below
// 0xA400) is not drawn, nor is any later one.
void Game::drawProgress() {
  const std::uint8_t era = rb(Era);
  const std::uint8_t n = rb(KillsLeft);
  const std::uint16_t tiles = static_cast<std::uint16_t>(rom::ProgressTiles.at + 10 * era);  // progress tiles
  const std::uint8_t a = rb(tiles);
  const std::uint8_t b = rb(static_cast<std::uint16_t>(tiles + 1));
  const std::uint8_t top = rb(static_cast<std::uint16_t>(tiles + 2 + (n & 7)));
  const std::uint8_t units = (n >> 2) & 0x1F;
  std::uint16_t v = kProgressBottom;
  auto put = [&](std::uint8_t code) {
    if (v < kVideo) return false;
    wb(v, code);
    v = static_cast<std::uint16_t>(v - 32);
    return true;
  };
  for (std::uint8_t u = 0; u < units; ++u) {
    if (!put((u & 1) ? b : a)) return;
  }
  if (!put(top)) return;
  put(kBlank);
}

// Turn start wait: 150 counts on odd frames. While a new stage starts the
// era name (text 26 + era) cycles through three colours.
void Game::play16af() {
  playerUpdate();
  updateClouds();
  if ((rb(FrameCount) & 1) && countDown(*this, Timer)) {
    enq(3, 9);
    enq(3, 14);
    enq(3, 26);
    wb(NewStage, 0);
    wb(Timer, 42);
    nextSub();
    return;
  }
  if (rb(NewStage) == 0) return;
  const std::uint8_t name = static_cast<std::uint8_t>(26 + rb(Era));
  switch (rb(FrameCount) & 0x0F) {
    case 0: enq(2, name); break;
    case 5: enq(10, name); break;
    case 10: enq(11, name); break;
    default: break;
  }
}

// The last wait before play: the player may already fire (42 frames).
void Game::play5694() {
  playerUpdate();
  updateClouds();
  playerFire();
  if (countDown(*this, Timer)) nextSub();
}

}  // namespace vantor::game
