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
    const Binding& b = controls[Action::Layout];
    noticeMsg = "ROTATION: UPRIGHT LAYOUT ONLY";
    if (const std::string keys = KeysText(b); b.nkeys > 0)
      noticeMsg += " (" + keys.substr(0, keys.find(' ')) + ")";
    notice = kNoticeFrames;
    return;
  }
  options.rotation = options.rotation == 0 ? 90 : options.rotation == 90 ? 270 : 0;
  noticeMsg = options.rotation == 0    ? "ROTATION: NONE"
              : options.rotation == 90 ? "ROTATION: 90 CLOCKWISE"
                                       : "ROTATION: 90 ANTICLOCKWISE";
  notice = kNoticeFrames;
  if (!host_.IsFullscreen()) {
    const platform::Size s = size();
    host_.SetWindowSize(3 * s.w, 3 * s.h);
  }
  saveOptions();
}

void App::displayActions() {
  if (acts(Action::Rotate)) rotate();
  if (acts(Action::IntegerScale)) {
    options.integerScale = !options.integerScale;
    host_.SetIntegerScale(options.integerScale);
    noticeMsg = options.integerScale ? "INTEGER SCALING: ON" : "INTEGER SCALING: OFF";
    notice = kNoticeFrames;
    saveOptions();
  }
  const bool mute = acts(Action::Mute), down = acts(Action::VolumeDown), up = acts(Action::VolumeUp);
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
    noticeMsg = text;
    notice = kNoticeFrames;
    saveOptions();
  }
}

}  // namespace vantor::app
