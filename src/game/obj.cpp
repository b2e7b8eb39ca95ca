// Object records and the motion primitives every object routine shares:
// cursor helpers, velocity lookup by heading, moving a record by its
// velocity and by the world scroll, the off-screen bands, freeing a
// record, and turning a target point into a heading.
#include "game/game.h"
#include "game/rommap.h"

namespace vantor::game {

using namespace cell;

namespace {
constexpr std::uint16_t kSpriteY = 0x31;        // Y byte of a sprite entry, seen from iy
constexpr std::uint8_t kHeadingQuarter = 64;
}  // namespace

std::uint8_t Game::incX(std::uint16_t off) {
  const std::uint8_t v = static_cast<std::uint8_t>(X(off) + 1);
  setX(off, v);
  return v;
}

std::uint8_t Game::decX(std::uint16_t off) {
  const std::uint8_t v = static_cast<std::uint8_t>(X(off) - 1);
  setX(off, v);
  return v;
}

void Game::atRecord(std::uint8_t k) {
  ix = static_cast<std::uint16_t>(Objects + 16 * k);
  iy = static_cast<std::uint16_t>(SpriteA + 2 * k);
}

// A record's position is the sprite byte (whole pixels) over the record's
// fraction byte: Y over +3, X over +5.
std::uint16_t Game::posY() const { return static_cast<std::uint16_t>((Y(kSpriteY) << 8) | X(3)); }

std::uint16_t Game::posX() const { return static_cast<std::uint16_t>((Y(0) << 8) | X(5)); }

void Game::setPosY(std::uint16_t v) {
  setY(kSpriteY, static_cast<std::uint8_t>(v >> 8));
  setX(3, static_cast<std::uint8_t>(v));
}

void Game::setPosX(std::uint16_t v) {
  setY(0, static_cast<std::uint8_t>(v >> 8));
  setX(5, static_cast<std::uint8_t>(v));
}

// A velocity table holds 256 words by heading; the X step is the entry a
// quarter turn earlier.
Game::Vel Game::vec(std::uint16_t table, std::uint8_t h) const {
  const std::uint8_t hx = static_cast<std::uint8_t>(h - kHeadingQuarter);
  return {rw(static_cast<std::uint16_t>(table + 2 * h)),
          rw(static_cast<std::uint16_t>(table + 2 * hx))};
}

// Moves the record along its heading +2, m times the table speed, plus
// the world scroll.
void Game::advance(std::uint16_t table, std::uint8_t m) {
  const Vel v = vec(table, X(2));
  setPosY(static_cast<std::uint16_t>(posY() + m * v.y + rw(ScrollY)));
  setPosX(static_cast<std::uint16_t>(posX() + m * v.x + rw(ScrollX)));
}

void Game::applyScroll() {
  setPosY(static_cast<std::uint16_t>(posY() + rw(ScrollY)));
  setPosX(static_cast<std::uint16_t>(posX() + rw(ScrollX)));
}

// Moves the record by its stored velocity (+10 Y, +12 X) plus the scroll.
void Game::applyVelScroll() {
  const std::uint16_t vy = rw(static_cast<std::uint16_t>(ix + 10));
  const std::uint16_t vx = rw(static_cast<std::uint16_t>(ix + 12));
  setPosY(static_cast<std::uint16_t>(posY() + vy + rw(ScrollY)));
  setPosX(static_cast<std::uint16_t>(posX() + vx + rw(ScrollX)));
}

// Only the bands Y 247-249 and X 3-5 count as off screen; an object
// crossing them is caught on the frame it moves through.
bool Game::offScreen() const {
  const std::uint8_t y = Y(kSpriteY);
  const std::uint8_t x = Y(0);
  return (y >= 247 && y <= 249) || (x >= 3 && x <= 5);
}

void Game::clearObj() {
  setX(0, 0);
  setX(3, 0);
  setX(5, 0);
  setY(0, 0);
  setY(kSpriteY, 0);
}

void Game::killObj() {
  setX(0, 0);
  setY(0, 0);
  setY(kSpriteY, 0);
}

// Heading from the current sprite to the aim point whose X byte is at p
// (its Y byte is the byte before, within the same page). Leaves the
// distances in aimD (Y) and aimE (X).
std::uint8_t Game::aimLookup(std::uint16_t p) {
  const std::uint8_t oy = Y(kSpriteY);
  const std::uint8_t ox = Y(0);
  const std::uint8_t tx = rb(p);
  const std::uint8_t ty =
      rb(static_cast<std::uint16_t>((p & 0xFF00) | static_cast<std::uint8_t>(p - 1)));
  const std::uint8_t dy = static_cast<std::uint8_t>(oy > ty ? oy - ty : ty - oy);
  const std::uint8_t dx = static_cast<std::uint8_t>(ox > tx ? ox - tx : tx - ox);
  aimD = dy;
  aimE = dx;
  std::uint8_t index = 0;
  if (oy > ty) index |= 1;
  if (ox > tx) index |= 2;
  if (dx < dy) index |= 4;
  if (dx == dy) return rb(static_cast<std::uint16_t>(rom::Diagonals.at + (index & 3)));

  const std::uint8_t small = dx < dy ? dx : dy;
  const std::uint8_t large = dx < dy ? dy : dx;
  // small * 256 / large by eight steps of long division: the remainder
  // byte shifts left, and large is taken off whenever a bit falls out of
  // it or it has reached large; each step gives one quotient bit.
  std::uint8_t rem = small;
  std::uint8_t quot = 0;
  for (int step = 0; step < 8; ++step) {
    const bool out = (rem & 0x80) != 0;
    rem = static_cast<std::uint8_t>(rem << 1);
    std::uint8_t bit = 0;
    if (out || rem >= large) {
      rem = static_cast<std::uint8_t>(rem - large);
      bit = 1;
    }
    quot = static_cast<std::uint8_t>((quot << 1) | bit);
  }
  const std::uint8_t q = static_cast<std::uint8_t>(quot >> 3);  // floor(32 * small / large)
  const std::uint8_t base = rb(static_cast<std::uint16_t>(rom::OctantBases.at + index));
  const std::uint8_t offset = (base & 0x20) ? static_cast<std::uint8_t>(31 - q) : q;
  return static_cast<std::uint8_t>(base + offset);
}

}  // namespace vantor::game
