// The statistics panels' text drawer over the DIP screen's 3 x 5 glyphs.
#include "dipui/font.h"
#include "stats/panels.h"

namespace vantor::stats {

void DrawText(Image img, int x, int y, std::string_view text, std::uint8_t r, std::uint8_t g,
              std::uint8_t b, std::uint8_t a, int scale) {
  if (img.empty()) return;
  for (std::size_t i = 0; i < text.size();) {
    const std::uint16_t glyph = dipui::Glyph(dipui::NextRune(text, i));
    for (int j = 0; j < 5; ++j) {
      for (int k = 0; k < 3; ++k) {
        if (!dipui::GlyphPixel(glyph, j, k)) continue;
        const int bx = x + scale * k, by = y + scale * j;
        for (int py = by; py < by + scale; ++py) {
          if (py < 0 || py >= img.h) continue;
          for (int px = bx; px < bx + scale; ++px) {
            if (px < 0 || px >= img.w) continue;
            std::uint8_t* p = img.at(px, py);
            p[0] = r;
            p[1] = g;
            p[2] = b;
            p[3] = a;
          }
        }
      }
    }
    x += 4 * scale;
  }
}

}  // namespace vantor::stats
