// Coin switches, coinage and credits, and the two coin meters.
#include "game/game.h"
#include "game/rommap.h"

namespace vantor::game {

using namespace cell;

namespace {
constexpr std::uint16_t kCreditVideo = 0xA47F;
}

void Game::coinHandling() {
  serviceSwitch();
  coinSlot(Coin1History, 0x01, CoinMeter1);
  coinSlot(Coin2History, 0x02, CoinMeter2);
  pulse(CoinMeter1, CoinTimer1, 0xC30A);
  pulse(CoinMeter2, CoinTimer2, 0xC30C);
}

// Shift the new sample into the history; a press counts when the last
// three samples read released, released, pressed.
bool Game::edge(std::uint16_t h, bool level) {
  const std::uint8_t v = static_cast<std::uint8_t>((rb(h) << 1) | (level ? 1 : 0));
  wb(h, v);
  return (v & 7) == 1;
}

void Game::serviceSwitch() {
  if (edge(ServiceHistory, (rb(In0Inv) & 0x04) != 0)) {
    sndPush(rb(rom::SndCoin.at));
    addCredits(1);
  }
}

// History at h, accumulator at h + 1, coinage at h + 2.
void Game::coinSlot(std::uint16_t h, std::uint8_t mask, std::uint16_t meter) {
  if (!edge(h, (rb(In0Inv) & mask) != 0)) return;
  sndPush(rb(rom::SndCoin.at));
  wb(meter, static_cast<std::uint8_t>(rb(meter) + 1));
  const std::uint8_t acc = static_cast<std::uint8_t>(rb(h + 1) + 0x10);
  wb(h + 1, acc);
  const std::uint8_t c = rb(h + 2);
  if (c < acc) {
    wb(h + 1, static_cast<std::uint8_t>(acc - (c & 0xF0) - 0x10));
    addCredits(c);
  }
}

void Game::addCredits(std::uint8_t n) {
  if (rb(FreePlay) == 0) {
    const Bcd r = bcdAdd8(n & 0x0F, rb(Credits), 0);
    wb(Credits, r.carry ? 0x99 : r.v);
    drawByte(kCreditVideo, Credits, 0x10);
  }
  pulse(CoinMeter1, CoinTimer1, 0xC30A);
}

void Game::pulse(std::uint16_t m, std::uint16_t t, std::uint16_t port) {
  if (rb(m) == 0) return;
  const std::uint8_t timer = rb(t);
  if (timer == 0) {
    wb(t, 48);
    wb(port, 1);  // meter on
    return;
  }
  wb(t, static_cast<std::uint8_t>(timer - 1));
  if (timer == 1) {
    wb(m, static_cast<std::uint8_t>(rb(m) - 1));  // one pulse delivered
  } else if (timer == 25) {
    wb(port, 0);  // meter off
  }
}

}  // namespace vantor::game
