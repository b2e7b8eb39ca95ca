// Gamepad tracking: the standard-layout pads combined into one state per
// tick, with the Select tap (coin), Select+Start (quit) and the edges of
// the view, plus and DIP-screen buttons.
#pragma once

#include "platform/platform.h"

namespace vantor::app {

// W3C standard gamepad mapping, by position.
namespace padbtn {
constexpr int A = 0;        // bottom of the right cluster
constexpr int B = 1;        // right of the right cluster
constexpr int X = 2;        // left of the right cluster
constexpr int Y = 3;        // top of the right cluster
constexpr int R1 = 5;       // front top right
constexpr int Select = 8;   // centre left
constexpr int Start = 9;    // centre right
constexpr int L3 = 10;      // left stick press
constexpr int R3 = 11;      // right stick press
constexpr int Up = 12, Down = 13, Left = 14, Right = 15;
}  // namespace padbtn

// One poll's result.
struct padState {
  bool left = false, right = false, up = false, down = false, fire = false;
  bool a = false, b = false;
  bool dips = false, coin = false, start1 = false, start2 = false;
  bool view = false, plus = false, quit = false;
};

// Combines the polled pads into the running values below.
struct padTracker {
  int selHeld = 0;       // frames Select has been held
  bool selUsed = false;  // Select took part in Select+Start during this hold
  int bothHeld = 0;      // frames Select and Start have been held together
  bool prevSel = false, prevView = false, prevR3 = false, prevL3 = false;
  padState last;
  bool connected = false;  // a standard-layout pad was seen in the latest poll

  padState poll(const platform::Host& h);
};

}  // namespace vantor::app
