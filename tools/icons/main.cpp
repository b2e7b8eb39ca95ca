// vantor-icons ROMSET OUTDIR: the program's icons, drawn from the ROM set's
// own art: the player's plane sprite heading up, in the colours the
// machine gives it, on a transparent ground, scaled without smoothing to
// OUTDIR/vantor-N.png for N = 32, 48, 64, 128, 192, 256 and 512 (whole
// multiples of the 16-pixel sprite). For the page also
// OUTDIR/vantor-maskable-512.png (opaque ground, the plane inside the
// middle circle that every mask shape keeps) and OUTDIR/favicon.ico (the
// 32 and 48 pixel pictures as PNG entries).
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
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
constexpr std::array<int, 7> kSizes{32, 48, 64, 128, 192, 256, 512};
constexpr int kMaskable = 512;
// The ground of the maskable icon: the page's theme colour.
constexpr std::array<std::uint8_t, 4> kGround{0x10, 0x20, 0x3a, 255};
constexpr std::array<int, 2> kFavicon{32, 48};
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

// The 16 x 16 art scaled by k into an n x n picture, its top left corner
// at (off, off); the rest is `ground`.
std::vector<std::uint8_t> scaled(const std::array<std::array<std::uint8_t, 4>, 256>& art, int n, int k, int off,
                                 std::array<std::uint8_t, 4> ground) {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(n) * n * 4);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      const int u = (x - off) / k, v = (y - off) / k;
      const bool in = x >= off && y >= off && u < 16 && v < 16;
      const auto& c = in && art[v * 16 + u][3] != 0 ? art[v * 16 + u] : ground;
      for (int i = 0; i < 4; ++i) rgba[(static_cast<std::size_t>(y) * n + x) * 4 + i] = c[i];
    }
  }
  return rgba;
}

std::string readAll(const std::string& path, std::vector<char>& out) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return "cannot read " + path;
  out.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  return {};
}

// An icon file of PNG entries: the 6-byte header, a 16-byte directory
// entry per picture (its size, 32 bits a pixel, the byte count and the
// offset of its PNG), then the PNGs.
std::string writeICO(const std::string& path, const std::vector<std::vector<char>>& pngs,
                     const std::array<int, 2>& sizes) {
  std::vector<std::uint8_t> out;
  auto u16 = [&](unsigned v) { out.push_back(v & 0xFF); out.push_back((v >> 8) & 0xFF); };
  auto u32 = [&](std::size_t v) { u16(v & 0xFFFF); u16((v >> 16) & 0xFFFF); };
  u16(0);
  u16(1);
  u16(static_cast<unsigned>(pngs.size()));
  std::size_t offset = 6 + 16 * pngs.size();
  for (std::size_t i = 0; i < pngs.size(); ++i) {
    out.push_back(static_cast<std::uint8_t>(sizes[i]));
    out.push_back(static_cast<std::uint8_t>(sizes[i]));
    out.push_back(0);
    out.push_back(0);
    u16(1);
    u16(32);
    u32(pngs[i].size());
    u32(offset);
    offset += pngs[i].size();
  }
  for (const auto& p : pngs) out.insert(out.end(), p.begin(), p.end());
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
  return f.good() ? std::string() : "cannot write " + path;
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
  const std::string dir = argv[2];
  auto fail = [](const std::string& e) {
    std::fprintf(stderr, "vantor-icons: %s\n", e.c_str());
    return 1;
  };
  for (int n : kSizes) {
    const auto rgba = scaled(art, n, n / 16, 0, {0, 0, 0, 0});
    if (auto e = video::WritePNG(dir + "/vantor-" + std::to_string(n) + ".png", rgba.data(), n, n); !e.empty())
      return fail(e);
  }
  // Half the width: the plane's corners stay inside the circle of 40 % of
  // the width that a maskable icon may keep.
  const auto mask = scaled(art, kMaskable, kMaskable / 32, kMaskable / 4, kGround);
  const std::string maskPath = dir + "/vantor-maskable-" + std::to_string(kMaskable) + ".png";
  if (auto e = video::WritePNG(maskPath, mask.data(), kMaskable, kMaskable); !e.empty()) return fail(e);
  std::vector<std::vector<char>> pngs(kFavicon.size());
  for (std::size_t i = 0; i < kFavicon.size(); ++i) {
    const std::string png = dir + "/vantor-" + std::to_string(kFavicon[i]) + ".png";
    if (auto e = readAll(png, pngs[i]); !e.empty()) return fail(e);
  }
  if (auto e = writeICO(dir + "/favicon.ico", pngs, kFavicon); !e.empty()) return fail(e);
  return 0;
}
