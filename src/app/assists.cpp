// The shooter options on the App: autofire's settings from options.json,
// the actions that switch them in play, and the marks a recording carries
// for them.
#include "app/app.h"

namespace vantor::app {

void App::applyAssists() {
  input.autofire().set(AutofireModeFromName(options.autofire), options.autofireOn, options.autofireOff);
}

void App::assistActions() {
  if (input(Action::AutofireToggle)) {
    if (input.autofire().mode() == AutofireMode::Off) {
      say("AUTOFIRE: OFF IN OPTIONS");
    } else {
      say(input.autofire().toggle() ? "AUTOFIRE: ON" : "AUTOFIRE: OFF");
    }
  }
}

std::uint8_t App::runMarks() const {
  std::uint8_t m = 0;
  if (input.autofire().mode() != AutofireMode::Off) m |= rec::MarkAutofire;
  return m;
}

}  // namespace vantor::app
