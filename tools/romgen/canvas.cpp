/*
 * Turns text art into packed ROM graphics. Rows of digits become a Canvas of pixel values 0-3,
 * which is cut into 16 x 16 sprites or 8 x 8 tiles. The store functions then turn each piece to
 * the ROM's orientation and split every pixel over two bit planes, writing straight into the
 * caller's ROM set.
 */
#include "romgen/canvas.h"


namespace romgen {

// Source pixels outside this canvas read as 0, so a crop over the edge is padded with clear
// pixels.
Canvas Canvas::crop(int x0, int y0, int w, int h) const {
  Canvas c(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) c.set(x, y, at(x0 + x, y0 + y));
  return c;
}

Canvas fromText(const char* const* rows, int n, int w, int h) {
  Canvas c(w, h);
  for (int y = 0; y < n; ++y) {
    const char* row = rows[y];
    // Each row must end in NUL; set() drops whatever lies beyond w or h.
    for (int x = 0; row[x] != '\0'; ++x)
      if (row[x] >= '1' && row[x] <= '3') c.set(x, y, static_cast<std::uint8_t>(row[x] - '0'));
  }
  return c;
}

Canvas fromText(std::initializer_list<const char*> rows, int w, int h) {
  return fromText(rows.begin(), static_cast<int>(rows.size()), w, h);
}

void storeSprite(assets::ROMs& r, int code, const Canvas& pic, std::uint8_t attr) {
  const std::size_t base = static_cast<std::size_t>(64 * code);
  // Pixels are ORed in below, so old bits must go first.
  for (int i = 0; i < 64; ++i) r.Sprites[base + static_cast<std::size_t>(i)] = 0;
  for (int v = 0; v < 16; ++v) {
    for (int u = 0; u < 16; ++u) {
      const std::uint8_t p = pic.at(u, v) & 3;
      // Screen column u is sprite row 15 - u, screen row v sprite column v;
      // then the attribute's own mirroring is undone.
      int j = 15 - u, k = v;
      if (attr & 0x80) j = 15 - j;
      if (!(attr & 0x40)) k = 15 - k;
      // Four pixels share a byte. With attr 0x40, u = v = 0 gives j = 15, k = 0, hence byte 7 + 32
      // = 39, where value 3 sets bits 3 and 7.
      const std::size_t b = base + static_cast<std::size_t>((j & 7) + 32 * (j >> 3) + 8 * (k >> 2));
      const int s = k & 3;
      if (p & 2) r.Sprites[b] |= static_cast<std::uint8_t>(1 << (3 - s));
      if (p & 1) r.Sprites[b] |= static_cast<std::uint8_t>(1 << (7 - s));
    }
  }
}

void storePair(assets::ROMs& r, const Canvas& pic, int left, int right, std::uint8_t attr) {
  storeSprite(r, left, pic.crop(0, 0, 16, 16), attr);
  storeSprite(r, right, pic.crop(16, 0, 16, 16), attr);
}

// Codes from 256 up land in bank 1. Unlike in sprites, a set bit 6 is what mirrors here.
void storeTile(assets::ROMs& r, int code, const TilePic& pic, std::uint8_t attr) {
  const std::size_t base = static_cast<std::size_t>(16 * code);
  for (int i = 0; i < 16; ++i) r.Chars[base + static_cast<std::size_t>(i)] = 0;
  for (int sy = 0; sy < 8; ++sy) {
    for (int sx = 0; sx < 8; ++sx) {
      const std::uint8_t p = pic[static_cast<std::size_t>(sy)][static_cast<std::size_t>(sx)] & 3;
      // Screen column sx is tile row 7 - sx, screen row sy tile column sy.
      int row = 7 - sx, c = sy;
      if (attr & 0x80) row = 7 - row;
      if (attr & 0x40) c = 7 - c;
      const std::size_t b = base + static_cast<std::size_t>(row + 8 * (c >> 2));
      const int s = c & 3;
      if (p & 2) r.Chars[b] |= static_cast<std::uint8_t>(1 << (3 - s));
      if (p & 1) r.Chars[b] |= static_cast<std::uint8_t>(1 << (7 - s));
    }
  }
}

TilePic tileOf(const Canvas& c, int x, int y) {
  TilePic t{};
  for (int sy = 0; sy < 8; ++sy)
    for (int sx = 0; sx < 8; ++sx) t[static_cast<std::size_t>(sy)][static_cast<std::size_t>(sx)] = c.at(x + sx, y + sy);
  return t;
}

}  // namespace romgen
