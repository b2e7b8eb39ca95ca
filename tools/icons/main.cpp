// vantor-icons ROMSET OUTDIR: the program's icons, drawn from the ROM set's
// own art: the player's plane sprite heading up, in the colours the
// machine gives it, on a transparent ground, scaled without smoothing to
// OUTDIR/vantor-N.png for N = 32, 48, 64, 128 and 256 (whole multiples of
// the 16-pixel sprite).
#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "assets/gfx.h"
#include "assets/roms.h"
#include "game/cells.h"
#include "game/game.h"
#include "video/png.h"

namespace {

using namespace vantor;

constexpr int kFirstPlaneCode = 8;  // codes 8-16: a quarter turn of headings, left to down
constexpr int kIconCode = 16;       // heading down; drawn flipped top to bottom it heads up
constexpr std::array<int, 5> kSizes{32, 48, 64, 128, 256};
constexpr int kMaxFrames = 4000;

// The colour attribute the machine gives the player's plane: booted and run
// until the plane is on screen.
bool planeAttribute(const assets::ROMs& roms, std::uint8_t& attr) {
  auto g = std::make_unique<game::Game>();
  g->SetROM(roms.Main);
  g->In0 = g->In1 = g->In2 = 0xFF;
  g->Dsw0 = 0xFF;
  g->Dsw1 = 0x4B;
  g->Boot();
  for (int f = 0; f < kMaxFrames; ++f) {
    if (!g->Frame()) return false;
    const int code = g->rb(game::cell::SpriteA + 1);
    if (code >= kFirstPlaneCode && code <= kFirstPlaneCode + 8 && g->rb(game::cell::SpriteB + 1) != 0) {
      attr = g->rb(game::cell::SpriteB);
      return true;
    }
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: vantor-icons ROMSET OUTDIR\n", stderr);
    return 2;
  }
  assets::ROMs roms;
  if (auto e = assets::Load(argv[1], roms); !e.empty()) {
    std::fprintf(stderr, "vantor-icons: %s: %s\n", argv[1], e.c_str());
    return 1;
  }
  std::uint8_t attr = 0;
  if (!planeAttribute(roms, attr)) {
    std::fputs("vantor-icons: the player's plane never appeared\n", stderr);
    return 1;
  }
  const auto palette = assets::Palette(roms);
  const auto tile = assets::DecodeSprites(roms)[kIconCode];
  // Sprites are stored turned a quarter: screen column u is sprite row
  // 15 - u, screen row v sprite column v; flipped top to bottom, row v
  // shows sprite column 15 - v. Pixel value 0 is transparent.
  std::array<std::array<std::uint8_t, 4>, 256> art{};
  for (int v = 0; v < 16; ++v) {
    for (int u = 0; u < 16; ++u) {
      const int p = tile[15 - u][15 - v];
      if (p == 0) continue;
      const assets::RGB c = palette[roms.SprLUT[(attr & 0x3F) * 4 + p] & 0x0F];
      art[v * 16 + u] = {c.R, c.G, c.B, 255};
    }
  }
  for (int n : kSizes) {
    const int k = n / 16;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(n) * n * 4);
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x)
        for (int i = 0; i < 4; ++i)
          rgba[(static_cast<std::size_t>(y) * n + x) * 4 + i] = art[(y / k) * 16 + x / k][i];
    const std::string path = std::string(argv[2]) + "/vantor-" + std::to_string(n) + ".png";
    if (auto e = video::WritePNG(path, rgba.data(), n, n); !e.empty()) {
      std::fprintf(stderr, "vantor-icons: %s\n", e.c_str());
      return 1;
    }
  }
  return 0;
}
