#include "app/present/newcomer.h"

#include <cctype>

#include "game/cells.h"

namespace vantor::app {

namespace {

// The first key of b in capitals (the panel font has no small letters),
// else its first pad button, else empty.
std::string inputName(const Binding& b) {
  std::string s;
  if (b.nkeys > 0) {
    s = platform::KeyLabel(b.keys[0]);
  } else if (b.nbuttons > 0) {
    s = ButtonName(b.buttons[0]);
  }
  for (char& ch : s) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return s;
}

}  // namespace

std::string CoinStartHint(const Controls& c, bool freePlay) {
  const std::string start = inputName(c[Action::Start1]);
  if (start.empty()) return {};
  const std::string coin = freePlay ? std::string() : inputName(c[Action::Coin]);
  if (coin.empty()) return "PRESS " + start + " TO START";
  return "PRESS " + coin + " FOR A COIN, " + start + " TO START";
}

void Newcomer::name(const Controls& c) {
  coin = CoinStartHint(c, false);
  free = CoinStartHint(c, true);
}

void Newcomer::watch(const game::Game& g, bool playing) {
  if (on && (g.rb(game::cell::Credits) != 0 || playing)) on = false;
}

std::string_view Newcomer::text(const game::Game& g) const {
  if (!on) return {};
  return g.rb(game::cell::FreePlay) == 0xFF ? free : coin;
}

}  // namespace vantor::app
