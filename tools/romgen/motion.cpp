// Motion tables of the main image: the five velocity tables, the octant
// tables of the aim routine, the joystick headings, flight paths,
// formations and the points where enemies, bosses and the rescue object
// enter the play field.
//
// Heading h flies with the Y step T[h] and the X step T[h - 64], T being
// speed x cos(2 pi h / 256): heading 0 increases Y (toward the left of the
// screen), 64 increases X (downward), 128 goes right and 192 up.
#include <algorithm>
#include <cmath>
#include <vector>

#include "romgen/layout.h"
#include "romgen/tables.h"

namespace romgen {
namespace {

using u8 = std::uint8_t;
using u16 = std::uint16_t;

constexpr double kPi = 3.14159265358979323846;

double rad(double heading) { return heading * 2.0 * kPi / 256.0; }

// A sound command byte the sound board ignores: 0x21-0x7F or 0xA1-0xFF.
bool silent(u8 b) { return (b >= 0x21 && b <= 0x7F) || b >= 0xA1; }

void velocity(Image& m, u16 at, double speed, const char* what) {
  for (int h = 0; h < 256; ++h) {
    long v = std::lround(speed * 256.0 * std::cos(rad(h)));
    const u16 a = static_cast<u16>(at + 2 * h);
    // 0x0A9C, the fraction of entry 209 of the table at 0x08FA, is also the
    // second command of the program's seven-command sound burst: keep it a
    // value the sound board ignores (a change of at most a few 1/256 px).
    if (a == rom::Burst2.at) {
      long best = v;
      for (long d = 0; d < 64; ++d) {
        if (silent(static_cast<u8>((v + d) & 0xFF))) { best = v + d; break; }
        if (silent(static_cast<u8>((v - d) & 0xFF))) { best = v - d; break; }
      }
      v = best;
    }
    m.word(a, static_cast<u16>(static_cast<std::int16_t>(v)), what);
  }
}

// Where a ray from the player (Y 120, X 132) toward heading h leaves the
// play field, a little outside the visible area: Y 0 is just off the right
// edge and Y 242 just off the left (clear of the off-screen band 247-249);
// X 8 is the top edge, X 250 the bottom (clear of the band 3-5).
struct Point { u8 y, x; };
Point edge(double h) {
  const double c = std::cos(rad(h)), s = std::sin(rad(h));
  double t = 1e9;
  if (c > 1e-9) t = std::min(t, (242.0 - 120.0) / c);
  if (c < -1e-9) t = std::min(t, 120.0 / -c);
  if (s > 1e-9) t = std::min(t, (250.0 - 132.0) / s);
  if (s < -1e-9) t = std::min(t, (132.0 - 8.0) / -s);
  const double y = std::clamp(120.0 + t * c, 0.0, 242.0);
  const double x = std::clamp(132.0 + t * s, 8.0, 250.0);
  return {static_cast<u8>(std::lround(y)), static_cast<u8>(std::lround(x))};
}

void aim(Image& m) {
  // Octant bases by index (bit 0 object Y > target Y, bit 1 object X >
  // target X, bit 2 dX < dY); bit 5 set makes the offset run 31 - q. With
  // q = 32 x small / large, these give the true heading to within the
  // linear approximation of the angle inside each octant.
  m.put(rom::OctantBases.at, {0x21, 0x40, 0xC0, 0xA1, 0x00, 0x61, 0xE1, 0x80}, "octant bases");
  m.put(rom::Diagonals.at, {32, 96, 224, 160}, "diagonal headings");
}

void joystick(Image& m) {
  // Bits 0-3: left, right, up, down. Opposite pairs fall back to one axis.
  const u8 h[16] = {0, 0, 128, 0, 192, 224, 160, 192, 64, 32, 96, 64, 0, 0, 128, 0};
  m.put(rom::StickHeadings.at, std::span<const u8>(h, 16), "joystick headings");
}

void shotStarts(Image& m) {
  // The shot leaves from the plane's nose, 9 pixels ahead of its centre.
  for (int i = 0; i < 32; ++i) {
    const double a = rad(8.0 * i);
    const u8 y = static_cast<u8>(std::lround(120.0 + 9.0 * std::cos(a)));
    const u8 x = static_cast<u8>(std::lround(132.0 + 9.0 * std::sin(a)));
    m.put(static_cast<u16>(rom::ShotStarts.at + 2 * i), {y, x}, "shot start points");
  }
}

// Flight paths in the order they are flown; stored from byte 31 backwards.
// Codes: 0 the player, 8-11 the points beside, 12-13 the points ahead,
// 16 keep the target, 17 turn away.
void paths(Image& m) {
  auto fill = [](std::vector<u8> v, u8 with) {
    while (v.size() < 28) v.push_back(with);
    for (u8 c : {17, 16, 16, 16}) v.push_back(c);
    v.resize(32);
    return v;
  };
  std::vector<std::vector<u8>> p = {
      fill({}, 0),                                     // 0 chase
      fill({13, 13, 12, 12}, 0),                       // 1 cut ahead, then chase
      fill({8, 9, 9, 8}, 0),                           // 2 one flank
      fill({10, 11, 11, 10}, 0),                       // 3 the other flank
      fill({12, 8, 0, 10, 0, 13, 0, 9, 0, 11}, 0),     // 4 weave
      std::vector<u8>(32, 0),                          // 5 relentless
      fill({13, 0, 13, 0, 13, 0, 13, 0, 13, 0}, 0),    // 6 lunges ahead
      fill({9, 0, 11, 0, 9, 0, 11, 0}, 0),             // 7 scissors
      fill({12, 12, 0, 0, 12, 12, 0, 0}, 0),           // 8 head-on passes
  };
  // Formations, paths 9-17: each holds its entry heading for a few steps,
  // then takes its aim points from one ring of seven (the player, the two
  // points ahead, the four beside) at its own phase, so members of one
  // formation, which take consecutive paths, steer toward different points
  // on the same beat and do not close into one blob. Path 16 flies through
  // and away.
  const u8 ring[7] = {0, 12, 11, 13, 9, 10, 8};
  const int holds[9] = {4, 6, 4, 4, 8, 3, 5, 0, 2};  // steps on the entry heading
  const int phases[9] = {1, 5, 0, 6, 2, 3, 4, 0, 5};  // where in the ring each path starts (16: none)
  for (int k = 0; k < 9; ++k) {
    if (k == 7) {
      p.push_back(fill({16, 16, 16, 16, 17}, 16));
      continue;
    }
    std::vector<u8> v(static_cast<std::size_t>(holds[k]), 16);
    const int stride = k == 8 ? 2 : 1;
    for (int s = holds[k]; s < 28; ++s) v.push_back(ring[(phases[k] + stride * s) % 7]);
    p.push_back(fill(v, 0));
  }
  for (std::size_t k = 0; k < p.size(); ++k) {
    const u16 at = static_cast<u16>(kPaths + 32 * k);
    std::vector<u8> stored(p[k].rbegin(), p[k].rend());
    m.put(at, stored, "flight paths");
    m.word(static_cast<u16>(rom::Paths.at + 2 * k), at, "flight path pointers");
  }
  // Era 4's own two paths (18, 19: the last pointers before the paths
  // themselves). All five of its planes enter together at a turn's start,
  // so each first holds its slanted entry heading for a second (two
  // steps), crossing the field, and only then takes to the flanks and the
  // weave, which bring it across the player's line of fire.
  const std::vector<std::vector<u8>> era4 = {
      fill({16, 16, 8, 9, 9, 8, 10, 11, 11, 10}, 0),
      fill({16, 16, 12, 8, 0, 10, 0, 13, 0, 9, 0, 11}, 0),
  };
  for (std::size_t k = 0; k < era4.size(); ++k) {
    const u16 at = m.findFree(32, 0x3000, 0x6000);
    if (!at) m.fail("no room for era 4's flight paths");
    std::vector<u8> stored(era4[k].rbegin(), era4[k].rend());
    m.put(at, stored, "era-4 flight paths");
    m.word(static_cast<u16>(rom::Paths.at + 2 * (p.size() + k)), at, "flight path pointers");
  }
  // In placement order (the last two are read only by a count above 5).
  m.put(rom::Era4Paths.at, {18, 19, 18, 19, 18, 7, 8}, "era-4 path numbers");
}

void formations(Image& m) {
  // 16 directions of the player's heading, four start points each, fanned
  // along the edge ahead of the player: position index 4d + o.
  for (int d = 0; d < 16; ++d) {
    m.byte(static_cast<u16>(rom::FormationBase.at + d), static_cast<u8>(4 * d), "formation bases");
    for (int o = 0; o < 4; ++o) {
      const Point p = edge(16.0 * d + (o - 1.5) * 10.0);
      m.put(static_cast<u16>(rom::FormationPoints.at + 2 * (4 * d + o)), {p.y, p.x}, "formation positions");
    }
  }
  // Types 0-7 (2 x era + a random bit): eight (position offset, launch
  // delay) pairs. No delay is 0, so every member can earn the bonus.
  const u8 types[8][16] = {
      {1, 1, 1, 14, 1, 28, 1, 42, 1, 56, 1, 70, 1, 84, 1, 98},   // column
      {0, 1, 1, 1, 2, 1, 3, 1, 0, 40, 1, 40, 2, 40, 3, 40},      // line abreast, twice
      {1, 1, 2, 1, 1, 16, 2, 16, 1, 32, 2, 32, 1, 48, 2, 48},    // pairs
      {1, 1, 2, 1, 0, 12, 3, 12, 1, 36, 2, 36, 0, 48, 3, 48},    // vee
      {2, 1, 2, 10, 2, 20, 2, 30, 2, 40, 2, 50, 2, 60, 2, 70},   // tight column
      {0, 1, 1, 1, 2, 1, 3, 1, 0, 30, 1, 30, 2, 30, 3, 30},
      {0, 1, 3, 1, 0, 20, 3, 20, 0, 40, 3, 40, 0, 60, 3, 60},    // wide pairs
      {1, 1, 2, 1, 0, 10, 3, 10, 1, 30, 2, 30, 0, 40, 3, 40},
  };
  for (int t = 0; t < 8; ++t) m.put(static_cast<u16>(rom::Formations.at + 16 * t), std::span<const u8>(types[t], 16), "formation types");
}

void starts(Image& m) {
  // 64 start records: the edge point toward heading 4i. The heading is
  // read by era 4 alone, whose five planes all enter at once at a turn's
  // start: they fly a quarter turn off the line to the centre (to one side
  // or the other by record), along the edge, and their paths (18, 19) hold
  // that heading for a second before they turn in, so they do not all
  // close on the plane together.
  for (int i = 0; i < 64; ++i) {
    m.byte(static_cast<u16>(rom::SingleIndex.at + i), static_cast<u8>(i), "single-plane start index");
    const Point p = edge(4.0 * i);
    const u16 at = static_cast<u16>(rom::StartPoints.at + 4 * i);
    const int slant = (i & 1) ? 64 : -64;
    m.put(at, {p.y, p.x, static_cast<u8>(4 * i + 128 + slant)}, "start records");
  }
  // Boss and bomber entry by sector s = (h + 16) / 8 or (h - 16) / 8 of the
  // player's heading h (the frame counter picks the sign): ahead of the
  // player, on the side the boss flies in from. The boss flies heading 0
  // (leftward) when h is 64-191 and enters at the right edge, otherwise
  // heading 128 from the left. A sector reached from headings of both kinds
  // gets a point in the middle of the top or bottom edge instead, from
  // which either heading crosses half the screen before it leaves.
  auto bossHeading = [](int h) { return ((h - 64) & 0x80) ? 128 : 0; };
  for (int s = 0; s < 32; ++s) {
    const int h1 = (8 * s - 16 + 4) & 0xFF, h2 = (8 * s + 16 + 4) & 0xFF;  // middles of the two ranges
    const double a = 8.0 * s + 4.0;
    u8 y, x;
    if (bossHeading(h1) == bossHeading(h2)) {
      // Forty pixels to one side of the player's line, alternately above
      // and below, so the boss crosses beside the plane, not into it.
      y = bossHeading(h1) == 0 ? 250 : 234;
      const double side = (s % 2 == 0) ? 40.0 : -40.0;
      x = static_cast<u8>(std::lround(std::clamp(132.0 + 110.0 * std::sin(rad(a)) + side, 16.0, 240.0)));
    } else {
      y = 120;
      x = std::sin(rad(a)) > 0 ? 244 : 16;
    }
    m.put(static_cast<u16>(rom::EntryPoints.at + 2 * s), {y, x}, "boss entry points");
  }
  // Rescue object: ahead of the player, a little to one side.
  for (int d = 0; d < 16; ++d) {
    const Point p = edge(16.0 * d + 10.0);
    m.put(static_cast<u16>(rom::RescueEntry.at + 2 * d), {p.y, p.x}, "rescue entry points");
  }
}

}  // namespace

void motionTables(Image& m) {
  velocity(m, rom::Vel08FA.at, 2.00, "velocity table 0x08FA");
  velocity(m, rom::Vel2E3E.at, 1.75, "velocity table 0x2E3E");
  velocity(m, rom::Vel59D7.at, 1.25, "velocity table 0x59D7");
  velocity(m, rom::Vel5C00.at, 1.00, "velocity table 0x5C00");
  velocity(m, rom::Vel5E00.at, 1.50, "velocity table 0x5E00");
  aim(m);
  joystick(m);
  shotStarts(m);
  paths(m);
  formations(m);
  starts(m);
  m.put(rom::TurnRate.at, {2, 2, 3, 3, 4}, "plane turn rates");
}

}  // namespace romgen
