// The character tiles (rv6): font, status icons, progress column, the
// title's big letters, the player's explosion pictures (bank 0), and the
// transition beam and the shot sparks (bank 1). Pixel values: 0 is the
// colour group's background (sky or navy), 1 dark, 2 middle, 3 bright.
#include <map>

#include "romgen/art.h"
#include "romgen/canvas.h"
#include "romgen/explosions.h"
#include "romgen/font.h"
#include "romgen/layout.h"
#include "romgen/tables.h"

namespace romgen {
namespace {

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

// One stage: a small pennant.
constexpr std::array<const char*, 8> kStageOne = {
    "........",
    ".233....",
    ".233333.",
    ".2333...",
    ".22.....",
    ".22.....",
    ".22.....",
    "........",
};

// Five stages: two chevrons, the top cell then the anchor below.
constexpr std::array<const char*, 16> kStageFive = {
    "........",
    "...1....",
    "..131...",
    ".13331..",
    "1333331.",
    "33311331",
    "331..131",
    "31....1.",
    "1..1....",
    "..131...",
    ".13331..",
    "1333331.",
    "33311331",
    "331..131",
    "31....1.",
    "1.......",
};

// Ten stages: a medal on a ribbon, 2 x 2 (the anchor column on the right).
constexpr std::array<const char*, 16> kStageTen = {
    "....222..222....",
    "....222..222....",
    ".....22.222.....",
    ".....222222.....",
    ".....222222.....",
    "......2332......",
    ".....333333.....",
    "....33311333....",
    "...3331111333...",
    "...3311331133...",
    "...3313333133...",
    "...3311331133...",
    "...3331111333...",
    "....33311333....",
    ".....333333.....",
    ".......33.......",
};

// Thirty stages: a star, 2 x 2.
constexpr std::array<const char*, 16> kStageThirty = {
    "................",
    ".......11.......",
    "......1331......",
    "......1331......",
    "......1331......",
    ".11111333311111.",
    "1333333333333331",
    ".13333322333331.",
    "..113322223311..",
    "....13322331....",
    "....13333331....",
    "...1333333331...",
    "...1333113331...",
    "...1311..1131...",
    "....1......1....",
    "................",
};

// A reserve life: a small plane seen from above, 2 x 2.
constexpr std::array<const char*, 16> kLifeArt = {
    "................",
    "................",
    ".......33.......",
    ".......22.......",
    ".......11.......",
    "......3223......",
    "....33322333....",
    "...3333223333...",
    "..333332233333..",
    ".3333..22..3333.",
    ".......22.......",
    ".......22.......",
    ".......33.......",
    "......3333......",
    "....3333333.....",
    "................",
};

// The progress column: a bright and a dim plane mark, then the kills left over as pips (0-3 in the next unit's shade, bright then dim).
constexpr std::array<std::array<const char*, 8>, 10> kProgressArt = {{
    {
        "........",
        "........",
        "...33...",
        "..3333..",
        "3333333.",
        "...33...",
        "...33...",
        "........",
    },
    {
        "........",
        "........",
        "...22...",
        "..2222..",
        "2222222.",
        "...22...",
        "...22...",
        "........",
    },
    {
        "........",
        "........",
        "........",
        "........",
        "........",
        "........",
        "........",
        "........",
    },
    {
        "........",
        "........",
        "........",
        ".3......",
        ".3......",
        "........",
        "........",
        "........",
    },
    {
        "........",
        "........",
        "........",
        ".3.33...",
        ".3.33...",
        "........",
        "........",
        "........",
    },
    {
        "........",
        "........",
        "........",
        ".3.33.3.",
        ".3.33.3.",
        "........",
        "........",
        "........",
    },
    {
        "........",
        "........",
        "........",
        "........",
        "........",
        "........",
        "........",
        "........",
    },
    {
        "........",
        "........",
        "........",
        ".2......",
        ".2......",
        "........",
        "........",
        "........",
    },
    {
        "........",
        "........",
        "........",
        ".2.22...",
        ".2.22...",
        "........",
        "........",
        "........",
    },
    {
        "........",
        "........",
        "........",
        ".2.22.2.",
        ".2.22.2.",
        "........",
        "........",
        "........",
    },
}};

// The stars of the start-up screen (tiles 0x83, 0xC7, 0xEF).
constexpr std::array<std::array<const char*, 8>, 3> kBootStars = {{
    {
        "........",
        "........",
        "........",
        "...32...",
        "...22...",
        "........",
        "........",
        "........",
    },
    {
        "........",
        "........",
        "........",
        "...32...",
        "...22...",
        "........",
        "........",
        "........",
    },
    {
        "........",
        "........",
        "........",
        "...32...",
        "...22...",
        "........",
        "........",
        "........",
    },
}};

// The beam's arm cells by count 0-11: a band thickening with the count.
constexpr std::array<std::array<const char*, 8>, 12> kBeamArm = {{
    {
        "........",
        "........",
        "........",
        "........",
        "........",
        "........",
        "........",
        "........",
    },
    {
        "........",
        "........",
        "........",
        "........",
        "........",
        "........",
        "........",
        "........",
    },
    {
        "........",
        "........",
        "........",
        "22222222",
        "22222222",
        "........",
        "........",
        "........",
    },
    {
        "........",
        "........",
        "22222222",
        "33333333",
        "33333333",
        "22222222",
        "........",
        "........",
    },
    {
        "........",
        "........",
        "22222222",
        "33333333",
        "33333333",
        "22222222",
        "........",
        "........",
    },
    {
        "........",
        "22222222",
        "33333333",
        "33333333",
        "33333333",
        "33333333",
        "22222222",
        "........",
    },
    {
        "........",
        "22222222",
        "33333333",
        "33333333",
        "33333333",
        "33333333",
        "22222222",
        "........",
    },
    {
        "........",
        "22222222",
        "33333333",
        "33333333",
        "33333333",
        "33333333",
        "22222222",
        "........",
    },
    {
        "22222222",
        "33333333",
        "33333333",
        "33333333",
        "33333333",
        "33333333",
        "33333333",
        "22222222",
    },
    {
        "22222222",
        "33333333",
        "33333333",
        "33333333",
        "33333333",
        "33333333",
        "33333333",
        "22222222",
    },
    {
        "22222222",
        "33333333",
        "33333333",
        "33333333",
        "33333333",
        "33333333",
        "33333333",
        "22222222",
    },
    {
        "22222222",
        "33333333",
        "33333333",
        "33333333",
        "33333333",
        "33333333",
        "33333333",
        "22222222",
    },
}};

// The beam's hub, the cell right of the centre, by count 0-13: a growing glow.
constexpr std::array<std::array<const char*, 8>, 14> kBeamHub = {{
    {
        "........",
        "........",
        "........",
        "........",
        "........",
        "........",
        "........",
        "........",
    },
    {
        "........",
        "11......",
        "221.....",
        "321.....",
        "321.....",
        "221.....",
        "11......",
        "........",
    },
    {
        "1.......",
        "211.....",
        "321.....",
        "3321....",
        "3321....",
        "321.....",
        "211.....",
        "1.......",
    },
    {
        "11......",
        "321.....",
        "3321....",
        "3331....",
        "3331....",
        "3321....",
        "321.....",
        "11......",
    },
    {
        "221.....",
        "3321....",
        "3332....",
        "33321...",
        "33321...",
        "3332....",
        "3321....",
        "221.....",
    },
    {
        "3221....",
        "33321...",
        "33321...",
        "33331...",
        "33331...",
        "33321...",
        "33321...",
        "3221....",
    },
    {
        "33221...",
        "33321...",
        "333321..",
        "333321..",
        "333321..",
        "333321..",
        "33321...",
        "33221...",
    },
    {
        "33321...",
        "333321..",
        "333331..",
        "333332..",
        "333332..",
        "333331..",
        "333321..",
        "33321...",
    },
    {
        "333321..",
        "333332..",
        "3333321.",
        "3333321.",
        "3333321.",
        "3333321.",
        "333332..",
        "333321..",
    },
    {
        "3333321.",
        "3333321.",
        "3333331.",
        "3333332.",
        "3333332.",
        "3333331.",
        "3333321.",
        "3333321.",
    },
    {
        "3333321.",
        "33333321",
        "33333321",
        "33333321",
        "33333321",
        "33333321",
        "33333321",
        "3333321.",
    },
    {
        "33333321",
        "33333331",
        "33333332",
        "33333332",
        "33333332",
        "33333332",
        "33333331",
        "33333321",
    },
    {
        "33333332",
        "33333332",
        "33333332",
        "33333333",
        "33333333",
        "33333332",
        "33333332",
        "33333332",
    },
    {
        "33333332",
        "33333333",
        "33333333",
        "33333333",
        "33333333",
        "33333333",
        "33333333",
        "33333332",
    },
}};

// The hub's sides, the cell above and right of the centre, by count 0-5.
constexpr std::array<std::array<const char*, 8>, 6> kBeamSide = {{
    {
        "........",
        "........",
        "........",
        "........",
        "........",
        "........",
        "........",
        "........",
    },
    {
        "........",
        "........",
        "........",
        "........",
        "........",
        "........",
        "111.....",
        "22211...",
    },
    {
        "........",
        "........",
        "........",
        "........",
        "111.....",
        "22211...",
        "222211..",
        "3322211.",
    },
    {
        "........",
        "........",
        "........",
        "1111....",
        "222211..",
        "2222211.",
        "33322211",
        "33333221",
    },
    {
        "........",
        "111.....",
        "222111..",
        "2222211.",
        "33322221",
        "33333222",
        "33333322",
        "33333332",
    },
    {
        "11111...",
        "2222211.",
        "22222211",
        "33332222",
        "33333322",
        "33333332",
        "33333333",
        "33333333",
    },
}};


void tile8(assets::ROMs& r, int code, const std::array<const char*, 8>& art) { storeTile(r, code, tileOf(fromText(art, 8), 0, 0)); }

void icons(assets::ROMs& r) {
  // One stage, in one cell (row 3 of the icon column).
  tile8(r, tile::kStage1, kStageOne);
  // Five stages: cells 50 (top) and 51 (anchor, below).
  const Canvas five = fromText(kStageFive, 8);
  storeTile(r, tile::kFive, tileOf(five, 0, 0));
  storeTile(r, tile::kFive + 1, tileOf(five, 0, 8));
  // Ten and thirty stages, 2 x 2 with the anchor column on the right.
  storeGrid(r, fromText(kStageTen, 16), {{tile::kTen + 2, tile::kTen}, {tile::kTen + 3, tile::kTen + 1}});
  storeGrid(r, fromText(kStageThirty, 16), {{tile::kThirty + 2, tile::kThirty}, {tile::kThirty + 3, tile::kThirty + 1}});
  // Reserve life: 2 x 2; the anchor (12) is the lower left cell.
  storeGrid(r, fromText(kLifeArt, 16), {{tile::kLife + 2, tile::kLife}, {tile::kLife + 3, tile::kLife + 1}});
}

void progress(assets::ROMs& r) {
  for (std::size_t i = 0; i < kProgressArt.size(); ++i) tile8(r, tile::kProgress + static_cast<int>(i), kProgressArt[i]);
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
  const int codes[3] = {0x83, 0xC7, 0xEF};
  for (std::size_t i = 0; i < 3; ++i) tile8(r, codes[i], kBootStars[i]);
}

// The transition beam (bank 1): arms (the right-hand arm as stored; the
// left one is mirrored by its colour bits), the hub's middle and sides,
// one picture per count.
void beamTiles(assets::ROMs& r) {
  for (std::size_t v = 0; v < kBeamArm.size(); ++v) tile8(r, 256 + tile1::kArm + static_cast<int>(v), kBeamArm[v]);
  for (std::size_t v = 0; v < kBeamHub.size(); ++v) tile8(r, 256 + tile1::kHubMiddle + static_cast<int>(v), kBeamHub[v]);
  for (std::size_t v = 0; v < kBeamSide.size(); ++v) tile8(r, 256 + tile1::kHubSide + static_cast<int>(v), kBeamSide[v]);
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
