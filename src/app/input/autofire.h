// Autofire: a held Fire turned into presses on the game's ticks. The
// machine fires a burst on each new press of its fire input, so a held
// button fires once; with autofire the fire bit reads pressed for `on`
// ticks, starting with the tick of the press, then released for `off`
// ticks, and so on while the button stays down. Each new press starts the
// pattern again.
//
// Modes: Off (Fire reaches the machine as it is), Hold (the pattern runs
// while Fire is held), Toggle (a tap of Fire starts the pattern, which
// runs without holding until the next tap). The AutofireToggle action
// switches the mode chosen on and off for the session.
//
// Owns: the mode, the rates, whether it is switched on, and the pattern's
// place. Touches: only the port value it is given.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace vantor::app {

enum class AutofireMode : std::uint8_t { Off, Hold, Toggle };

// The mode names in options.json, in the order of AutofireMode.
inline constexpr std::array<std::string_view, 3> kAutofireModes = {"off", "hold", "toggle"};
// The rates' bounds in ticks and their defaults.
constexpr int kAutofireMin = 1, kAutofireMax = 30, kAutofireDefault = 2;

// The mode named (ASCII case ignored); Off for any other word.
AutofireMode AutofireModeFromName(std::string_view name);

class Autofire {
 public:
  // The settings (rates clamped to their bounds). Keeps the pattern's
  // place; a mode change starts it again.
  void set(AutofireMode mode, int on, int off);
  // Switches the chosen mode on or off (AutofireToggle); true when it is
  // now on. With mode Off it does nothing and stays off.
  bool toggle();
  // Autofire acts on the ports: a mode is chosen and switched on.
  bool active() const { return mode_ != AutofireMode::Off && enabled_; }
  AutofireMode mode() const { return mode_; }

  // The port value the machine sees this tick: `port` with the fire bit
  // (active low) set or cleared by the pattern. `held` is whether the
  // player holds Fire; `frame` whether this tick runs a frame (the pattern
  // advances only on those, so a pause leaves it where it was).
  std::uint8_t apply(std::uint8_t port, std::uint8_t fireBit, bool held, bool frame);

 private:
  AutofireMode mode_ = AutofireMode::Off;
  bool enabled_ = true;
  int on_ = kAutofireDefault, off_ = kAutofireDefault;
  bool wasHeld_ = false;  // Fire held at the last frame
  bool latched_ = false;  // Toggle: the pattern runs without holding
  bool running_ = false;  // the pattern has a place
  int at_ = 0;            // ticks into the pattern
};

}  // namespace vantor::app
