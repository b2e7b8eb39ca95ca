// Drawing primitives on RGBA images, clipped to the image: filled and
// outlined rectangles and text in the 3 x 5 font. Colours are four bytes;
// a packed colour is R + 256 G + 65536 B + 16777216 A.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "video/image.h"

namespace vantor::dipui {

using video::Image;

// X, Y, width, height in logical pixels.
struct Rect {
  int X = 0, Y = 0, W = 0, H = 0;
};

struct Colour {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
  constexpr std::uint32_t packed() const {
    return r + 256u * g + 65536u * b + 16777216u * a;
  }
  static constexpr Colour unpack(std::uint32_t c) {
    return {static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c >> 8),
            static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 24)};
  }
};

void Fill(Image img, Rect r, std::uint8_t cr, std::uint8_t cg, std::uint8_t cb, std::uint8_t ca);
void Outline(Image img, Rect r, std::uint8_t cr, std::uint8_t cg, std::uint8_t cb, std::uint8_t ca);
void Box(Image img, Rect r, std::uint8_t cr, std::uint8_t cg, std::uint8_t cb, std::uint8_t ca,
         std::uint32_t edge);
// Each character (UTF-8) in its glyph, lit pixels as scale x scale blocks,
// advancing 4 scale pixels per character; no background.
void DrawText(Image img, int x, int y, std::string_view text, std::uint8_t cr, std::uint8_t cg,
              std::uint8_t cb, std::uint8_t ca, int scale);
// The text centred in r (offsets may be negative).
void Centred(Image img, Rect r, std::string_view text, int scale, std::uint32_t colour);

// Width in pixels: 4n - 1 for n characters at scale 1, 0 when empty.
int TextWidth(std::string_view text, int scale = 1);

// Breaks text at spaces into lines at most `width` pixels wide; a word
// wider than that stays whole on its own line.
std::vector<std::string> wrap(std::string_view text, int width);

// The same lines handed to f as views into text, without allocating.
template <class F>
void forEachLine(std::string_view text, int width, F&& f) {
  std::string_view rest = text;
  for (;;) {
    if (TextWidth(rest) <= width) break;
    // The last space whose preceding part fits.
    std::size_t cut = std::string_view::npos;
    for (std::size_t i = 0; i < rest.size(); ++i) {
      if (rest[i] == ' ' && TextWidth(rest.substr(0, i)) <= width) cut = i;
    }
    if (cut == std::string_view::npos || cut == 0) break;  // overlong words stay whole
    f(rest.substr(0, cut));
    rest = rest.substr(cut + 1);
  }
  f(rest);
}

// Colour-struct forms used by the screen and the panels.
inline void Fill(Image img, Rect r, Colour c) { Fill(img, r, c.r, c.g, c.b, c.a); }
inline void Outline(Image img, Rect r, Colour c) { Outline(img, r, c.r, c.g, c.b, c.a); }
inline void Box(Image img, Rect r, Colour c, Colour edge) {
  Box(img, r, c.r, c.g, c.b, c.a, edge.packed());
}
inline void DrawText(Image img, int x, int y, std::string_view text, Colour c, int scale = 1) {
  DrawText(img, x, y, text, c.r, c.g, c.b, c.a, scale);
}

}  // namespace vantor::dipui
