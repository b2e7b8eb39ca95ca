// Game events reported through the machine's event callback.
#pragma once

namespace vantor::game {

enum EventKind : int {
  EventShot = 1,        // the player's plane fires a shot
  EventHit = 2,         // a player shot hits a target of the collision pass
  EventKill = 3,        // a kill is scored; N = chain number
  EventBoss = 4,        // a boss is destroyed; Points = score entry 13
  EventRescue = 5,      // the rescue object is collected; N = rescues this turn
  EventDeath = 6,       // the player loses a life
  EventStageClear = 7,  // a stage is cleared during a game
  EventScore = 8,       // addScore; N = score table index, Points = its value
};

struct Event {
  int Kind = 0;    // an EventKind
  int Stage = 0;   // 0xAD04 at emission: the era 0-4
  int Player = 0;  // 0xAD32 AND 1
  int N = 0;
  int Points = 0;
};

// Event sink: a plain function and its context, so that copying a Game
// stays a plain memory copy.
using EventFn = void (*)(void* ctx, const Event& e);

}  // namespace vantor::game
