// Float samples to 16-bit little-endian stereo.
#include "sound/pcm.h"

namespace vantor::sound {

std::size_t Pcm::Read(std::uint8_t* p, std::size_t len) {
  const std::size_t frames = len / 4;
  // The buffer only grows, so a shorter later read uses just its front part.
  if (buf_.size() < 2 * frames) buf_ = std::vector<float>(2 * frames);
  s_->Render(buf_.data(), static_cast<int>(frames));
  for (std::size_t i = 0; i < frames; ++i) {
    // Scaled in single precision and truncated toward zero.
    const auto left = static_cast<std::int16_t>(static_cast<int>(buf_[2 * i] * 32767.0f));
    // Render clamps samples to [-1, 1], so the product stays within 32767 either way and fits 16
    // bits; 0.5 gives 16383.5, stored as 16383, bytes FF 3F.
    const auto right = static_cast<std::int16_t>(static_cast<int>(buf_[2 * i + 1] * 32767.0f));
    p[4 * i] = static_cast<std::uint8_t>(left);
    p[4 * i + 1] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(left) >> 8);
    p[4 * i + 2] = static_cast<std::uint8_t>(right);
    p[4 * i + 3] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(right) >> 8);
  }
  return 4 * frames;
}

}  // namespace vantor::sound
