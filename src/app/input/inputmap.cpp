#include "app/input/inputmap.h"

namespace vantor::app {

void InputMap::read(const platform::Host& h, const Controls& c) {
  KeyboardActions(h, c, keys_);
  const padState& s = pad_.poll(h, c);
  acts_ = keys_;
  // The game inputs stay the keyboard's here: the pads reach the ports
  // through padHolds, with their own rules.
  for (int i = kGameInputs; i < kActionCount; ++i) {
    acts_.held[i] = keys_.held[i] || s.act.held[i];
    acts_.pressed[i] = keys_.pressed[i] || s.act.pressed[i];
  }
}

bool InputMap::padHolds(Action a) const {
  const padState& s = pad_.last;
  switch (a) {
    case Action::Coin: return s.coin || coinFrames_ > 0;
    case Action::Start1: return s.start1;
    case Action::Start2: return s.start2;
    case Action::Left: return s.left;
    case Action::Right: return s.right;
    case Action::Up: return s.up;
    case Action::Down: return s.down;
    case Action::Fire: return s.fire;
    default: return false;
  }
}

ArcadePorts InputMap::ports(bool frame) {
  std::array<std::uint8_t, 2> p{0xFF, 0xFF};
  for (const PortBit& b : kPortBits)
    if (keys_.isHeld(b.action) || padHolds(b.action)) p[b.port] &= static_cast<std::uint8_t>(~b.bit);
  constexpr PortBit fire = kPortBits[static_cast<int>(Action::Fire)];
  static_assert(fire.action == Action::Fire);
  p[fire.port] = autofire_.apply(p[fire.port], fire.bit, !(p[fire.port] & fire.bit), frame);
  // A tap of the pad's coin button holds coin 1 for its tick and three more.
  if (pad_.last.coin) coinFrames_ = kCoinPulse;
  else if (coinFrames_ > 0) --coinFrames_;
  return {p[0], p[1]};
}

}  // namespace vantor::app
