// Key script to backend input: what a script holds in one frame, as the
// input of the headless backend's next tick. Used by vantor-headless and by
// the page's scripted ticks, so that both see the same input.
#pragma once

#include "headless/keyscript.h"
#include "platform/headless/host.h"

namespace vantor::headless {

// Turns the script's held inputs of one frame into the backend's input.
// The cursor stays where the last Mouse= put it; a touch keeps its finger
// while it is held at the same place.
class Feeder {
 public:
  explicit Feeder(const KeyScript& ks) : ks_(ks) {}

  void Apply(int frame, platform::headless::Input& in) {
    const Held& h = ks_.At(frame);
    in.keys = h.keys;
    if (h.mouse) in.cursor = {h.mx, h.my};
    in.left = h.click;
    in.pads.clear();
    if (ks_.usesPad) {
      platform::headless::Pad p;
      p.buttons = h.pad;
      p.axes[0] = h.lx;
      p.axes[1] = h.ly;
      in.pads.push_back(p);
    }
    in.touches.clear();
    if (h.touch) {
      if (!touching_ || h.tx != tx_ || h.ty != ty_) ++touchId_;
      in.touches.push_back({touchId_, h.tx, h.ty});
      tx_ = h.tx;
      ty_ = h.ty;
    }
    touching_ = h.touch;
  }

 private:
  const KeyScript& ks_;
  bool touching_ = false;
  double tx_ = 0, ty_ = 0;
  int touchId_ = 0;
};

}  // namespace vantor::headless
