// The main board's side of the sound hand-off: the latch byte reaches the
// synthesizer when the machine's sound-interrupt count has changed.
#pragma once

#include <cstdint>

#include "sound/synth.h"

namespace vantor::sound {

class Handoff {
 public:
  // After Boot (or a machine reset): remember the count, pass the latch.
  void Start(Synth& s, std::uint8_t latch, std::uint32_t irq) {
    last_ = irq;
    s.Command(latch);
  }
  // After a frame: pass the latch only if the count changed. Several
  // interrupts in one frame deliver only the last latch value.
  void Frame(Synth& s, std::uint8_t latch, std::uint32_t irq) {
    if (irq == last_) return;
    last_ = irq;
    s.Command(latch);
  }

 private:
  std::uint32_t last_ = 0;
};

}  // namespace vantor::sound
