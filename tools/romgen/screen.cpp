// Screen effects of the main image: the wipe that paints the play field
// ray by ray, the stage transition beam, the player's explosion pictures,
// the shot's tile patterns and the demonstration steering scripts.
#include <cstdio>
#include <set>
#include <vector>

#include "romgen/art.h"
#include "romgen/layout.h"
#include "romgen/tables.h"

namespace romgen {
namespace {

using u8 = std::uint8_t;
using u16 = std::uint16_t;

// The play field the wipe covers: video lines 2-29, cells 4-30 (the rows
// above hold the scores and icons, the row below the progress column).
constexpr int kLine0 = 2, kLine1 = 29, kCell0 = 4, kCell1 = 30;
constexpr u16 kTargetX = 0x0F80;  // line 15.5
constexpr u16 kTargetY = 0x1180;  // cell 17.5
constexpr u16 kTargetAddr = 0xA400 + 32 * 15 + 17;
constexpr u16 kStartY = 0x0400;   // first ray from cell 4 of line 16 (0x0D46)

// One ray exactly as the wipe routine plots it; returns false when it
// would not reach the target.
bool ray(u16 x, u16 y, std::set<u16>& cells) {
  auto plot = [&](u16 px, u16 py) {
    const u8 a = static_cast<u8>(px >> 8), b = static_cast<u8>(py >> 8);
    const u16 addr = static_cast<u16>(0xA400 + 256 * ((a & 0x1F) >> 3) + ((b + 32 * (a & 0x1F)) & 0xFF));
    cells.insert(addr);
    return addr;
  };
  plot(x, y);
  auto step = [](u16 target, u16 cur) {
    const u16 d = static_cast<u16>(target - cur);
    return static_cast<u16>(((d >> 4) & 0xFF) | ((d & 0x1000) ? 0xFF00 : 0));
  };
  const u16 sx = step(kTargetX, x), sy = step(kTargetY, y);
  for (int i = 0; i < 64; ++i) {
    x = static_cast<u16>(x + sx);
    y = static_cast<u16>(y + sy);
    if (plot(x, y) == kTargetAddr) return true;
  }
  return false;
}

void wipe(Image& m) {
  m.word(rom::WipeTargetX.at, kTargetX, "wipe target X");
  m.word(rom::WipeTargetY.at, kTargetY, "wipe target Y");
  m.word(rom::WipeTarget.at, kTargetAddr, "wipe target cell");
  m.word(rom::WipeStartX.at, 0x1000, "wipe start X (line 16)");  // shares 0x0D46 = 0x10 with the shot stride
  m.word(rom::WipeStartY.at, kStartY, "wipe start Y");
  // Rays from the field's border, clockwise from the start point, so the
  // wipe sweeps round like a radar; then rays from any cell still missed.
  std::vector<std::pair<u8, u8>> starts;  // (line, cell)
  for (int l = 17; l <= kLine1; ++l) starts.push_back({static_cast<u8>(l), kCell0});
  for (int c = kCell0 + 1; c <= kCell1; ++c) starts.push_back({kLine1, static_cast<u8>(c)});
  for (int l = kLine1 - 1; l >= kLine0; --l) starts.push_back({static_cast<u8>(l), kCell1});
  for (int c = kCell1 - 1; c >= kCell0; --c) starts.push_back({kLine0, static_cast<u8>(c)});
  for (int l = kLine0 + 1; l <= 15; ++l) starts.push_back({static_cast<u8>(l), kCell0});
  std::set<u16> cells;
  if (!ray(0x1000, kStartY, cells)) m.fail("the first wipe ray never lands");
  for (auto [l, c] : starts) {
    if (!ray(static_cast<u16>(l << 8), static_cast<u16>(c << 8), cells)) m.fail("a wipe ray never lands");
  }
  for (int l = kLine0; l <= kLine1; ++l) {
    for (int c = kCell0; c <= kCell1; ++c) {
      const u16 a = static_cast<u16>(0xA400 + 32 * l + c);
      if (cells.count(a)) continue;
      starts.push_back({static_cast<u8>(l), static_cast<u8>(c)});
      ray(static_cast<u16>(l << 8), static_cast<u16>(c << 8), cells);
    }
  }
  u16 at = rom::WipeRays.at + 2;
  for (auto [l, c] : starts) {
    m.put(at, {l, c}, "wipe rays");  // lines 2-29: never the end marker 0
    at = static_cast<u16>(at + 2);
  }
  m.put(at, {0, 0}, "wipe rays end");
}

void beam(Image& m) {
  // Thirteen steps outwards: the hub middle grows every step (tiles 0-13),
  // the hub sides every second step of the first ten (14-19), and arm cell
  // j from step j on, for at most eleven steps (20-31). Only 0 and 1.
  u16 at = rom::BeamProfile.at;
  for (int r = 0; r < 13; ++r) {
    std::vector<u8> rec(15, 0);
    rec[0] = (r % 2 == 0 && r < 10) ? 1 : 0;
    rec[1] = 1;
    for (int j = 0; j < 13; ++j) rec[2 + j] = (j <= r && r - j < 11) ? 1 : 0;
    m.put(at, rec, "beam profile");
    at = static_cast<u16>(at + 15);
  }
  m.byte(at, 0xFF, "beam profile end");
}

void explosion(Image& m) {
  const ExplosionArt art = explosionArt();
  for (int k = 0; k < 5; ++k) {
    m.put(static_cast<u16>(rom::Picture0.at + 30 * k), art.codes[static_cast<std::size_t>(k)], "explosion pictures");
  }
}

void shots(Image& m) {
  const ShotArt art = shotArt();
  m.put(rom::ShotPatterns.at, art.table, "shot patterns");
}

// Steering scripts: bits 0-5 a duration in frames, bits 6-7 the turn
// (00 straight, 01 left by 3 a frame, 10 right by 3). Short straights of
// 12-41 frames between turns of 24-99 degrees, so the plane weaves and
// sweeps its stream of shots through the enemies. The demonstration
// always starts from the same random state, so a script's seed fixes the
// whole flight. The script follows the era the last demonstration or game
// left behind, so after power-on the three steer eras 1, 2 and 3 in turn,
// but after a game any of them may fly any of those eras. These seeds
// were picked by flying every script in every demonstration era: each
// flight lasts 13-20 seconds with 7-13 kills before the plane is caught,
// the eras that follow power-on getting 11-13.
void demoScripts(Image& m) {
  const struct { u16 at; int len; unsigned seed; } scripts[3] = {
      {rom::DemoScript0.at, rom::DemoScript0.size, 914u},
      {rom::DemoScript1.at, rom::DemoScript1.size, 3838u},
      {rom::DemoScript2.at, rom::DemoScript2.size, 2696u}};
  for (const auto& s : scripts) {
    unsigned x = s.seed;
    auto next = [&x](int n) {
      x = x * 1103515245u + 12345u;
      return static_cast<int>((x >> 16) % static_cast<unsigned>(n));
    };
    std::vector<u8> b;
    while (static_cast<int>(b.size()) < s.len) {
      b.push_back(static_cast<u8>(12 + next(30)));                       // straight
      const u8 turn = next(2) ? 0x40 : 0x80;
      b.push_back(static_cast<u8>(turn | (8 + next(26))));              // turn of 24-99 degrees
    }
    b.resize(static_cast<std::size_t>(s.len));
    m.put(s.at, b, "demonstration scripts");
  }
}

}  // namespace

std::vector<std::uint8_t> bigTitleCodes(int row) {
  std::vector<std::uint8_t> v;
  for (int i = 0; kBigTitle[i]; ++i) {
    const int b = row < 2 ? tile::kBigTitle + 4 * i + 2 * row : tile::kBigTitle3 + 2 * i;
    v.push_back(static_cast<std::uint8_t>(b));
    v.push_back(static_cast<std::uint8_t>(b + 1));
  }
  return v;
}

void screenTables(Image& m) {
  wipe(m);
  beam(m);
  explosion(m);
  shots(m);
  demoScripts(m);
}

}  // namespace romgen
