// The audio stream reader: pulls samples from a Synth and converts them to
// 16-bit little-endian stereo, the form the audio player and the WAV
// recorder take.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "sound/synth.h"

namespace vantor::sound {

class Pcm {
 public:
  explicit Pcm(Synth& s) : s_(&s) {}

  // Fills p with len / 4 whole stereo frames (4 bytes each: left low,
  // left high, right low, right high) and returns the number of bytes
  // written, 4 * (len / 4); the len % 4 trailing bytes are left as they
  // are. Reuses its float buffer: allocates only when asked for more
  // frames than ever before. Never fails.
  std::size_t Read(std::uint8_t* p, std::size_t len);

 private:
  Synth* s_;
  std::vector<float> buf_;  // 2 floats per frame; used by the reading thread only
};

}  // namespace vantor::sound
