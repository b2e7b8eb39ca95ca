/*
 * Replaces a port's fire bit with a repeating pattern started by presses. apply moves the pattern
 * on and returns the port unchanged while autofire is inactive; set and toggle decide which of the
 * two happens.
 */
#include "app/input/autofire.h"

#include <algorithm>

#include "app/settings.h"

namespace vantor::app {

AutofireMode AutofireModeFromName(std::string_view name) {
  for (std::size_t i = 0; i < kAutofireModes.size(); ++i)
    if (sameKey(name, kAutofireModes[i])) return static_cast<AutofireMode>(i);
  return AutofireMode::Off;
}

void Autofire::set(AutofireMode mode, int on, int off) {
  if (mode != mode_) {
    running_ = latched_ = false;
    at_ = 0;
  }
  mode_ = mode;
  on_ = std::clamp(on, kAutofireMin, kAutofireMax);
  off_ = std::clamp(off, kAutofireMin, kAutofireMax);
}

bool Autofire::toggle() {
  if (mode_ == AutofireMode::Off) return false;
  enabled_ = !enabled_;
  running_ = latched_ = false;
  return enabled_;
}

std::uint8_t Autofire::apply(std::uint8_t port, std::uint8_t fireBit, bool held, bool frame) {
  if (!active()) {
    wasHeld_ = held;
    return port;
  }
  const bool press = held && !wasHeld_;
  if (frame) {
    if (press) {
      if (mode_ == AutofireMode::Toggle) latched_ = !latched_;
      running_ = mode_ == AutofireMode::Hold || latched_;
      at_ = 0;
    } else if (running_) {
      // With on 2 and off 2 the place runs 0, 1, 2, 3, 0: pressed at 0 and 1, released at 2 and 3.
      at_ = (at_ + 1) % (on_ + off_);
    }
    if (mode_ == AutofireMode::Hold && !held) running_ = false;
    // Updated only on frames here, so a button pressed in a pause and still held counts as a press
    // on the next frame.
    wasHeld_ = held;
  }
  const bool down = running_ && at_ < on_;
  return down ? static_cast<std::uint8_t>(port & ~fireBit) : static_cast<std::uint8_t>(port | fireBit);
}

}  // namespace vantor::app
