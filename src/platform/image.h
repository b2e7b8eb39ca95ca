// CPU-side RGBA images: the framework images the shell uploads its pixel
// buffers into and the logical screen they are drawn onto.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace vantor::platform {

class Image {
 public:
  Image() = default;
  Image(int w, int h);

  int Width() const { return w_; }
  int Height() const { return h_; }
  std::span<const std::uint8_t> Pixels() const { return pix_; }
  std::span<std::uint8_t> Pixels() { return pix_; }

  // Changes the size; the contents become transparent black. Keeps the
  // allocation when it is large enough.
  void Resize(int w, int h);
  // Transparent black everywhere.
  void Clear();
  // Replaces every pixel from an RGBA buffer of exactly Width*Height*4
  // bytes; a buffer of another size is ignored.
  void ReplacePixels(std::span<const std::uint8_t> rgba);
  // Draws src with its top-left corner at the origin, clipped, blending
  // source-over (alpha 255 copies, alpha 0 leaves the pixel).
  void DrawImage(const Image& src);

 private:
  int w_ = 0, h_ = 0;
  std::vector<std::uint8_t> pix_;
};

// The debug text printer: draws text in a 6 x 10 cell ASCII font, white
// with a one-pixel dark shadow, top-left at (x, y); '\n' starts a new line.
void DebugPrint(Image& dst, std::string_view text, int x, int y);

}  // namespace vantor::platform
