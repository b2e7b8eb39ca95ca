// The shooter options on the App: autofire's settings from options.json,
// the actions that switch them in play, and the marks a recording carries
// for them.
#include <array>
#include <string>

#include "app/app.h"

namespace vantor::app {

// The new choice is only tried out on speed: want is read, the old percent is put back, and
// setSpeed makes the change, so its own comparison still sees the old value.
void App::applyAssists() {
  input.autofire().set(AutofireModeFromName(options.autofire), options.autofireOn, options.autofireOff);
  options.speed = Speed::Valid(options.speed);
  const int now = speed.percent();
  speed.choose(options.speed);
  const int want = speed.percent();
  speed.set(now);
  if (want != now) setSpeed(want);
}

void App::setSpeed(int percent) {
  const int before = speed.percent();
  speed.set(percent);
  host_.SetTPS(speed.tps());
  // Compares percent() read back after set, so a request that leaves the speed as it was adds
  // nothing to the recording.
  if (playback.recording() && !playback.replaying() && speed.percent() != before)
    playback.recorder().Action(rec::Speed, std::array{static_cast<std::uint8_t>(speed.percent())});
}

void App::assistActions() {
  if (input(Action::AutofireToggle)) {
    if (input.autofire().mode() == AutofireMode::Off) {
      say("AUTOFIRE: OFF IN OPTIONS");
    } else {
      say(input.autofire().toggle() ? "AUTOFIRE: ON" : "AUTOFIRE: OFF");
    }
  }
  if (input(Action::SlowMotion)) {
    // Toggles a copy, because setSpeed has to find the old percent in speed to notice the change.
    Speed next = speed;
    setSpeed(next.toggle());
    say("SPEED " + std::to_string(speed.percent()) + "%");
  }
}

std::uint8_t App::runMarks() const {
  std::uint8_t m = 0;
  if (input.autofire().mode() != AutofireMode::Off) m |= rec::MarkAutofire;
  // A slower choice marks the run even while the current speed is full.
  if (speed.chosen() != kSpeedMax || speed.percent() != kSpeedMax) m |= rec::MarkSpeed;
  return m;
}

}  // namespace vantor::app
