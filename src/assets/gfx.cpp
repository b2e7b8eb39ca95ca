#include "assets/gfx.h"

#include <cmath>

namespace vantor::assets {

std::vector<double> resistorWeights(std::span<const double> ohms, double pulldown) {
  const std::size_t n = ohms.size();
  std::vector<double> w(n, 0.0);
  double sum = 0;
  for (std::size_t i = 0; i < n; ++i) {
    double g = pulldown > 0 ? 1.0 / pulldown : 0.0;
    for (std::size_t j = 0; j < n; ++j) {
      if (j != i) g += 1.0 / ohms[j];
    }
    const double q = 1.0 / g;
    w[i] = q / (ohms[i] + q);
    sum += w[i];
  }
  for (double& x : w) x = x * 255.0 / sum;
  return w;
}

namespace {

// Five PROM bits in weight order -> one channel byte.
std::uint8_t channel(const std::vector<double>& w, const std::array<int, 5>& bits) {
  double v = 0;
  for (std::size_t k = 0; k < 5; ++k) {
    if (bits[k]) v += w[k];
  }
  const double r = std::round(v);  // halves away from zero
  return static_cast<std::uint8_t>(r > 255 ? 255 : r);
}

// The pixel rule shared by characters and sprites: byte b holds four
// horizontally adjacent pixels, the low nibble the high pixel bit.
constexpr std::uint8_t pixel(std::uint8_t b, int c) {
  const int s = c & 3;
  return static_cast<std::uint8_t>(2 * ((b >> (3 - s)) & 1) + ((b >> (7 - s)) & 1));
}

}  // namespace

std::array<RGB, 32> Palette(const ROMs& r) {
  // The last two resistors repeat the second and third; 470-ohm pull-down.
  constexpr std::array<double, 5> ohms{1000, 470, 220, 470, 220};
  const std::vector<double> w = resistorWeights(ohms, 470);
  std::array<RGB, 32> pal{};
  for (int i = 0; i < 32; ++i) {
    const std::uint8_t lo = r.PalLo[i], hi = r.PalHi[i];
    auto bit = [](std::uint8_t v, int b) { return (v >> b) & 1; };
    pal[i].R = channel(w, {bit(hi, 1), bit(hi, 2), bit(hi, 3), bit(hi, 4), bit(hi, 5)});
    pal[i].G = channel(w, {bit(hi, 6), bit(hi, 7), bit(lo, 0), bit(lo, 1), bit(lo, 2)});
    pal[i].B = channel(w, {bit(lo, 3), bit(lo, 4), bit(lo, 5), bit(lo, 6), bit(lo, 7)});
  }
  return pal;
}

std::array<CharTile, 512> DecodeChars(const ROMs& r) {
  std::array<CharTile, 512> out{};
  for (int t = 0; t < 512; ++t) {
    for (int row = 0; row < 8; ++row) {
      for (int c = 0; c < 8; ++c) {
        out[t][row][c] = pixel(r.Chars[16 * t + row + 8 * (c >> 2)], c);
      }
    }
  }
  return out;
}

std::array<SpriteTile, 256> DecodeSprites(const ROMs& r) {
  std::array<SpriteTile, 256> out{};
  for (int t = 0; t < 256; ++t) {
    for (int row = 0; row < 16; ++row) {
      for (int c = 0; c < 16; ++c) {
        out[t][row][c] = pixel(r.Sprites[64 * t + (row & 7) + 32 * (row >> 3) + 8 * (c >> 2)], c);
      }
    }
  }
  return out;
}

}  // namespace vantor::assets
