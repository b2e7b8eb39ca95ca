// Input mapping: the keyboard and the gamepads, through the controls
// table, into one tick's program actions and one set of arcade input
// ports. Both devices reach each port bit through the same table
// (kPortBits); the pads add their own rules on top (a coin button's tap
// holds coin 1 for four ticks, coin and start held together end the
// program rather than start a game).
//
// Owns: this tick's actions, the pad tracker (its edges, holds and the
// quit combination), the gamepad coin pulse and autofire
// (input/autofire.h), which acts on the fire bit last.
// Touches: reads the host's keys and pads and the Controls it is given;
// changes nothing outside itself. The caller writes the ports into the
// machine.
#pragma once

#include <array>
#include <cstdint>

#include "app/controls.h"
#include "app/input/autofire.h"
#include "app/input/padlogic.h"
#include "platform/platform.h"

namespace vantor::app {

// The arcade's input ports for one tick, active low: port 0 the coin and
// start buttons, port 1 the player's stick and fire (written into both
// player ports, as the cabinet has one set of controls).
struct ArcadePorts {
  std::uint8_t in0 = 0xFF, in1 = 0xFF;
};

// Which port bit each game input pulls low.
struct PortBit {
  Action action;
  int port;  // 0: In0, 1: In1 and In2
  std::uint8_t bit;
};
constexpr std::array<PortBit, kGameInputs> kPortBits = {{
    {Action::Coin, 0, 0x01},
    {Action::Start1, 0, 0x08},
    {Action::Start2, 0, 0x10},
    {Action::Left, 1, 0x01},
    {Action::Right, 1, 0x02},
    {Action::Up, 1, 0x04},
    {Action::Down, 1, 0x08},
    {Action::Fire, 1, 0x10},
}};

class InputMap {
 public:
  // Frames a gamepad coin holds coin 1 after the tick of the tap.
  static constexpr int kCoinPulse = 3;

  // Reads this tick's keyboard and pads through the mapping c. Once per
  // tick, before anything asks.
  void read(const platform::Host& h, const Controls& c);

  // The program's actions from the keyboard and the pads together:
  // pressed this tick, and held.
  bool operator()(Action a) const { return acts_(a); }
  bool isHeld(Action a) const { return acts_.isHeld(a); }
  const ActionFrame& actions() const { return acts_; }
  // The pads' view of this tick (the menus' buttons, the quit
  // combination, the buttons held).
  const padState& pad() const { return pad_.last; }
  // A standard-layout pad was seen in the latest read.
  bool padConnected() const { return pad_.connected; }
  // Frames the pads' coin and start buttons have been held together.
  int quitHeld() const { return pad_.bothHeld; }

  // The ports of a tick in play, after autofire. Advances the coin pulse,
  // so it is asked once in such a tick (never in a tick the game's inputs
  // are held released); `frame` is whether the tick runs a frame (the
  // autofire pattern counts only those).
  ArcadePorts ports(bool frame = true);

  // Autofire's settings and its switch (the AutofireToggle action).
  Autofire& autofire() { return autofire_; }
  const Autofire& autofire() const { return autofire_; }

 private:
  // A game input as the pads give it this tick, with their rules.
  bool padHolds(Action a) const;

  ActionFrame keys_;  // the keyboard alone
  ActionFrame acts_;  // keyboard and pads
  padTracker pad_;
  int coinFrames_ = 0;  // ticks left of a gamepad coin's pulse
  Autofire autofire_;
};

}  // namespace vantor::app
