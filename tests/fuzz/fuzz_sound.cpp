// Fuzz target: the sound board and synthesizer on an arbitrary sound ROM
// image plus arbitrary commands. The first 4096 bytes are the image, each
// later byte a command followed by a short render.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "sound/synth.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::size_t romBytes = std::min<std::size_t>(size, 4096);
  auto synth = std::make_unique<vantor::sound::Synth>(std::span<const std::uint8_t>(data, romBytes));
  static float buf[2 * 800];
  // Each command is followed by one frame's worth of audio (800 frames,
  // about 5.8 board ticks); at most 512 commands per input.
  std::size_t p = romBytes;
  for (int n = 0; n < 512 && p < size; ++n) {
    synth->Command(data[p++]);
    synth->Render(buf, 800);
  }
  for (int n = 0; n < 30; ++n) synth->Render(buf, 800);  // let effects and tunes run on
  return 0;
}
