// The controls unit: the mapping in use (which keys and pad buttons give
// each input and program action) and the CONTROLS screen that edits it.
//
// Owns: the mapping, the screen (open, focus, the row waiting for its key),
// the pad buttons held at the screen's last tick and whether A or B is
// still held from it.
// Touches: reads the host's keys, mouse, touches and the pads' view it is
// handed; changes nothing outside itself. The caller writes a changed
// mapping into options.json (update says when).
#pragma once

#include <array>

#include "app/controls.h"
#include "app/input/controlscreen.h"
#include "app/input/padlogic.h"
#include "dipui/draw.h"
#include "platform/platform.h"

namespace vantor::app {

class ControlsUnit {
 public:
  using Outcome = ControlsScreen::Outcome;

  // The mapping the inputs go through.
  const Controls& mapping() const { return mapping_; }
  // Replaces the mapping (start-up: as options.json gives it).
  Controls& edit() { return mapping_; }

  // The CONTROLS screen is up and takes every input.
  bool open() const { return screen_.Open; }
  // A row waits for its new key or button.
  bool waiting() const { return screen_.Waiting > 0; }
  const ControlsScreen& screen() const { return screen_; }
  // Moves the focus onto an item (0..kItems-1) without acting on it.
  void focusOn(int item) { screen_.Focus = item; }

  // Opens the screen; buttons already held on the pads must not act on it.
  void openScreen(const padState& s);
  // One tick of the open screen. back: the action that opened it was given
  // again. Changed: the caller saves the mapping.
  Outcome update(const platform::Host& h, const padState& s, bool back);
  // On the DIP screen after this one closed: the pads' A or B held since
  // must not act there too. Returns s with them released while they are.
  padState afterClose(const padState& s);

  void Draw(dipui::Image img) const { screen_.Draw(img, mapping_); }

 private:
  Controls mapping_;
  ControlsScreen screen_;
  std::array<bool, platform::kPadButtons> held_{};  // pad buttons held last tick
  bool heldPad_ = false;  // A or B still held from the screen
};

}  // namespace vantor::app
