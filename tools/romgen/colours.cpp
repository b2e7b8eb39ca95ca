// Palette PROMs and colour lookups (ravlin.b4, ravlin.b5, ravlin.e9,
// ravlin.e12). Each of the 32 colours is five PROM bits per channel; the
// bits drive resistors of 1000, 470, 220, 470 and 220 ohms against a
// 470-ohm load, so the bits are chosen to come nearest to the wanted
// colour through those weights.
#include <array>
#include <cmath>
#include <cstdint>

#include "romgen/layout.h"

namespace romgen {
namespace {

using u8 = std::uint8_t;

struct Rgb { int r, g, b; };

std::array<double, 5> weights() {
  const double ohms[5] = {1000, 470, 220, 470, 220};
  const double pulldown = 470;
  std::array<double, 5> w{};
  double sum = 0;
  for (int i = 0; i < 5; ++i) {
    double g = 1.0 / pulldown;
    for (int j = 0; j < 5; ++j)
      if (j != i) g += 1.0 / ohms[j];
    const double q = 1.0 / g;
    w[static_cast<std::size_t>(i)] = q / (ohms[i] + q);
    sum += w[static_cast<std::size_t>(i)];
  }
  for (double& x : w) x = x * 255.0 / sum;
  return w;
}

// The five bits (bit k pairs with weight k) whose level is nearest to v.
int bitsFor(int v, const std::array<double, 5>& w) {
  int best = 0;
  double bestErr = 1e9;
  for (int m = 0; m < 32; ++m) {
    double s = 0;
    for (int k = 0; k < 5; ++k)
      if (m & (1 << k)) s += w[static_cast<std::size_t>(k)];
    const double err = std::fabs(std::round(s) - v);
    if (err < bestErr) { bestErr = err; best = m; }
  }
  return best;
}

// Sprite colours 0-15.
constexpr Rgb kSprite[16] = {
    {0, 0, 0},       {255, 255, 255}, {215, 222, 232}, {150, 160, 188},
    {255, 214, 40},  {232, 44, 40},   {20, 24, 64},    {96, 204, 84},
    {30, 96, 44},    {156, 112, 52},  {150, 72, 196},  {100, 132, 176},
    {255, 142, 24},  {255, 250, 196}, {96, 224, 244},  {124, 20, 32}};
// Tile colours 16-31: navy, the four day skies, then text and fire colours.
constexpr Rgb kTile[16] = {
    {14, 18, 52},    {112, 172, 240}, {92, 184, 170},  {196, 130, 152},
    {112, 128, 154}, {255, 255, 255}, {255, 222, 60},  {255, 142, 30},
    {222, 44, 32},   {84, 222, 92},   {84, 222, 255},  {232, 92, 222},
    {150, 152, 164}, {184, 82, 22},   {0, 0, 0},       {172, 202, 255}};

enum T : u8 { Navy, Sky0, Sky1, Sky2, Sky3, White, Yellow, Orange, Red, Green, Cyan, Magenta, Grey, DarkOrange, Black, LightBlue };
enum S : u8 { sBlack, sWhite, sLight, sGreyBlue, sYellow, sRed, sNavy, sGreen, sDarkGreen, sBrown, sPurple, sSteel, sOrange, sPale, sCyan, sDarkRed };

}  // namespace

std::string buildColours(assets::ROMs& r) {
  const std::array<double, 5> w = weights();
  for (int i = 0; i < 32; ++i) {
    const Rgb c = i < 16 ? kSprite[i] : kTile[i - 16];
    const int rb = bitsFor(c.r, w), gb = bitsFor(c.g, w), bb = bitsFor(c.b, w);
    // Red: hi bits 1-5. Green: hi bits 6-7, lo bits 0-2. Blue: lo bits 3-7.
    r.PalHi[static_cast<std::size_t>(i)] = static_cast<u8>((rb << 1) | ((gb & 3) << 6));
    r.PalLo[static_cast<std::size_t>(i)] = static_cast<u8>((gb >> 2) | (bb << 3));
  }
  // Character groups: [background, dark, middle, bright].
  const u8 sky[5] = {Sky0, Sky1, Sky2, Sky3, Navy};
  std::array<std::array<u8, 4>, 32> cg{};
  cg[0] = {Navy, Red, Orange, White};
  for (int e = 0; e < 5; ++e) {
    cg[1 + e] = {sky[e], Red, Orange, White};        // era colour: text, shots, explosion
    cg[6 + e] = {sky[e], DarkOrange, Orange, Yellow};  // era colour + 5
    cg[11 + e] = {sky[e], Grey, LightBlue, Cyan};      // era colour + 10
  }
  cg[16] = {Navy, Grey, LightBlue, White};
  cg[17] = {Navy, DarkOrange, Orange, Yellow};
  cg[18] = {Navy, Grey, LightBlue, Cyan};
  cg[19] = {Navy, Grey, Green, Green};
  cg[20] = {Navy, DarkOrange, Orange, Yellow};
  cg[21] = {Navy, Grey, Magenta, Magenta};
  cg[22] = {Navy, DarkOrange, Yellow, Orange};
  cg[23] = {Navy, Grey, LightBlue, LightBlue};
  cg[24] = {Navy, Red, Red, Yellow};
  cg[25] = {Navy, DarkOrange, Orange, Yellow};
  cg[26] = {Navy, DarkOrange, Orange, Orange};
  cg[27] = {Navy, DarkOrange, Red, Red};
  for (int g = 28; g < 32; ++g) cg[static_cast<std::size_t>(g)] = {Navy, Grey, LightBlue, White};
  for (int i = 0; i < 256; ++i) r.CharLUT[static_cast<std::size_t>(i)] = cg[static_cast<std::size_t>((i / 4) % 32)][static_cast<std::size_t>(i % 4)];

  // Sprite groups: [unused, outline, body, highlight].
  std::array<std::array<u8, 4>, 64> sg{};
  for (auto& g : sg) g = {sBlack, sNavy, sLight, sWhite};
  const std::array<u8, 4> fire = {sBlack, sDarkRed, sOrange, sPale};
  // Groups 0-15 also flash a dying plane, one per frame.
  sg[0] = {sBlack, sNavy, sSteel, sGreyBlue};
  sg[1] = {sBlack, sRed, sYellow, sPale};
  sg[2] = fire;
  sg[3] = fire;
  sg[4] = {sBlack, sPurple, sCyan, sWhite};       // era-4 bullets
  sg[col::sEra0] = {sBlack, sNavy, sGreen, sYellow};
  sg[6] = {sBlack, sNavy, sCyan, sWhite};
  sg[7] = {sBlack, sPurple, sSteel, sWhite};
  sg[8] = {sBlack, sDarkRed, sRed, sOrange};
  sg[9] = {sBlack, sDarkGreen, sGreen, sPale};
  sg[10] = {sBlack, sDarkRed, sRed, sYellow};     // mines
  sg[11] = {sBlack, sNavy, sDarkRed, sYellow};     // falling objects
  sg[col::sCloud] = {sBlack, sGreyBlue, sLight, sWhite};
  sg[13] = fire;
  sg[14] = fire;
  sg[15] = {sBlack, sNavy, sWhite, sYellow};
  sg[17] = {sBlack, sRed, sYellow, sWhite};       // era-4 boss flash
  sg[col::sEra4] = {sBlack, sNavy, sPurple, sCyan};
  sg[col::sBullet] = {sBlack, sDarkRed, sOrange, sPale};
  sg[col::sMissile] = {sBlack, sNavy, sLight, sRed};
  sg[col::sBoss0] = {sBlack, sNavy, sDarkGreen, sYellow};
  sg[col::sBoss0 + 1] = {sBlack, sNavy, sBrown, sYellow};
  sg[col::sBoss0 + 2] = {sBlack, sNavy, sPurple, sRed};
  sg[col::sBoss0 + 3] = {sBlack, sNavy, sSteel, sCyan};
  sg[col::sCloud4] = {sBlack, sNavy, sSteel, sPale};
  sg[col::sScore] = {sBlack, sNavy, sOrange, sYellow};
  sg[col::sBomber] = {sBlack, sNavy, sBrown, sPale};
  sg[col::sBoss4] = {sBlack, sNavy, sSteel, sCyan};
  sg[col::sEra2] = {sBlack, sNavy, sPurple, sCyan};
  sg[col::sEra3] = {sBlack, sNavy, sDarkRed, sOrange};
  sg[col::sRescue] = {sBlack, sBrown, sRed, sWhite};
  sg[55] = {sBlack, sWhite, sWhite, sWhite};      // the plane's flash in the beam
  sg[col::sEra0 + 53] = {sBlack, sNavy, sRed, sYellow};
  sg[col::sExpl] = fire;
  sg[col::sWreck] = fire;
  sg[62] = {sBlack, sWhite, sPale, sWhite};
  sg[col::sPlayer] = {sBlack, sNavy, sRed, sYellow};
  for (int i = 0; i < 256; ++i) r.SprLUT[static_cast<std::size_t>(i)] = sg[static_cast<std::size_t>(i / 4)][static_cast<std::size_t>(i % 4)];
  return "";
}

}  // namespace romgen
