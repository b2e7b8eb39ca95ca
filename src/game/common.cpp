// Screen helpers shared by the boot, attract, ready and turn set-up
// routines: the column clear, the four title planes, the blinking text and
// the ray-drawing screen wipe. A video cell's colour cell is its address
// AND 0xFBFF; video RAM is 0xA400-0xA7FF, 32 lines of 32 cells.
#include "game/game.h"
#include "game/rommap.h"

namespace vantor::game {

using namespace cell;

namespace {
constexpr std::uint8_t kBlank = 241;   // the blank tile
constexpr std::uint8_t kPlain = 16;    // the plain colour
constexpr std::uint16_t kVideo = 0xA400;
constexpr std::uint16_t kVideoEnd = 0xA800;
// A ray whose stepped point never lands on the target cell gives up after
// this many stepped points (the first plot of the ray not counted).
constexpr unsigned kMaxRayPoints = 4096;

// One coordinate's step towards the target: bits 4-11 of the distance as
// the low byte, and 0xFF as the high byte when bit 12 (the sign of a
// distance of at most one screen) is set.
std::uint16_t wipeDelta(std::uint16_t target, std::uint16_t current) {
  const std::uint16_t d = static_cast<std::uint16_t>(target - current);
  const std::uint8_t lo = static_cast<std::uint8_t>(d >> 4);
  const std::uint8_t hi = (d & 0x1000) ? 0xFF : 0x00;
  return static_cast<std::uint16_t>(hi << 8 | lo);
}
}  // namespace

void Game::clearColumnInit(std::uint16_t addr, std::uint8_t count) {
  ww(ClearPos, addr);
  wb(ClearCount, count);
}

// Blanks one cell in each of the 32 lines, starting at the column top held
// in 0xA989. Cells (and colour cells) past the end of video RAM are skipped
// so a count running off the right edge cannot spill into work RAM.
bool Game::clearColumn() {
  const std::uint16_t p = rw(ClearPos);
  for (std::uint16_t i = 0; i < 32; ++i) {
    const std::uint16_t v = static_cast<std::uint16_t>(p + 32 * i);
    if (v < kVideo || v >= kVideoEnd) continue;
    setTile(v, kBlank, kPlain);
  }
  ww(ClearPos, static_cast<std::uint16_t>(p + 1));
  const std::uint8_t left = rb(ClearCount);
  wb(ClearCount, static_cast<std::uint8_t>(left - 1));
  return left == 1;
}

// Sprites 0-3: four planes in a column at X 216, Y 160 down to 112.
void Game::titlePlanes() {
  for (std::uint16_t i = 0; i < 4; ++i) {
    wb(static_cast<std::uint16_t>(SpriteA + 2 * i), 216);
    wb(static_cast<std::uint16_t>(SpriteA + 2 * i + 1), static_cast<std::uint8_t>(4 + i));
    wb(static_cast<std::uint16_t>(SpriteB + 2 * i), 0x6C);
    wb(static_cast<std::uint16_t>(SpriteB + 2 * i + 1), static_cast<std::uint8_t>(160 - 16 * i));
  }
}

// Text 0 on odd frame counts, text 31 on even ones.
void Game::blinkText() { enq(1, (rb(FrameCount) & 1) ? 0 : 31); }

void Game::wipeInit() {
  wb(WipeRays, 0);
  ww(WipeX, rw(rom::WipeStartX.at));  // wipe start point X (8.8)
  ww(WipeY, rw(rom::WipeStartY.at));  // wipe start point Y (8.8)
}

// The X integer part picks the video line, the Y integer part the cell in
// the line; the era tile and colour of 0xAD0B/0xAD0C are written there.
std::uint16_t Game::wipePlot() {
  const std::uint8_t a = rb(WipeX + 1) & 0x1F;
  const std::uint8_t b = rb(WipeY + 1);
  const std::uint16_t v = static_cast<std::uint16_t>(
      kVideo + 256 * (a >> 3) + static_cast<std::uint8_t>(b + 32 * a));
  setTile(v, rb(EraTile), rb(EraColour));
  return v;
}

// Draws one whole ray from the current point to the target cell, then
// loads the next ray's start point from the table at 0x0292.
bool Game::wipeStep() {
  wipePlot();
  ww(WipeStepX, wipeDelta(rw(rom::WipeTargetX.at), rw(WipeX)));  // target X (8.8)
  ww(WipeStepY, wipeDelta(rw(rom::WipeTargetY.at), rw(WipeY)));  // target Y (8.8)
  const std::uint16_t target = rw(rom::WipeTarget.at);          // video address of the target cell
  for (unsigned k = 0; k < kMaxRayPoints; ++k) {
    ww(WipeX, static_cast<std::uint16_t>(rw(WipeX) + rw(WipeStepX)));
    ww(WipeY, static_cast<std::uint16_t>(rw(WipeY) + rw(WipeStepY)));
    if (wipePlot() == target) break;
  }
  const std::uint8_t n = static_cast<std::uint8_t>(rb(WipeRays) + 1);
  wb(WipeRays, n);
  // Ray start points: X integer byte, Y integer byte; X 0 ends the wipe.
  const std::uint16_t e = rw(static_cast<std::uint16_t>(rom::WipeRays.at + 2 * n));
  ww(WipeX, static_cast<std::uint16_t>((e & 0xFF) << 8));
  wb(WipeY, 0);
  wb(WipeY + 1, static_cast<std::uint8_t>(e >> 8));
  return (e & 0xFF) == 0;
}

}  // namespace vantor::game
