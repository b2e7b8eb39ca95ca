/*
 * Composes the landscape frame by copying rectangles from the portrait picture, the HUD and two
 * player panels. Landscape first lays the background, either all black or black side columns
 * around the play field, and landscapeOverlay then draws separators and HUD pieces over it. That
 * order matters, since the fills would erase the overlay. Copies go through blit, which clips,
 * while fillRect does not.
 */
#include "video/landscape.h"

#include <algorithm>
#include <cstring>

#include "video/renderer.h"

namespace vantor::video {

namespace {

inline void put(std::uint8_t* d, std::uint32_t px) { std::memcpy(d, &px, 4); }

// Building the value from bytes keeps R, G, B, A order in memory on any byte order; put copies it
// back the same way.
std::uint32_t rgba(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  const std::uint8_t c[4] = {r, g, b, 255};
  std::uint32_t v;
  std::memcpy(&v, c, 4);
  return v;
}

// The first row pixel by pixel, the others copied from it.
void fillRect(Image f, int x0, int y0, int w, int h, std::uint32_t px) {
  // Only empty sizes are caught here; the rectangle must otherwise lie wholly inside the image.
  if (w <= 0 || h <= 0) return;
  std::uint8_t* first = f.at(x0, y0);
  for (int x = 0; x < w; ++x) put(first + 4 * x, px);
  for (int y = y0 + 1; y < y0 + h; ++y) std::memcpy(f.at(x0, y), first, static_cast<std::size_t>(w) * 4);
}

}  // namespace

void blit(Image dst, ConstImage src, int sx, int sy, int w, int h, int dx, int dy) {
  if (dst.empty() || src.empty()) return;
  // Clip the rectangle against the source and then the destination.
  if (sx < 0) { w += sx; dx -= sx; sx = 0; }
  // Cutting a negative start shortens the size and shifts the other side equally, so pixels stay
  // paired: sy = -3, h = 16, dy = 8 becomes sy = 0, h = 13, dy = 11.
  if (sy < 0) { h += sy; dy -= sy; sy = 0; }
  if (dx < 0) { w += dx; sx -= dx; dx = 0; }
  if (dy < 0) { h += dy; sy -= dy; dy = 0; }
  w = std::min({w, src.w - sx, dst.w - dx});
  h = std::min({h, src.h - sy, dst.h - dy});
  // A start beyond the right or bottom edge makes the clipped size negative, which would turn into
  // a huge memcpy length.
  if (w <= 0 || h <= 0) return;
  for (int y = 0; y < h; ++y) {
    std::memcpy(dst.at(dx, dy + y), src.at(sx, sy + y), static_cast<std::size_t>(w) * 4);
  }
}

void playerBlock(Image frame, ConstImage hud, ConstImage panel, int sx, int sy, int w, int h,
                 int base) {
  blit(frame, hud, sx, sy, w, h, base + 6, 8);
  // The HUD piece is already drawn, so a missing panel costs only the parts below.
  if (panel.empty() || panel.w < kPicW || panel.h < 32) return;
  // m: the leftmost column from 120 on with any colour on lines 16-31
  // (the stage number text).
  int m = kPicW;
  // Each line searches only left of the best column so far, and the scan ends once column 120 is
  // reached.
  for (int y = 16; y < 32 && m > 120; ++y) {
    const std::uint8_t* row = panel.at(0, y);
    for (int x = 120; x < m; ++x) {
      const std::uint8_t* p = row + 4 * x;
      if (p[0] | p[1] | p[2]) {
        m = x;
        break;
      }
    }
  }
  if (m < kPicW) {
    const int v = std::min(kPicW - m, 72);
    // Text is right-aligned to end at base + 76 and cut to its last 72 columns. If kPicW is 224, m
    // = 200 gives 24 columns at base + 52, while m = 140 copies from 152 to base + 4.
    const int from = kPicW - m > 72 ? 152 : m;
    blit(frame, panel, from, 16, v, 16, base + 76 - v, 28);
  }
  blit(frame, panel, 8, 16, 48, 16, base + 16, 50);
  blit(frame, panel, 56, 16, 48, 16, base + 16, 68);
}

void landscapeSides(Image frame) {
  const std::uint32_t black = rgba(0, 0, 0);
  fillRect(frame, 0, 0, 80, kFrameH, black);
  fillRect(frame, 304, 0, kFrameW - 304, kFrameH, black);
}

void landscapeOverlay(Image frame, ConstImage hud, ConstImage panel1, ConstImage panel2) {
  const std::uint32_t sep = rgba(24, 36, 92);
  fillRect(frame, 79, 0, 1, kFrameH, sep);
  fillRect(frame, 304, 0, 1, kFrameH, sep);
  playerBlock(frame, hud, panel1, 8, 0, 56, 16, 0);
  playerBlock(frame, hud, panel2, 160, 0, 64, 16, 304);
  blit(frame, hud, 78, 0, 68, 16, 310, 90);
  // The HUD's bottom line is split into three pieces: two stacked on the left, the third on the
  // right.
  blit(frame, hud, 8, 248, 64, 8, 8, 184);
  blit(frame, hud, 72, 248, 64, 8, 8, 196);
  blit(frame, hud, 150, 248, 74, 8, 308, 196);
}

void Landscape(std::span<std::uint8_t> frameBuf, std::span<const std::uint8_t> picture,
               std::span<const std::uint8_t> hudBuf, std::span<const std::uint8_t> panel1,
               std::span<const std::uint8_t> panel2) {
  Image frame(frameBuf, kFrameW, kFrameH);
  if (frame.empty()) return;
  const ConstImage pic(picture, kPicW, kPicH);
  // Opaque black, then the play field: picture lines 32-247 at x = 80.
  // The play field covers x = 80..303 completely, so only the two side
  // columns need the black fill.
  if (pic.empty()) {
    // Without a picture the overlay is still drawn, on black.
    fillRect(frame, 0, 0, kFrameW, kFrameH, rgba(0, 0, 0));
  } else {
    landscapeSides(frame);
    blit(frame, pic, 0, 32, 224, 216, 80, 0);
  }
  // A buffer too small for its size becomes an empty view, which the drawing code skips without
  // affecting the others.
  landscapeOverlay(frame, ConstImage(hudBuf, kPicW, kPicH), ConstImage(panel1, kPicW, kPicH),
                   ConstImage(panel2, kPicW, kPicH));
}

}  // namespace vantor::video
