// Enemy icons for the per-era kill table and their drawing.
#include <cstring>

#include "stats/panels.h"

namespace vantor::stats {

std::array<std::optional<video::SpriteImg>, 5> EnemyIcons(const game::Game& g,
                                                          const video::Renderer& r) {
  std::array<std::uint8_t, 5> codes{}, attrs{};
  // The two arrays run in parallel: index i holds the code and attribute of one era's enemy, and
  // the result keeps that index. A slot without a value is drawn as "?" by DrawPanels.
  g.EnemyArt(codes, attrs);
  std::array<std::optional<video::SpriteImg>, 5> out;
  for (int i = 0; i < 5; ++i) out[i] = r.SpriteImage(codes[i], attrs[i]);
  return out;
}

void blitIcon(Image dst, video::ConstImage icon, int x, int y) {
  if (dst.empty() || icon.empty()) return;
  for (int row = 0; row < icon.h; ++row) {
    const int dy = y + row;
    if (dy < 0 || dy >= dst.h) continue;
    for (int col = 0; col < icon.w; ++col) {
      const int dx = x + col;
      if (dx < 0 || dx >= dst.w) continue;
      const std::uint8_t* p = icon.at(col, row);
      // Alpha serves as a mask: a pixel with alpha 128 replaces all four destination bytes, its
      // alpha included.
      if (p[3] != 0) std::memcpy(dst.at(dx, dy), p, 4);
    }
  }
}

}  // namespace vantor::stats
