// RGBA pixel buffers shared by the renderer, the landscape frame, the DIP
// screen and the statistics panels: 4 bytes per pixel (R, G, B, A), rows
// top to bottom without padding.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace vantor::video {

// A writable view of a caller-owned RGBA buffer of w x h pixels.
struct Image {
  std::uint8_t* pix = nullptr;
  int w = 0, h = 0;

  Image() = default;
  Image(std::uint8_t* p, int width, int height) : pix(p), w(width), h(height) {}
  // A view of `buf`; an empty view when buf is smaller than w x h pixels.
  Image(std::span<std::uint8_t> buf, int width, int height)
      : pix(buf.size() >= static_cast<std::size_t>(width) * height * 4 ? buf.data() : nullptr),
        w(pix ? width : 0), h(pix ? height : 0) {}
  bool empty() const { return pix == nullptr; }
  std::uint8_t* at(int x, int y) const { return pix + (static_cast<std::size_t>(y) * w + x) * 4; }
};

// A read-only view.
struct ConstImage {
  const std::uint8_t* pix = nullptr;
  int w = 0, h = 0;

  ConstImage() = default;
  ConstImage(const std::uint8_t* p, int width, int height) : pix(p), w(width), h(height) {}
  ConstImage(std::span<const std::uint8_t> buf, int width, int height)
      : pix(buf.size() >= static_cast<std::size_t>(width) * height * 4 ? buf.data() : nullptr),
        w(pix ? width : 0), h(pix ? height : 0) {}
  ConstImage(const Image& m) : pix(m.pix), w(m.w), h(m.h) {}
  bool empty() const { return pix == nullptr; }
  const std::uint8_t* at(int x, int y) const {
    return pix + (static_cast<std::size_t>(y) * w + x) * 4;
  }
};

// An owned image of at most 16 x 16 pixels: one sprite cropped to its
// visible pixels (SpriteImage) and the statistics panels' enemy icons.
struct SpriteImg {
  int w = 16, h = 16;
  std::array<std::uint8_t, 16 * 16 * 4> pix{};

  ConstImage view() const { return {pix.data(), w, h}; }
  std::uint8_t* at(int x, int y) { return pix.data() + (y * w + x) * 4; }
  const std::uint8_t* at(int x, int y) const { return pix.data() + (y * w + x) * 4; }
};

}  // namespace vantor::video
