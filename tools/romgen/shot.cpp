// The player's shot: a round spark, five pixels across, drawn
// as up to four character tiles around its position. The program indexes
// the pattern table by the shot's position within a character cell (Y + 7
// and X + 7 modulo 8) and overlays cells a, a + 1, a + 32 and a + 33.
#include <map>

#include "romgen/art.h"
#include "romgen/layout.h"

namespace romgen {

namespace {
constexpr const char* kSpark =
    "01110"
    "12321"
    "13331"
    "12321"
    "01110";
}  // namespace

ShotArt shotArt() {
  ShotArt art;
  // Tiles in the cell's own terms: row r (a larger row is further left on
  // screen, row 8 is row 0 of the next video line) and column k (down).
  using Raw = std::array<std::array<std::uint8_t, 8>, 8>;
  std::map<Raw, std::uint8_t> seen;
  std::uint8_t next = tile1::kShot;
  for (int yr = 0; yr < 8; ++yr) {
    for (int xr = 0; xr < 8; ++xr) {
      // The spark, five pixels across: a white core with orange corners
      // inside a dark rim, so it shows on the pale day skies and at night.
      Raw cells[2][2] = {};
      auto plot = [&](int r, int k, std::uint8_t v) {
        cells[r / 8][k / 8][r % 8][k % 8] = v;
      };
      for (int i = 0; i < 25; ++i) {
        const std::uint8_t v = static_cast<std::uint8_t>(kSpark[i] - '0');
        if (v) plot(yr + i / 5, xr + i % 5, v);
      }
      const std::size_t base = static_cast<std::size_t>(64 * yr + 8 * xr);
      // Order of the table: a, a + 1, a + 32, a + 33.
      const Raw* order[4] = {&cells[0][0], &cells[0][1], &cells[1][0], &cells[1][1]};
      for (int c = 0; c < 4; ++c) {
        const Raw& t = *order[c];
        bool any = false;
        for (const auto& row : t)
          for (std::uint8_t v : row) any |= v != 0;
        std::uint8_t code = 0;
        if (any) {
          auto it = seen.find(t);
          if (it == seen.end()) {
            code = next++;
            seen.emplace(t, code);
            TilePic pic{};
            for (int r = 0; r < 8; ++r)
              for (int k = 0; k < 8; ++k) pic[k][7 - r] = t[r][k];
            art.tiles.emplace_back(code, pic);
          } else {
            code = it->second;
          }
        }
        art.table[base + 2 * c] = code;
        // Offset 0x20 selects the second tile bank and keeps the era's
        // colour group; bit 4 stays clear so the undo pass erases it.
        art.table[base + 2 * c + 1] = code ? 0x20 : 0x00;
      }
    }
  }
  return art;
}

HeadingPick pickHeading(int index, int n) {
  const int step = 256 / n;
  const int a = (index * step) & 0xFF;
  HeadingPick p{};
  if (a <= 64) {
    p.picture = a / step;
  } else if (a <= 128) {
    p.picture = (128 - a) / step;
    p.flipX = true;
  } else if (a < 192) {
    p.picture = (a - 128) / step;
    p.flipX = p.flipY = true;
  } else {
    p.picture = (256 - a) / step;
    p.flipY = true;
  }
  return p;
}

std::uint8_t headingAttr(std::uint8_t group, const HeadingPick& p) {
  std::uint8_t a = static_cast<std::uint8_t>(group & 0x3F);
  if (!p.flipY) a |= 0x40;
  if (p.flipX) a |= 0x80;
  return a;
}

}  // namespace romgen
