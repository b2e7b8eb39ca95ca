// A small paletted picture for the generator's art: filled from text art,
// cut into pieces and packed into the ROM tile and sprite formats.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "assets/roms.h"
#include "romgen/art.h"

namespace romgen {

namespace assets = ::vantor::assets;

class Canvas {
 public:
  Canvas(int w, int h) : w_(w), h_(h), px_(static_cast<std::size_t>(w * h), 0) {}
  int w() const { return w_; }
  int h() const { return h_; }
  std::uint8_t at(int x, int y) const {
    return (x < 0 || y < 0 || x >= w_ || y >= h_) ? 0 : px_[static_cast<std::size_t>(y * w_ + x)];
  }
  void set(int x, int y, std::uint8_t v) {
    if (x >= 0 && y >= 0 && x < w_ && y < h_) px_[static_cast<std::size_t>(y * w_ + x)] = v;
  }
  // Sub-canvas copy.
  Canvas crop(int x, int y, int w, int h) const;

 private:
  int w_, h_;
  std::vector<std::uint8_t> px_;
};

// Text art pictures of 16 and 40 rows.
using Pic16 = std::array<const char*, 16>;
using Pic40 = std::array<const char*, 40>;

// A picture from text art, one string per row: '.' or ' ' is clear, '1'
// outline, '2' body, '3' highlight. Rows may differ in length; the canvas
// is w x h with the art at its top left.
Canvas fromText(std::initializer_list<const char*> rows, int w = 16, int h = 16);
Canvas fromText(const char* const* rows, int n, int w, int h);
template <std::size_t N>
Canvas fromText(const std::array<const char*, N>& rows, int w) {
  return fromText(rows.data(), static_cast<int>(N), w, static_cast<int>(N));
}

// Packs a 16 x 16 canvas (screen terms) as sprite `code`, so that it shows
// upright when drawn with attribute bits 6-7 of `attr`.
void storeSprite(assets::ROMs& r, int code, const Canvas& pic, std::uint8_t attr);
// Packs an 8 x 8 picture (screen terms) as tile `code` of bank 0 or 1, so
// that it shows upright when drawn with mirror bits 6-7 of `attr`.
// Packs a 32 x 16 picture as two sprites side by side (left, right).
void storePair(assets::ROMs& r, const Canvas& pic, int left, int right, std::uint8_t attr);
void storeTile(assets::ROMs& r, int code, const TilePic& pic, std::uint8_t attr = 0);
TilePic tileOf(const Canvas& c, int x, int y);

}  // namespace romgen
