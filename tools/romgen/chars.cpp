// The character tiles (rv6): font, status icons, progress column, the
// title's big letters, the player's explosion pictures (bank 0), and the
// transition beam and the shot sparks (bank 1). Pixel values: 0 is the
// colour group's background (sky or navy), 1 dark, 2 middle, 3 bright.
#include <cmath>
#include <map>

#include "romgen/art.h"
#include "romgen/canvas.h"
#include "romgen/explosions.h"
#include "romgen/font.h"
#include "romgen/layout.h"
#include "romgen/tables.h"

namespace romgen {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Stores the 8 x 8 tiles of a canvas: cells[row][col] name the codes.
void storeGrid(assets::ROMs& r, const Canvas& c, std::initializer_list<std::initializer_list<int>> cells) {
  int row = 0;
  for (const auto& line : cells) {
    int col = 0;
    for (int code : line) {
      storeTile(r, code, tileOf(c, 8 * col, 8 * row));
      ++col;
    }
    ++row;
  }
}

// A small plane seen from above, pointing up, for the life icon.
Canvas lifePlane() {
  Canvas c(16, 16);
  c.polygon({{8, 1}, {9.5, 5}, {15, 9}, {15, 10.5}, {9.5, 9}, {9, 12.5}, {11.5, 14.5}, {11.5, 15.5},
             {4.5, 15.5}, {4.5, 14.5}, {7, 12.5}, {6.5, 9}, {1, 10.5}, {1, 9}, {6.5, 5}}, 3);
  c.line({8, 3}, {8, 12}, 1.2, 2);
  c.set(7, 4, 1);
  c.set(8, 4, 1);
  return c;
}

void icons(assets::ROMs& r) {
  // One stage: a small pennant in one cell (row 3 of the icon column).
  Canvas one(8, 8);
  one.line({2, 1}, {2, 7}, 1.2, 2);
  one.polygon({{2.5, 1}, {7, 2.5}, {2.5, 4.5}}, 3);
  storeTile(r, tile::kStage1, tileOf(one, 0, 0));
  // Five stages: two chevrons, one above the other, cells 50 (top) and 51
  // (anchor, below).
  Canvas five(8, 16);
  for (double y : {2.0, 9.0}) {
    five.polygon({{0.5, y + 3.5}, {4, y}, {7.5, y + 3.5}, {7.5, y + 6}, {4, y + 2.5}, {0.5, y + 6}}, 3);
  }
  five.outline(1);
  storeTile(r, tile::kFive, tileOf(five, 0, 0));
  storeTile(r, tile::kFive + 1, tileOf(five, 0, 8));
  // Ten stages: a medal, 2 x 2. The anchor column is on the right.
  Canvas ten(16, 16);
  ten.polygon({{4, 0}, {7, 0}, {8, 5}, {9, 0}, {12, 0}, {10, 7}, {6, 7}}, 2);
  ten.circle(8, 10.5, 5.2, 3);
  ten.circle(8, 10.5, 3.2, 1);
  ten.circle(8, 10.5, 1.6, 3);
  storeGrid(r, ten, {{tile::kTen + 2, tile::kTen}, {tile::kTen + 3, tile::kTen + 1}});
  // Thirty stages: a five-pointed star, 2 x 2.
  Canvas star(16, 16);
  std::vector<Vec> s;
  for (int i = 0; i < 10; ++i) {
    const double a = -kPi / 2 + i * kPi / 5;
    const double rad = (i % 2 == 0) ? 7.6 : 3.2;
    s.push_back({8 + rad * std::cos(a), 8.5 + rad * std::sin(a)});
  }
  star.polygon(s, 3);
  star.outline(1);
  star.circle(8, 8.5, 1.5, 2);
  storeGrid(r, star, {{tile::kThirty + 2, tile::kThirty}, {tile::kThirty + 3, tile::kThirty + 1}});
  // Reserve life: 2 x 2; the anchor (12) is the lower left cell.
  const Canvas life = lifePlane();
  storeGrid(r, life, {{tile::kLife + 2, tile::kLife}, {tile::kLife + 3, tile::kLife + 1}});
}

void progress(assets::ROMs& r) {
  // Units of four kills alternate between a bright and a dim plane mark;
  // the top cell shows the kills left over as pips in the next unit's shade.
  auto mark = [](std::uint8_t v) {
    Canvas c(8, 8);
    c.polygon({{4, 0.5}, {5, 3}, {7.5, 4.5}, {7.5, 5.5}, {5, 5}, {4.8, 6.5}, {6, 7.5}, {2, 7.5},
               {3.2, 6.5}, {3, 5}, {0.5, 5.5}, {0.5, 4.5}, {3, 3}},
              v);
    return c;
  };
  storeTile(r, tile::kProgress, tileOf(mark(3), 0, 0));
  storeTile(r, tile::kProgress + 1, tileOf(mark(2), 0, 0));
  for (int n = 0; n < 8; ++n) {
    Canvas c(8, 8);
    const std::uint8_t v = (n & 4) ? 2 : 3;
    for (int i = 0; i < (n & 3); ++i) c.circle(1.5 + 2.5 * i, 4, 1.1, v);
    storeTile(r, tile::kProgress + 2 + n, tileOf(c, 0, 0));
  }
}

// The title's letters, 16 x 16 each (two rows of two tiles, texts 20 and
// 21, which every screen with the title shows): bold strokes lit yellow
// above and orange below, outlined all round.
constexpr std::array<std::array<const char*, 16>, 6> kTitleLetters = {{
    {  // V
        ".11111....11111.",
        ".13331....13331.",
        ".133311..113331.",
        ".133331..133331.",
        ".113331..133311.",
        "..133311113331..",
        "..133331133331..",
        "..112221122211..",
        "...1222112221...",
        "...1222222221...",
        "...1122222211...",
        "....12222221....",
        "....12222221....",
        "....11222211....",
        ".....122221.....",
        ".....111111.....",
    },
    {  // A
        "....11111111....",
        "....13333331....",
        "...1133333311...",
        "...1333333331...",
        "...1333113331...",
        "..113331133311..",
        "..133331133331..",
        "..122211112221..",
        ".11222222222211.",
        ".12222222222221.",
        ".12222111122221.",
        ".122211..112221.",
        "112221....122211",
        "122221....122221",
        "112211....112211",
        ".1111......1111.",
    },
    {  // N
        ".11111....11111.",
        ".133311...13331.",
        ".1333311..13331.",
        ".13333311.13331.",
        ".13333331.13331.",
        ".13333331113331.",
        ".13333333113331.",
        ".12221222212221.",
        ".12221222222221.",
        ".12221122222221.",
        ".12221112222221.",
        ".12221.11222221.",
        ".12221..1122221.",
        ".12221...122221.",
        ".11111...112211.",
        "..........1111..",
    },
    {  // T
        "1111111111111111",
        "1333333333333331",
        "1333333333333331",
        "1333333333333331",
        "1111113333111111",
        ".....133331.....",
        ".....133331.....",
        ".....122221.....",
        ".....122221.....",
        ".....122221.....",
        ".....122221.....",
        ".....122221.....",
        ".....122221.....",
        ".....122221.....",
        ".....111111.....",
        "................",
    },
    {  // O
        ".....111111.....",
        "...1113333111...",
        "..113333333311..",
        "..133333333331..",
        ".11333311333311.",
        ".13333111133331.",
        ".133311..113331.",
        ".12221....12221.",
        ".122211..112221.",
        ".12222111122221.",
        ".11222211222211.",
        "..122222222221..",
        "..112222222211..",
        "...1112222111...",
        ".....111111.....",
        "................",
    },
    {  // R
        ".1111111111.....",
        ".133333333111...",
        ".133333333331...",
        "11333333333311..",
        "13333111133331..",
        "13333111113331..",
        "13333333333331..",
        "11222222222211..",
        ".122222222211...",
        ".12221222211....",
        ".122211222211...",
        ".12221112222111.",
        ".12221.11222221.",
        ".12221..1122221.",
        ".11111...112221.",
        "..........11111.",
    },

}};

// Under the letters, on the screens that also show text 1: a speed stripe
// the title's width, thin and broken at the left, full at the right.
constexpr std::array<const char*, 8> kTitleStripe = {
    ".......................................................................................111111...",
    ".....................................111111111111111111111111111111111111111111111111113333331..",
    ".1111.....11111.....11111.....1111111333333333333333333333333333333333333333333333333333333331..",
    "133331...1333331...1333331...13333333333333333333333333333333333333333333333333333333333333331..",
    "122221...1222221...1222221...12222222222222222222222222222222222222222222222222222222222222221..",
    ".1111.....11111.....11111.....1111111222222222222222222222222222222222222222222222222222222221..",
    ".....................................111111111111111111111111111111111111111111111111112222221..",
    ".......................................................................................111111...",
};

void bigTitle(assets::ROMs& r) {
  for (std::size_t i = 0; i < kTitleLetters.size(); ++i) {
    const Canvas c = fromText(kTitleLetters[i], 16);
    const int b = tile::kBigTitle + 4 * static_cast<int>(i);
    storeGrid(r, c, {{b, b + 1}, {b + 2, b + 3}});
  }
  const Canvas stripe = fromText(kTitleStripe, 96);
  for (int k = 0; k < 12; ++k) storeTile(r, tile::kBigTitle3 + k, tileOf(stripe, 8 * k, 0));
}

// Boot fills the screen with 2 x 2 blocks of tiles 0x56 ('V'), 0x83, 0xC7
// and 0xEF while it clears it; the other three are twinkling stars, so the
// start-up screen is a field of the title's initial among stars.
bool isBootTile(int code) { return code == 0x83 || code == 0xC7 || code == 0xEF; }

void bootTiles(assets::ROMs& r) {
  const double sizes[3] = {2.6, 1.8, 3.2};
  for (int i = 0; i < 3; ++i) {
    Canvas c(8, 8);
    const double s = sizes[i];
    c.polygon({{4, 4 - s}, {4.6, 3.4}, {4 + s, 4}, {4.6, 4.6}, {4, 4 + s}, {3.4, 4.6}, {4 - s, 4}, {3.4, 3.4}}, 2);
    c.set(3, 3, 3);
    storeTile(r, i == 0 ? 0x83 : i == 1 ? 0xC7 : 0xEF, tileOf(c, 0, 0));
  }
}

void beamTiles(assets::ROMs& r) {
  // Arms (right-hand arm as stored; the left one is mirrored by its
  // colour bits): a horizontal band thickening with the cell's count.
  for (int v = 0; v <= 11; ++v) {
    TilePic t{};
    const int core = v >= 8 ? 6 : v >= 5 ? 4 : v >= 3 ? 2 : 0;
    const int glow = v == 0 ? 0 : v <= 2 ? v : core + 2;
    for (int y = 0; y < 8; ++y) {
      const double d = std::abs(y + 0.5 - 4.0);
      std::uint8_t p = 0;
      if (d < glow / 2.0) p = v <= 2 ? static_cast<std::uint8_t>(v) : 2;
      if (d < core / 2.0) p = 3;
      for (int x = 0; x < 8; ++x) t[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = p;
    }
    storeTile(r, 256 + tile1::kArm + v, t);
  }
  // Hub middle (the cell right of the centre as stored): a disc about the
  // centre of the two cells, growing with the count.
  for (int v = 0; v <= 13; ++v) {
    Canvas c(8, 8);
    if (v > 0) {
      const double rad = 1.0 + 0.55 * v;
      c.circle(0, 4, rad + 1.5, 1);
      c.circle(0, 4, rad + 0.7, 2);
      c.circle(0, 4, rad, 3);
    }
    storeTile(r, 256 + tile1::kHubMiddle + v, tileOf(c, 0, 0));
  }
  // Hub sides (the cell above and right of the centre as stored): the
  // top of the same glow, centred 12 pixels below the cell's top.
  for (int v = 0; v <= 5; ++v) {
    Canvas c(8, 8);
    if (v > 0) {
      const double rad = 4.0 + 1.5 * v;
      c.circle(0, 12, rad + 1.0, 1);
      c.circle(0, 12, rad, 2);
      c.circle(0, 12, rad - 2.0, 3);
    }
    storeTile(r, 256 + tile1::kHubSide + v, tileOf(c, 0, 0));
  }
}

}  // namespace

ExplosionArt explosionArt() {
  ExplosionArt art;
  // Five 48 x 40 pictures (x to the right, y down), centred on the plane.
  std::vector<Canvas> pics;
  for (const Pic40& p : kPlayerBlast) pics.push_back(fromText(p, 48));
  // The fifth picture is the last one drawn (state 131), and nothing
  // erases it: a turn after a lost life in the same era starts without a
  // wipe. It is empty, so the explosion fades out to the sky.
  pics.emplace_back(48, 40);
  std::map<TilePic, std::uint8_t> seen;
  TilePic empty{};
  seen.emplace(empty, tile::kSky);
  int next = tile::kExplosion;
  for (int k = 0; k < 5; ++k) {
    for (int row = 0; row < 6; ++row) {
      for (int colm = 0; colm < 5; ++colm) {
        // Row 0 is the rightmost strip of the picture, columns go down.
        const TilePic t = tileOf(pics[static_cast<std::size_t>(k)], 40 - 8 * row, 8 * colm);
        auto it = seen.find(t);
        std::uint8_t code;
        if (it != seen.end()) {
          code = it->second;
        } else {
          if (next == tile::kExplosionEnd) next = tile::kMore;
          if (next == tile::kMoreEnd) next = tile::kMore2;
          while (isBootTile(next)) ++next;
          code = static_cast<std::uint8_t>(next++);
          seen.emplace(t, code);
          art.tiles.emplace_back(code, t);
        }
        art.codes[static_cast<std::size_t>(k)][static_cast<std::size_t>(5 * row + colm)] = code;
      }
    }
  }
  if (next > 0x100) art.tiles.clear();  // out of room: reported by buildChars
  return art;
}

std::string buildChars(assets::ROMs& r) {
  r.Chars.fill(0);
  for (const char* p = fontCharacters(); *p; ++p) {
    TilePic t;
    if (glyph(*p, t)) storeTile(r, charCode(*p), t);
  }
  icons(r);
  progress(r);
  bigTitle(r);
  const ExplosionArt ex = explosionArt();
  if (ex.tiles.empty()) return "explosion pictures need more tiles than there are\n";
  // The program draws the explosion with both mirror bits set (colour
  // 0xC1 + era), so the tiles are stored turned half a turn.
  for (const auto& [code, pic] : ex.tiles) storeTile(r, code, pic, 0xC0);
  bootTiles(r);
  beamTiles(r);
  const ShotArt shot = shotArt();
  if (shot.tiles.size() > 0xF1 - tile1::kShot) return "shot patterns need more tiles than there are\n";
  for (const auto& [code, pic] : shot.tiles) storeTile(r, 256 + code, pic);
  return "";
}

}  // namespace romgen
