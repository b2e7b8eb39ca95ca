// Clouds: records 16-23 with sprite entries 16-23. Each group's lead
// sprite moves by the scroll vector scaled to 1.25, 0.75 or 0.5 for
// parallax; its companions copy their position from the sprite before
// them every frame, so they never drift apart.
#include "game/game.h"

namespace vantor::game {

using namespace cell;

namespace {
constexpr std::uint16_t kCloudSprites = SpriteA + 2 * 16;  // sprite entry 16
constexpr std::uint16_t kSpriteY = 0x31;                   // Y byte of a sprite entry, from iy
constexpr std::uint16_t kNextY = 0x33;                     // next entry's Y byte
constexpr std::uint16_t kNextX = 2;                        // next entry's X byte
}  // namespace

std::uint16_t Game::sar(std::uint16_t v, unsigned n) {
  return static_cast<std::uint16_t>(static_cast<std::int16_t>(v) >> n);
}

std::uint16_t Game::scroll125(std::uint16_t v) { return static_cast<std::uint16_t>(v + sar(v, 2)); }
std::uint16_t Game::scroll075(std::uint16_t v) { return static_cast<std::uint16_t>(v - sar(v, 2)); }
std::uint16_t Game::scroll050(std::uint16_t v) { return static_cast<std::uint16_t>(v - sar(v, 1)); }

void Game::updateClouds() {
  ix = Clouds;
  iy = kCloudSprites;
  if (rb(Era) == 4) {
    cloudC();
    cloudC();
    cloudE();
    cloudE();
    cloudD();
    cloudD();
    return;
  }
  if (rb(Era) == 0) {
    cloudA();
  } else {
    cloudF();
  }
  cloudB();
  cloudB();
  cloudD();
}

void Game::scrollBy(Rate rate) {
  setPosY(static_cast<std::uint16_t>(posY() + rate(rw(ScrollY))));
  setPosX(static_cast<std::uint16_t>(posX() + rate(rw(ScrollX))));
}

void Game::pairSecond() {
  setY(kNextY, static_cast<std::uint8_t>(Y(kSpriteY) + 16));
  setY(kNextX, Y(0));
  ix = static_cast<std::uint16_t>(ix + 16);
  iy = static_cast<std::uint16_t>(iy + 2);
}

// The pair (Y, X) read as one word plus 0xF010: X + 16, and Y - 16 with
// the carry out of X added in.
void Game::pairSecondFar() {
  const std::uint16_t pair = static_cast<std::uint16_t>(((Y(kSpriteY) << 8) | Y(0)) + 0xF010);
  setY(kNextY, static_cast<std::uint8_t>(pair >> 8));
  setY(kNextX, static_cast<std::uint8_t>(pair));
  ix = static_cast<std::uint16_t>(ix + 16);
  iy = static_cast<std::uint16_t>(iy + 2);
}

// Three sprites at 1.25, the third straight below the second.
void Game::cloudA() {
  scrollBy(scroll125);
  pairSecond();
  pairSecond();
  ix = static_cast<std::uint16_t>(ix + 16);
  iy = static_cast<std::uint16_t>(iy + 2);
}

// Two sprites at 0.75.
void Game::cloudB() {
  scrollBy(scroll075);
  pairSecond();
  ix = static_cast<std::uint16_t>(ix + 16);
  iy = static_cast<std::uint16_t>(iy + 2);
}

// Two sprites at 1.25.
void Game::cloudC() {
  scrollBy(scroll125);
  pairSecond();
  ix = static_cast<std::uint16_t>(ix + 16);
  iy = static_cast<std::uint16_t>(iy + 2);
}

// One sprite at 0.5.
void Game::cloudD() {
  scrollBy(scroll050);
  ix = static_cast<std::uint16_t>(ix + 16);
  iy = static_cast<std::uint16_t>(iy + 2);
}

// One sprite at 0.75.
void Game::cloudE() {
  scrollBy(scroll075);
  ix = static_cast<std::uint16_t>(ix + 16);
  iy = static_cast<std::uint16_t>(iy + 2);
}

// Three sprites at 1.25, the third placed by the far rule.
void Game::cloudF() {
  scrollBy(scroll125);
  pairSecond();
  pairSecondFar();
  ix = static_cast<std::uint16_t>(ix + 16);
  iy = static_cast<std::uint16_t>(iy + 2);
}

}  // namespace vantor::game
