// The statistics panels' text drawer over the DIP screen's 3 x 5 glyphs.
#include <cstring>

#include "dipui/font.h"
#include "stats/panels.h"

namespace vantor::stats {

// The pen moves on by four scaled columns a glyph, three of glyph and one of gap, even when
// nothing was visible, so text starting left of the image enters it in the right place.
void DrawText(Image img, int x, int y, std::string_view text, std::uint8_t r, std::uint8_t g,
              std::uint8_t b, std::uint8_t a, int scale) {
  if (img.empty()) return;
  const std::uint8_t c[4] = {r, g, b, a};
  // Cells wholly inside the image are written without the edge checks.
  const bool rowsInside = scale > 0 && y >= 0 && y + 5 * scale <= img.h;
  // The loop header has no increment because NextRune moves i past the bytes it decodes.
  for (std::size_t i = 0; i < text.size();) {
    const std::uint16_t glyph = dipui::Glyph(dipui::NextRune(text, i));
    // y is fixed for the whole text but x moves, so this half of the test is repeated per glyph.
    // At scale 2 on a 384-pixel image, x = 378 still fits and 379 does not.
    if (rowsInside && x >= 0 && x + 3 * scale <= img.w) {
      for (int j = 0; j < 5; ++j) {
        for (int k = 0; k < 3; ++k) {
          if (!dipui::GlyphPixel(glyph, j, k)) continue;
          std::uint8_t* p = img.at(x + scale * k, y + scale * j);
          for (int py = 0; py < scale; ++py, p += static_cast<std::size_t>(img.w) * 4) {
            for (int px = 0; px < scale; ++px) std::memcpy(p + 4 * px, c, 4);
          }
        }
      }
      x += 4 * scale;
      continue;
    }
    // A scale of zero or less also lands here, and the empty pixel loops then draw nothing.
    for (int j = 0; j < 5; ++j) {
      for (int k = 0; k < 3; ++k) {
        if (!dipui::GlyphPixel(glyph, j, k)) continue;
        const int bx = x + scale * k, by = y + scale * j;
        for (int py = by; py < by + scale; ++py) {
          if (py < 0 || py >= img.h) continue;
          for (int px = bx; px < bx + scale; ++px) {
            if (px < 0 || px >= img.w) continue;
            std::memcpy(img.at(px, py), c, 4);
          }
        }
      }
    }
    x += 4 * scale;
  }
}

}  // namespace vantor::stats
