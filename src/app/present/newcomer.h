// The newcomer's hint: from start-up until the first credit of the
// session, a line naming the keys for a coin and a start, in the mapping
// in use.
#pragma once

#include <string>
#include <string_view>

#include "app/controls.h"
#include "game/game.h"

namespace vantor::app {

// "PRESS 5 FOR A COIN, 1 TO START" (free play: "PRESS 1 TO START") with
// the first key bound to the coin and to the one-player start, or their
// first pad button when they have no key; empty when the start has
// neither.
std::string CoinStartHint(const Controls& c, bool freePlay);

struct Newcomer {
  bool on = true;  // no credit inserted and no game played yet
  std::string coin, free;  // the texts for coin play and free play

  // Names the keys of this mapping (at start-up and after every change).
  void name(const Controls& c);
  // Off for good once the machine holds a credit or a game is played.
  void watch(const game::Game& g, bool playing);
  // The line to show now, or empty.
  std::string_view text(const game::Game& g) const;
};

}  // namespace vantor::app
