// Gamepad tracking: the standard-layout pads combined into one state per
// tick through the control mapping, with the coin button's tap (coin), the
// coin and start buttons held together (quit) and the edges of the
// program's actions.
#pragma once

#include <array>

#include "app/controls.h"
#include "platform/platform.h"

namespace vantor::app {

// W3C standard gamepad mapping, by position.
namespace padbtn {
constexpr int A = 0;        // bottom of the right cluster
constexpr int B = 1;        // right of the right cluster
constexpr int X = 2;        // left of the right cluster
constexpr int Y = 3;        // top of the right cluster
constexpr int L1 = 4;       // front top left
constexpr int R1 = 5;       // front top right
constexpr int Select = 8;   // centre left
constexpr int Start = 9;    // centre right
constexpr int L3 = 10;      // left stick press
constexpr int R3 = 11;      // right stick press
constexpr int Up = 12, Down = 13, Left = 14, Right = 15;
constexpr int Home = 16;    // centre
}  // namespace padbtn

// One poll's result.
struct padState {
  // Turning (the input's buttons or the left stick) and firing.
  bool left = false, right = false, up = false, down = false, fire = false;
  // A and B themselves: the menus' change and close buttons.
  bool a = false, b = false;
  // dips is a new press; coin a released tap of the coin button.
  bool dips = false, coin = false, start1 = false, start2 = false;
  bool quit = false;
  // Every input's buttons, held and newly pressed.
  ActionFrame act;
  // The buttons held on all standard pads together.
  std::array<bool, platform::kPadButtons> buttons{};
};

// Combines the polled pads into the running values below.
struct padTracker {
  int selHeld = 0;       // frames the coin button has been held
  bool selUsed = false;  // it took part in coin + start during this hold
  int bothHeld = 0;      // frames coin and start have been held together
  bool prevSel = false;
  std::array<bool, kActionCount> prevHeld{};
  padState last;
  bool connected = false;  // a standard-layout pad was seen in the latest poll

  padState poll(const platform::Host& h, const Controls& c);
};

// Back on the DIP screen after a screen that A or B closed: while held
// (that A or B is still down) s comes with both released, so the press
// that closed one screen does not act on the next. held follows the pads.
padState ReleasedWhileHeld(bool& held, const padState& s);

}  // namespace vantor::app
