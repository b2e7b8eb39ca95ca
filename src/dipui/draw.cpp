/*
 * Draws rectangles and 3 x 5 text by setting single pixels of an image. All drawing ends in plot,
 * which drops coordinates outside the image, so callers may pass shapes that lie partly or wholly
 * off it. Colours replace what was there, alpha included, with no blending.
 */
#include "dipui/draw.h"

#include <algorithm>

#include "dipui/font.h"

namespace vantor::dipui {

namespace {

inline void plot(Image img, int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                 std::uint8_t a) {
  if (x < 0 || y < 0 || x >= img.w || y >= img.h) return;
  std::uint8_t* p = img.at(x, y);
  p[0] = r;
  p[1] = g;
  p[2] = b;
  p[3] = a;
}

}  // namespace

void Fill(Image img, Rect rc, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
  if (img.empty()) return;
  // Clamping first keeps the loops short: X = -5 with W = 20 runs from 0 to 14. A rectangle wholly
  // outside gives an empty range.
  const int x0 = std::max(rc.X, 0), x1 = std::min(rc.X + rc.W, img.w);
  const int y0 = std::max(rc.Y, 0), y1 = std::min(rc.Y + rc.H, img.h);
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) plot(img, x, y, r, g, b, a);
  }
}

void Outline(Image img, Rect rc, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
  if (img.empty()) return;
  // The border lies inside the rectangle, its last column being X + W - 1.
  for (int x = rc.X; x < rc.X + rc.W; ++x) {
    plot(img, x, rc.Y, r, g, b, a);
    plot(img, x, rc.Y + rc.H - 1, r, g, b, a);
  }
  for (int y = rc.Y; y < rc.Y + rc.H; ++y) {
    plot(img, rc.X, y, r, g, b, a);
    plot(img, rc.X + rc.W - 1, y, r, g, b, a);
  }
}

void Box(Image img, Rect rc, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a,
         std::uint32_t edge) {
  // The fill covers the border's pixels too, so the outline has to come second.
  Fill(img, rc, r, g, b, a);
  const Colour e = Colour::unpack(edge);
  Outline(img, rc, e.r, e.g, e.b, e.a);
}

void DrawText(Image img, int x, int y, std::string_view text, std::uint8_t r, std::uint8_t g,
              std::uint8_t b, std::uint8_t a, int scale) {
  if (img.empty()) return;
  for (std::size_t i = 0; i < text.size();) {
    // NextRune moves i forward, which is why the loop header has no increment.
    const std::uint16_t glyph = Glyph(NextRune(text, i));
    for (int j = 0; j < 5; ++j) {
      for (int k = 0; k < 3; ++k) {
        if (!GlyphPixel(glyph, j, k)) continue;
        for (int dy = 0; dy < scale; ++dy) {
          for (int dx = 0; dx < scale; ++dx) {
            plot(img, x + scale * k + dx, y + scale * j + dy, r, g, b, a);
          }
        }
      }
    }
    x += 4 * scale;
  }
}

int TextWidth(std::string_view text, int scale) {
  const int n = RuneCount(text);
  // Each character takes 3 columns and a gap, but the last has no gap: 3 characters at scale 2 are
  // 2 * 11 = 22 pixels.
  return n == 0 ? 0 : scale * (4 * n - 1);
}

void Centred(Image img, Rect rc, std::string_view text, int scale, std::uint32_t colour) {
  const Colour c = Colour::unpack(colour);
  // Integer division truncates toward zero, as the layout expects.
  DrawText(img, rc.X + (rc.W - TextWidth(text, scale)) / 2, rc.Y + (rc.H - 5 * scale) / 2, text,
           c.r, c.g, c.b, c.a, scale);
}

std::vector<std::string> wrap(std::string_view text, int width) {
  std::vector<std::string> lines;
  forEachLine(text, width, [&](std::string_view line) { lines.emplace_back(line); });
  return lines;
}

}  // namespace vantor::dipui
