// Display and sound settings of the shell: the upright picture turned for
// a monitor on its side ("rotation"), whole scaling factors
// ("integerScale") and the output volume ("volume", "muted"). All are
// remembered in options.json; none changes what the machine, the renderer
// or the synthesizer produce.
#include "app/app.h"

namespace vantor::app {

namespace {

int normalRotation(int r) { return r == 90 || r == 270 ? r : 0; }

}  // namespace

void App::applyDisplayOptions() {
  options.rotation = normalRotation(options.rotation);
  host_.SetIntegerScale(options.integerScale);
  setVolume(options.volume, options.muted);
}

void App::setVolume(int volume, bool muted) {
  options.volume = std::clamp(volume, 0, 100);
  options.muted = muted;
  host_.SetOutputVolume(muted ? 0.0 : options.volume / 100.0);
}

void App::rotate() {
  if (landscape) {
    // Names the key that changes the layout, in the mapping in use.
    const Binding& b = controls.mapping()[Action::Layout];
    std::string msg = "ROTATION: UPRIGHT LAYOUT ONLY";
    if (const std::string keys = KeysText(b); b.nkeys > 0)
      msg += " (" + keys.substr(0, keys.find(' ')) + ")";
    say(msg);
    return;
  }
  options.rotation = options.rotation == 0 ? 90 : options.rotation == 90 ? 270 : 0;
  say(options.rotation == 0    ? "ROTATION: NONE"
      : options.rotation == 90 ? "ROTATION: 90 CLOCKWISE"
                               : "ROTATION: 90 ANTICLOCKWISE");
  if (!host_.IsFullscreen()) {
    const platform::Size s = size();
    host_.SetWindowSize(3 * s.w, 3 * s.h);
  }
  saveOptions();
}

void App::displayActions() {
  if (input(Action::Rotate)) rotate();
  if (input(Action::IntegerScale)) {
    options.integerScale = !options.integerScale;
    host_.SetIntegerScale(options.integerScale);
    say(options.integerScale ? "INTEGER SCALING: ON" : "INTEGER SCALING: OFF");
    saveOptions();
  }
  const bool mute = input(Action::Mute), down = input(Action::VolumeDown), up = input(Action::VolumeUp);
  if (mute || down || up) {
    int v = options.volume;
    bool m = options.muted;
    if (mute) {
      m = !m;
    } else {
      // A step changes the level and turns the sound back on.
      v += up ? 10 : -10;
      m = false;
    }
    setVolume(v, m);
    char text[32];
    std::snprintf(text, sizeof text, m ? "VOLUME %d%% (MUTED)" : "VOLUME %d%%", options.volume);
    say(text);
    saveOptions();
  }
}

}  // namespace vantor::app
