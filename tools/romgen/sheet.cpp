/*
 * Turns a ROM set into PNG contact sheets and mock game screens, for looking at the generated
 * graphics by eye. A Board wraps the ROM bytes and the decoded palette; the sheet functions read
 * codes and attributes from the program's own tables through it and paint the resulting pixels
 * into a Picture. The Picture is then encoded in memory and handed to writeFile. Errors travel as
 * strings, empty meaning success, and the first one stops the sheets that would follow, while
 * those already written stay on disk.
 */
#include "romgen/sheet.h"

#include <png.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "romgen/font.h"
#include "romgen/layout.h"
#include "romgen/output.h"
#include "romgen/palette.h"

namespace romgen {
namespace {

using u8 = std::uint8_t;
using ROMs = ::vantor::assets::ROMs;

// ------------------------------------------------------------ a picture

struct Picture {
  int w, h;
  // Four bytes per pixel, top row first, with no padding between rows; writePNG relies on this
  // when it passes row addresses to libpng.
  std::vector<u8> rgba;
  // The buffer must have its full size before the body runs, since fill writes straight into it.
  Picture(int w_, int h_, Rgb bg) : w(w_), h(h_), rgba(static_cast<std::size_t>(4 * w_ * h_)) { fill(0, 0, w_, h_, bg); }
  void set(int x, int y, Rgb c) {
    // Clipping here lets callers draw past any edge: eraScreen places sprites at 224 - Y, which is
    // negative for Y above 224.
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    u8* p = &rgba[static_cast<std::size_t>(4 * (y * w + x))];
    p[0] = static_cast<u8>(c.r);
    p[1] = static_cast<u8>(c.g);
    p[2] = static_cast<u8>(c.b);
    p[3] = 255;
  }
  void fill(int x0, int y0, int fw, int fh, Rgb c) {
    for (int y = y0; y < y0 + fh; ++y)
      for (int x = x0; x < x0 + fw; ++x) set(x, y, c);
  }
};

constexpr Rgb kBack = {40, 40, 48}, kCell = {64, 64, 76}, kInk = {235, 235, 235};

// Text in the set's own font, one pixel per font pixel times `scale`.
void text(Picture& p, int x, int y, const std::string& s, Rgb c, int scale = 1) {
  // The position comes from the index in the string, so a character without a glyph still takes up
  // its eight-pixel cell and the rest stays aligned.
  for (std::size_t i = 0; i < s.size(); ++i) {
    char ch = s[i];
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    TilePic g{};
    if (!glyph(ch, g)) continue;
    for (int v = 0; v < 8; ++v)
      for (int u = 0; u < 8; ++u)
        if (g[static_cast<std::size_t>(v)][static_cast<std::size_t>(u)])
          p.fill(x + scale * (8 * static_cast<int>(i) + u), y + scale * v, scale, scale, c);
  }
}

// Fills from the last digit backwards, padding with zeros and dropping what does not fit: 44 in
// three digits gives "02C".
std::string hex(int v, int digits) {
  static const char* kHex = "0123456789ABCDEF";
  std::string s(static_cast<std::size_t>(digits), '0');
  for (int i = digits - 1; i >= 0; --i, v >>= 4) s[static_cast<std::size_t>(i)] = kHex[v & 15];
  return s;
}

// ------------------------------------------------- the board's pictures

struct Board {
  // Held by reference, so the ROM set must outlive the Board; the palette is decoded once and kept
  // by value.
  const ROMs& r;
  std::array<Rgb, 32> pal;
  explicit Board(const ROMs& roms) : r(roms), pal(decodePalette(roms)) {}

  // Pixel value of tile t (0-511) at screen offset (u right, v down) with
  // the mirror bits of attribute a.
  int tile(int t, int a, int u, int v) const {
    // Tiles are stored a quarter turn from the way they are seen: the stored row comes from the
    // screen column and the stored column from the screen row. The mirror bits then act on the
    // stored axes, so bit 7 flips left-right on screen and bit 6 top-bottom.
    int row = 7 - u, c = v;
    if (a & 0x80) row = 7 - row;
    if (a & 0x40) c = 7 - c;
    // Sixteen bytes per tile: eight for stored columns 0-3, then eight for columns 4-7. For u = 0,
    // v = 5 without mirroring, row is 7 and c is 5, which reads byte 15 of the tile at s = 1.
    const u8 b = r.Chars[static_cast<std::size_t>(16 * t + row + 8 * (c >> 2))];
    const int s = c & 3;
    // A byte packs four pixels in two planes: the low nibble supplies the bit worth 2, the high
    // nibble the bit worth 1. At s = 1 those are bits 2 and 6.
    return 2 * ((b >> (3 - s)) & 1) + ((b >> (7 - s)) & 1);
  }
  int sprite(int code, int a, int u, int v) const {
    // Turned like the tiles, but here the sense of bit 6 is reversed: the vertical axis is flipped
    // when the bit is clear, so an upright picture needs 0x40 set.
    int j = 15 - u, k = v;
    if (a & 0x80) j = 15 - j;
    if (!(a & 0x40)) k = 15 - k;
    // Sixty-four bytes per sprite, in two halves of 32 by j, each made of four 8-byte strips by k.
    // With a = 0x40, u = 0 and v = 6, j is 15 and k is 6, giving byte 7 + 32 + 8 = 47.
    const u8 b = r.Sprites[static_cast<std::size_t>(64 * code + (j & 7) + 32 * (j >> 3) + 8 * (k >> 2))];
    const int s = k & 3;
    return 2 * ((b >> (3 - s)) & 1) + ((b >> (7 - s)) & 1);
  }
  // Tile groups use only five bits, because bit 5 selects the bank, and land in colours 16-31;
  // sprite groups use six bits and land in colours 0-15.
  Rgb tileColour(int a, int p) const { return pal[static_cast<std::size_t>((r.CharLUT[static_cast<std::size_t>((a & 0x1F) * 4 + p)] & 15) + 16)]; }
  Rgb spriteColour(int a, int p) const { return pal[r.SprLUT[static_cast<std::size_t>((a & 0x3F) * 4 + p)] & 15]; }

  // Draws tile code c (bank by bit 5 of a) at x, y; pixel 0 too unless
  // `front`.
  void drawTile(Picture& p, int x, int y, int c, int a, int scale, bool front = false) const {
    // Code 0x2C with bit 5 set in the attribute is tile 0x12C.
    const int t = c + ((a & 0x20) ? 256 : 0);
    for (int v = 0; v < 8; ++v)
      for (int u = 0; u < 8; ++u) {
        const int px = tile(t, a, u, v);
        if (front && px == 0) continue;
        p.fill(x + scale * u, y + scale * v, scale, scale, tileColour(a, px));
      }
  }
  // Pixel value 0 is never painted, so whatever was drawn before shows through.
  void drawSprite(Picture& p, int x, int y, int code, int a, int scale) const {
    for (int v = 0; v < 16; ++v)
      for (int u = 0; u < 16; ++u)
        if (const int px = sprite(code, a, u, v)) p.fill(x + scale * u, y + scale * v, scale, scale, spriteColour(a, px));
  }
  u8 b(int at) const { return r.Main[static_cast<std::size_t>(at)]; }
};

// ---------------------------------------------- which colour a code wears

// The attribute the program's tables give each sprite code (the first one
// found), so the sprite sheet shows pictures in their own colours.
std::array<int, 256> spriteAttrs(const Board& bd) {
  std::array<int, 256> at{};
  // -1 marks a code that no table has claimed yet, as 0 would be a valid attribute.
  at.fill(-1);
  auto give = [&](int code, int a) {
    // The first claim wins, so the order of the calls below matters: the fixed ranges further down
    // only fill codes the tables left open.
    if (at[static_cast<std::size_t>(code & 0xFF)] < 0) at[static_cast<std::size_t>(code & 0xFF)] = a;
  };
  for (int i = 0; i < 32; ++i) give(bd.b(rom::PlaneCodes.at + i), bd.b(rom::PlaneAttrs.at + i));
  for (int i = 0; i < 16; ++i) {
    // The second animation frame sits 8 codes after the first and wears the same attribute; era 1
    // adds 16 to the code and 53 to the attribute.
    for (int f : {0, 8}) {
      give(bd.b(rom::Codes01.at + i) + f, bd.b(rom::Attrs01.at + i));
      give(bd.b(rom::Codes01.at + i) + 16 + f, bd.b(rom::Attrs01.at + i) + 53);
    }
    give(bd.b(rom::Codes3.at + i), bd.b(rom::Attrs3.at + i));
    give(bd.b(rom::WeaponCodes.at + i), bd.b(rom::WeaponAttrs.at + i));
  }
  for (int i = 0; i < 32; ++i)
    for (int f : {0, 8}) give(bd.b(rom::Frames2.at + 2 * i) + f, bd.b(rom::Frames2.at + 1 + 2 * i));
  for (int e = 0; e < 4; ++e)
    for (int i = 0; i < 16; ++i) give(bd.b(rom::BossCodes.at + 16 * e + i), bd.b(rom::BossAttrs.at + e));
  for (int e = 0; e < 5; ++e)
    for (int i = 0; i < 8; ++i) give(bd.b(rom::CloudCodes.at + 8 * e + i), e == 4 ? 40 : 204);
  // Attributes for codes not looked up in a table here. The sprite sheet uses only the low six
  // bits: 0x6C shows as group 44 and 117 as group 53.
  for (int c = 4; c < 8; ++c) give(c, 0x6C);
  for (int c = 64; c < 72; ++c) give(c, 68);
  for (int c = 80; c < 88; ++c) give(c, 10);
  for (int c = 128; c < 132; ++c) give(c, 117);
  for (int c : {132, 133, 134, 135, 143, 250, 251, 252, 253, 254}) give(c, 108);
  for (int c = 144; c < 160; ++c) give(c, 61);
  for (int c = 160; c < 176; ++c) give(c, 109);
  for (int c = 176; c < 184; ++c) give(c, 60);
  for (int c = 212; c < 216; ++c) give(c, 112);
  for (int c = 216; c < 220; ++c) give(c, 97);
  give(77, 98);
  give(79, 203);
  // Codes still unclaimed take the player's colours, so the caller never meets -1.
  for (int& a : at)
    if (a < 0) a = 0x40 | col::sPlayer;
  return at;
}

// ------------------------------------------------------------ the sheets

Picture tileSheet(const Board& bd) {
  constexpr int kCols = 16, kW = 40, kH = 46;
  // 32 rows of 16 cells; a 40 by 46 pitch holds a tile at scale 4 (32 pixels), its margins, the
  // label and a 4-pixel gap.
  Picture p(kCols * kW + 8, 512 / kCols * kH + 8, kBack);
  for (int t = 0; t < 512; ++t) {
    const int x = 4 + (t % kCols) * kW, y = 4 + (t / kCols) * kH;
    p.fill(x, y, kW - 4, kH - 4, kCell);
    // Bank 0 in the plain text colours, bank 1 (shots, beam) in era 0's.
    const int a = t < 256 ? col::kPlain : 0x20 | col::kEra0;
    // The code is cut to eight bits because drawTile adds the 256 again from bit 5 of the
    // attribute.
    bd.drawTile(p, x + 2, y + 2, t & 0xFF, a, 4);
    text(p, x + 6, y + 35, hex(t, 3), kInk);
  }
  return p;
}

Picture spriteSheet(const Board& bd) {
  constexpr int kCols = 16, kW = 72, kH = 80;
  const std::array<int, 256> attrs = spriteAttrs(bd);
  Picture p(kCols * kW + 8, 256 / kCols * kH + 8, kBack);
  for (int c = 0; c < 256; ++c) {
    const int x = 4 + (c % kCols) * kW, y = 4 + (c / kCols) * kH;
    p.fill(x, y, kW - 4, kH - 4, kCell);
    // The stored picture upright (bit 6 set, bit 7 clear) in its colours.
    bd.drawSprite(p, x + 2, y + 2, c, 0x40 | (attrs[static_cast<std::size_t>(c)] & 0x3F), 4);
    // Decimal, to match the code numbers written in spriteAttrs and eraScreen.
    text(p, x + 2, y + 68, std::to_string(c), kInk);
  }
  return p;
}

Picture paletteSheet(const Board& bd) {
  constexpr int kRowH = 22;
  // Two columns 420 wide; the 64 sprite groups set the height, and the 32 tile groups leave room
  // below them for the colour strip.
  Picture p(2 * 420, (64 + 3) * kRowH, kBack);
  auto row = [&](int x, int y, const std::string& label, const std::array<Rgb, 4>& cs) {
    for (int i = 0; i < 4; ++i) p.fill(x + 22 * i, y, 20, 18, cs[static_cast<std::size_t>(i)]);
    text(p, x + 96, y + 5, label, kInk);
  };
  text(p, 4, 4, "TILE GROUPS", kInk);
  text(p, 424, 4, "SPRITE GROUPS", kInk);
  for (int g = 0; g < 32; ++g) {
    row(4, 20 + kRowH * g, std::to_string(g) + " " + tileGroupName(g),
        {bd.tileColour(g, 0), bd.tileColour(g, 1), bd.tileColour(g, 2), bd.tileColour(g, 3)});
  }
  for (int g = 0; g < 64; ++g) {
    // Value 0 is transparent in sprites, so its swatch shows the cell grey rather than a palette
    // colour.
    row(424, 20 + kRowH * g, std::to_string(g) + " " + spriteGroupName(g),
        {kCell, bd.spriteColour(g, 1), bd.spriteColour(g, 2), bd.spriteColour(g, 3)});
  }
  // The 32 colours themselves.
  const int y = 20 + kRowH * 33;
  text(p, 4, y, "COLOURS 0-31", kInk);
  for (int i = 0; i < 32; ++i) p.fill(4 + 12 * i, y + 12, 11, 24, bd.pal[static_cast<std::size_t>(i)]);
  return p;
}

Picture headingSheet(const Board& bd) {
  struct Plane {
    const char* name;
    int n;
    // Stride is 2 where code and attribute alternate in one table and 1 where they have tables of
    // their own; the two adds derive the second frame and era 1 from shared entries.
    int codeAt, attrAt, stride, codeAdd, attrAdd;
  };
  const Plane planes[] = {
      {"PLAYER", 32, rom::PlaneCodes.at, rom::PlaneAttrs.at, 1, 0, 0},
      {"ERA 0 A", 16, rom::Codes01.at, rom::Attrs01.at, 1, 0, 0},
      {"ERA 0 B", 16, rom::Codes01.at, rom::Attrs01.at, 1, 8, 0},
      {"ERA 1 A", 16, rom::Codes01.at, rom::Attrs01.at, 1, 16, 53},
      {"ERA 1 B", 16, rom::Codes01.at, rom::Attrs01.at, 1, 24, 53},
      {"ERA 2 A", 32, rom::Frames2.at, rom::Frames2.at + 1, 2, 0, 0},
      {"ERA 2 B", 32, rom::Frames2.at, rom::Frames2.at + 1, 2, 8, 0},
      {"ERA 3", 16, rom::Codes3.at, rom::Attrs3.at, 1, 0, 0},
      {"MISSILE", 16, rom::WeaponCodes.at, rom::WeaponAttrs.at, 1, 0, 0},
  };
  constexpr int kW = 68, kH = 80;
  const int n = static_cast<int>(sizeof planes / sizeof planes[0]);
  Picture p(32 * kW + 8, n * (kH + 14) + 8, kBack);
  for (int k = 0; k < n; ++k) {
    const Plane& pl = planes[k];
    const int y = 4 + k * (kH + 14);
    text(p, 4, y, pl.name, kInk);
    for (int d = 0; d < pl.n; ++d) {
      // The sums wrap to a byte, keeping the code within the 256 sprites.
      const int code = (bd.b(pl.codeAt + pl.stride * d) + pl.codeAdd) & 0xFF;
      const int a = (bd.b(pl.attrAt + pl.stride * d) + pl.attrAdd) & 0xFF;
      // Rows of 16 headings use every second column, so equal directions line up: entry 4 of 16
      // and entry 8 of 32 both land at x = 548.
      const int x = 4 + d * kW * 32 / pl.n;
      p.fill(x, y + 12, 66, 66, bd.tileColour(col::kEra0, 0));
      bd.drawSprite(p, x + 1, y + 13, code, a, 4);
    }
  }
  return p;
}

// One screen of era e as play shows it: sky, score band, clouds where the
// stage places them, the player in the middle, enemies, a bullet, a shot,
// the boss and the rescue balloon.
Picture eraScreen(const Board& bd, int e) {
  constexpr int kScale = 2;
  // One byte per cell for code and attribute, indexed 32 x line + cell as in the video RAM at
  // 0xA400.
  std::array<u8, 1024> video{}, colour{};
  const int era = bd.b(rom::EraLooks.at + 1 + 2 * e);
  for (int i = 0; i < 1024; ++i) {
    const int x = 29 - (i >> 5), y = i & 31;
    const bool field = y >= 4 && y <= 30;
    video[static_cast<std::size_t>(i)] = field ? tile::kSky : tile::kBlank;
    colour[static_cast<std::size_t>(i)] = static_cast<u8>(field ? era : col::kPlain);
    (void)x;
  }
  // Texts straight from their records: labels, and the era's name.
  auto put = [&](int n) {
    // A text record, found through a low-byte-first pointer, holds a two-byte video address, a
    // colour and then codes up to 0xB9. Going back 32 cells per character moves one tile to the
    // right on screen. The range test ends a text that would run off the video array.
    int at = bd.b(rom::TextPointers.at + 2 * n) | bd.b(rom::TextPointers.at + 1 + 2 * n) << 8;
    int v = (bd.b(at) | bd.b(at + 1) << 8) - 0xA400;
    const int c = bd.b(at + 2);
    for (at += 3; bd.b(at) != 0xB9 && v >= 0 && v < 1024; ++at, v -= 32) {
      video[static_cast<std::size_t>(v)] = bd.b(at);
      colour[static_cast<std::size_t>(v)] = static_cast<u8>(c);
    }
  };
  for (int n : {5, 6, 26 + e}) put(n);
  // A shot a little ahead of the plane, through the pattern table.
  {
    const int sy = 96 + 7, sx = 150 + 7;
    const int cell = 32 * (sy / 8) + sx / 8;
    // The table is indexed by the shot's offset within its cell, with four (tile, attribute
    // offset) pairs per entry. Here sy = 103 and sx = 157 give cell 403 and byte 64 x 7 + 8 x 5 =
    // 488.
    const int pat = rom::ShotPatterns.at + 64 * (sy % 8) + 8 * (sx % 8);
    const int cells[4] = {cell, cell + 1, cell + 32, cell + 33};
    for (int k = 0; k < 4; ++k) {
      const int t = bd.b(pat + 2 * k), off = bd.b(pat + 2 * k + 1);
      // Tile 0 means the shot does not reach this cell, so the sky there is kept.
      if (t == 0) continue;
      video[static_cast<std::size_t>(cells[k])] = static_cast<u8>(t);
      colour[static_cast<std::size_t>(cells[k])] = static_cast<u8>((era + off) & 0xFF);
    }
  }
  // Work-RAM sprite entries: the board shows Y = 0 at the right edge, so
  // a sprite's left column on screen is 224 - Y and its top row X.
  struct Spr {
    int x, y, code, attr;
  };
  std::vector<Spr> sp;  // front to back
  const int h = 4;      // the player's heading index (about 45 degrees)
  sp.push_back({132, 120, bd.b(rom::PlaneCodes.at + h), bd.b(rom::PlaneAttrs.at + h)});
  // Clouds: the first group in front, the rest behind everything.
  // Clouds: placed as the stage places them, companions following their
  // leads as every frame moves them (the third of a fast group in eras 1-3
  // sits 16 right and 16 up of the second).
  std::vector<Spr> clouds;
  for (int i = 0; i < 8; ++i) {
    // Points are stored Y first. Era 4 has one per sprite; in the other eras two neighbours share
    // a point, the odd one 16 further in Y, which is 16 pixels left on screen.
    const int code = bd.b(rom::CloudCodes.at + 8 * e + i), a = e == 4 ? 40 : 204;
    if (e == 4) {
      clouds.push_back({bd.b(rom::NightPoints.at + 1 + 2 * i), bd.b(rom::NightPoints.at + 2 * i), code, a});
    } else {
      clouds.push_back({bd.b(rom::CloudPoints.at + 1 + 2 * (i / 2)), bd.b(rom::CloudPoints.at + 2 * (i / 2)) + 16 * (i % 2), code, a});
    }
  }
  // Sprites that follow the one before them: 1 at (X, Y + 16), 2 far.
  const int follow[5][8] = {{0, 1, 1, 0, 1, 0, 1, 0}, {0, 1, 2, 0, 1, 0, 1, 0}, {0, 1, 2, 0, 1, 0, 1, 0},
                            {0, 1, 2, 0, 1, 0, 1, 0}, {0, 1, 0, 1, 0, 0, 0, 0}};
  // Must run upwards, because a follower can itself be followed: in era 0 sprite 2 builds on the
  // position just given to sprite 1, ending 32 from the lead.
  for (int i = 1; i < 8; ++i) {
    const Spr& prev = clouds[static_cast<std::size_t>(i - 1)];
    Spr& c = clouds[static_cast<std::size_t>(i)];
    if (follow[e][i] == 1) {
      c.x = prev.x;
      c.y = (prev.y + 16) & 0xFF;
    } else if (follow[e][i] == 2) {
      c.x = (prev.x + 16) & 0xFF;
      // A carry out of X adds one to Y: from X 250, Y 100 the follower lands at X 10, Y 85.
      c.y = (prev.y - 16 + (prev.x + 16 > 255 ? 1 : 0)) & 0xFF;
    }
  }
  // The first three clouds go to the head of the list, so they cover the player; the others are
  // appended last, behind everything.
  sp.insert(sp.begin(), clouds.begin(), clouds.begin() + 3);
  // Enemies at a few headings.
  const int heads[4] = {2, 5, 9, 13};
  const int spots[4][2] = {{60, 180}, {200, 170}, {70, 60}, {190, 80}};
  for (int k = 0; k < 4; ++k) {
    int code = 0, a = 0;
    const int d = heads[k];
    switch (e) {
      case 0: code = bd.b(rom::Codes01.at + d); a = bd.b(rom::Attrs01.at + d); break;
      case 1: code = bd.b(rom::Codes01.at + d) + 16; a = bd.b(rom::Attrs01.at + d) + 53; break;
      // This table has 32 headings of two bytes, so a heading in sixteenths advances four bytes: d
      // = 5 reads entry 10.
      case 2: code = bd.b(rom::Frames2.at + 4 * d); a = bd.b(rom::Frames2.at + 1 + 4 * d); break;
      case 3: code = bd.b(rom::Codes3.at + d); a = bd.b(rom::Attrs3.at + d); break;
      // Era 4 ignores the heading and shows four consecutive pictures instead.
      default: code = 216 + k; a = 97; break;
    }
    sp.push_back({spots[k][0], spots[k][1], code & 0xFF, a & 0xFF});
  }
  sp.push_back({112, 150, e == 4 ? 0x41 : 77, e == 4 ? 68 : 98});
  sp.push_back({168, 104, 77, 98});
  // The boss, flying right, two sprites stacked.
  if (e == 4) {
    sp.push_back({40, 200, 213, 112});
    sp.push_back({40, 216, 212, 112});
  } else {
    // Taking 128 off clears the mirror bit 7, which the table holds set for flying left. The nose,
    // at the smaller Y, then appears to the right of the tail.
    const int d = bd.b(rom::BossCodes.at + 16 * e), t = bd.b(rom::BossCodes.at + 1 + 16 * e), f = bd.b(rom::BossAttrs.at + e) - 128;
    sp.push_back({40, 200, d, f});
    sp.push_back({40, 216, t, f});
  }
  sp.push_back({210, 40, 128, 117});
  sp.insert(sp.end(), clouds.begin() + 3, clouds.end());

  Picture p(224 * kScale, 256 * kScale, {0, 0, 0});
  auto drawTiles = [&](bool front) {
    for (int i = 0; i < 1024; ++i) {
      const int line = 8 * (i >> 5) - 16;
      if (line < 0 || line > 216) continue;
      const int a = colour[static_cast<std::size_t>(i)];
      // Attribute bit 4 puts a tile in front of the sprites; the second pass repaints only those
      // cells, leaving out pixel 0.
      if (front && !(a & 0x10)) continue;
      bd.drawTile(p, kScale * (216 - line), kScale * 8 * (i & 31), video[static_cast<std::size_t>(i)], a, kScale, front);
    }
  };
  // The order makes the layering: every visible tile opaque first, then sprites from the back of
  // the list to its head, then the front tiles.
  drawTiles(false);
  for (auto it = sp.rbegin(); it != sp.rend(); ++it) bd.drawSprite(p, kScale * (224 - it->y), kScale * it->x, it->code, it->attr, kScale);
  drawTiles(true);
  return p;
}

// ------------------------------------------------------------ PNG files

void pngWrite(png_structp png, png_bytep data, png_size_t n) {
  // The pointer is the vector that writePNG registered with png_set_write_fn.
  auto* out = static_cast<std::vector<u8>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + n);
}
// Deliberately empty: with a null flush function libpng may fall back to its stdio one, which
// would take the vector for a FILE.
void pngFlush(png_structp) {}

std::string writePNG(const std::string& path, const Picture& pic) {
  // Declared before the setjmp, since a jump must not skip the destructor of an object created
  // after it.
  std::vector<u8> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return path + ": cannot start PNG";
  png_infop info = png_create_info_struct(png);
  // libpng reports errors by jumping back to this setjmp, which then returns non-zero, so a
  // failure in any later png call ends here before a file is touched.
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return path + ": PNG encoding failed";
  }
  png_set_write_fn(png, &out, pngWrite, pngFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(pic.w), static_cast<png_uint_32>(pic.h), 8, PNG_COLOR_TYPE_RGBA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < pic.h; ++y) png_write_row(png, const_cast<png_bytep>(&pic.rgba[static_cast<std::size_t>(4 * pic.w * y)]));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return writeFile(path, out.data(), out.size());
}

}  // namespace

std::string writeSheets(const ROMs& r, const std::string& dir) {
  if (std::string e = makeDir(dir); !e.empty()) return e;
  const Board bd(r);
  std::string err;
  err += writePNG(dir + "/tiles.png", tileSheet(bd));
  if (err.empty()) err += writePNG(dir + "/sprites.png", spriteSheet(bd));
  if (err.empty()) err += writePNG(dir + "/palette.png", paletteSheet(bd));
  if (err.empty()) err += writePNG(dir + "/headings.png", headingSheet(bd));
  // Testing err in the loop condition skips the remaining eras after a failure.
  for (int e = 0; e < 5 && err.empty(); ++e) err += writePNG(dir + "/era" + std::to_string(e) + ".png", eraScreen(bd, e));
  return err;
}

}  // namespace romgen
