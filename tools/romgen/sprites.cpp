// The sprites (rv4, rv5): every plane is a vector silhouette rotated in
// code to the heading it shows, so each of the 16 or 32 directions is
// drawn crisp; mirror bits supply the other three quarter turns. Pixel
// values: 1 outline / shadow, 2 body colour, 3 highlight.
#include <cmath>
#include <string>
#include <vector>

#include "romgen/art.h"
#include "romgen/canvas.h"
#include "romgen/clouds.h"
#include "romgen/explosions.h"
#include "romgen/layout.h"

namespace romgen {
namespace {

constexpr double kPi = 3.14159265358979323846;
using Shape = std::vector<Vec>;

struct Part {
  Shape pts;
  std::uint8_t v;
  bool mirror;  // also drawn mirrored across the plane's axis
};

// Draws parts (a silhouette pointing to +x, about the origin) rotated to
// screen angle phi, scaled, centred in a w x h canvas, then outlined.
Canvas drawShip(const std::vector<Part>& parts, double phi, double scale, int w = 16, int h = 16,
                Vec centre = {8, 8}, bool outline = true) {
  Canvas c(w, h);
  for (const Part& p : parts) {
    c.polygon(place(p.pts, phi, scale, centre), p.v);
    if (p.mirror) {
      Shape m;
      for (const Vec& q : p.pts) m.push_back({q.x, -q.y});
      c.polygon(place(m, phi, scale, centre), p.v);
    }
  }
  if (outline) c.outline(1);
  return c;
}

// Screen angle of heading a: heading 0 points left, 64 down.
double screenAngle(double heading) { return kPi - heading * 2.0 * kPi / 256.0; }

// ---------------------------------------------------------------- planes

std::vector<Part> playerShape(bool frameB) {
  (void)frameB;
  return {
      {{{-1, -1.2}, {-3.2, -6.6}, {-1.6, -6.6}, {2.2, -1.2}}, 3, true},  // wings
      {{{-5.4, -0.8}, {-7.0, -3.4}, {-5.8, -3.4}, {-4.2, -0.8}}, 3, true},  // tailplane
      {{{6.8, 0}, {4.4, -1.5}, {-6.4, -1.1}, {-6.4, 1.1}, {4.4, 1.5}}, 3, false},  // fuselage
      {{{-2.6, -5.4}, {-3.2, -6.6}, {-1.6, -6.6}, {-1.2, -5.4}}, 2, true},  // red wing tips
      {{{3.6, -0.7}, {1.6, -0.7}, {1.6, 0.7}, {3.6, 0.7}}, 2, false},      // canopy
  };
}

// Era 0: a broad straight-winged prop with a spinner.
std::vector<Part> era0Shape(bool frameB) {
  std::vector<Part> s = {
      {{{1.5, -1}, {1.5, -7.2}, {-1.5, -7.2}, {-1.5, -1}}, 2, true},
      {{{-5, -0.8}, {-5.5, -3.6}, {-7, -3.6}, {-7, -0.8}}, 2, true},
      {{{6, 0}, {5, -1.6}, {-7, -1}, {-7, 1}, {5, 1.6}}, 2, false},
      {{{1, -3}, {1, -6}, {0, -6}, {0, -3}}, 3, true},
  };
  if (frameB) s.push_back({{{7.4, -3.5}, {6.6, -3.5}, {6.6, 3.5}, {7.4, 3.5}}, 3, false});
  else s.push_back({{{7.4, -0.8}, {6.2, -0.8}, {6.2, 0.8}, {7.4, 0.8}}, 3, false});
  return s;
}

// Era 1: swept wings and two engines.
std::vector<Part> era1Shape(bool frameB) {
  std::vector<Part> s = {
      {{{3, -1}, {-3.5, -7.4}, {-5, -7.4}, {-2, -1}}, 2, true},
      {{{-4.5, -0.8}, {-7, -4}, {-7.6, -4}, {-6.4, -0.8}}, 2, true},
      {{{7, 0}, {5, -1.4}, {-6.8, -0.9}, {-6.8, 0.9}, {5, 1.4}}, 2, false},
      {{{1.8, -3.2}, {-1.8, -3.2}, {-1.8, -4.6}, {1.8, -4.6}}, 3, true},
  };
  const double f = frameB ? 3.4 : 2.4;
  s.push_back({{{-1.8, -3.4}, {-1.8 - f, -3.9}, {-1.8, -4.4}}, 3, true});
  return s;
}

// Era 2: a delta with a long nose.
std::vector<Part> era2Shape(bool frameB) {
  std::vector<Part> s = {
      {{{4, -0.8}, {-5.5, -7}, {-6.5, -7}, {-5, -0.8}}, 2, true},
      {{{7.2, 0}, {4, -1.3}, {-6.5, -1.3}, {-6.5, 1.3}, {4, 1.3}}, 2, false},
      {{{-3, -4.5}, {-5.8, -6.4}, {-5.4, -4.5}}, 3, true},
      {{{3, -0.6}, {0.5, -0.6}, {0.5, 0.6}, {3, 0.6}}, 3, false},
  };
  const double f = frameB ? 2.2 : 1.0;
  s.push_back({{{-6.5, -0.9}, {-6.5 - f, 0}, {-6.5, 0.9}}, 3, false});
  return s;
}

// Era 3: a flying wing.
std::vector<Part> era3Shape() {
  return {
      {{{4.5, 0}, {1, -2}, {-3.5, -7.4}, {-5.2, -7.2}, {-3, -2.5}, {-5.5, 0}}, 2, true},
      {{{3.4, -0.6}, {0.2, -1.6}, {0.2, 0}}, 3, true},
      {{{-2.6, -5.2}, {-4.6, -6.9}, {-4.2, -5.2}}, 3, true},
  };
}

// Missiles: a slim body with fins and a bright tip.
std::vector<Part> missileShape() {
  return {
      {{{5.5, 0}, {3.5, -1}, {-4.5, -1}, {-4.5, 1}, {3.5, 1}}, 2, false},
      {{{-2.5, -1}, {-5, -3}, {-5.5, -3}, {-4.5, -1}}, 2, true},
      {{{5.5, 0}, {4, -0.8}, {4, 0.8}}, 3, false},
      {{{-4.5, -0.6}, {-6.8, 0}, {-4.5, 0.6}}, 3, false},
  };
}

// The title formation's plane: the player's fighter small, nose right.
const std::initializer_list<const char*> kTitlePlane = {
    "", "", "", "", "", "",
    "....1111.......",
    "....12331......",
    "11...12331.....",
    "1311..12331111.",
    "13333333333331.",
    "13333333332221.",
    "1311..12331111.",
    "11...12331.....",
    "....12331......",
    "....1111.......",
};

// Stores one picture per heading of the first quarter turn of n headings.
template <typename F>
void quarter(assets::ROMs& r, int n, F codeOf, const std::vector<Part>& shape, double scale) {
  const int step = 256 / n;
  for (int q = 0; q <= n / 4; ++q) {
    const Canvas c = drawShip(shape, screenAngle(q * step), scale);
    storeSprite(r, codeOf(q), c, 0x40);
  }
}

void planes(assets::ROMs& r) {
  quarter(r, 32, [](int q) { return spr::kPlayer + q; }, playerShape(false), 1.0);
  for (int frame = 0; frame < 2; ++frame) {
    const bool b = frame == 1;
    quarter(r, 16, [&](int q) { return spr::kEra01 + 8 * frame + q; }, era0Shape(b), 0.98);
    quarter(r, 16, [&](int q) { return spr::kEra01 + 16 + 8 * frame + q; }, era1Shape(b), 0.98);
    quarter(r, 32, [&](int q) { return q < 8 ? spr::kEra2 + 8 * frame + q : spr::kEra2 + 16 + 8 * frame; },
            era2Shape(b), 0.98);
  }
  quarter(r, 16, [](int q) { return spr::kEra3 + q; }, era3Shape(), 0.98);
  quarter(r, 16, [](int q) { return spr::kMissileDir + q; }, missileShape(), 0.95);
  // Title formation: four small planes flying right, drawn low in their
  // sprites so that they keep clear of the score table's last line.
  for (int i = 0; i < 4; ++i) storeSprite(r, spr::kTitle + i, fromText(kTitlePlane), 0x6C);
  // Era 4: a spinning drone, four frames.
  for (int f = 0; f < 4; ++f) {
    Canvas c(16, 16);
    c.circle(8, 8, 6.8, 1);
    c.circle(8, 8, 6.0, 2);
    for (int k = 0; k < 3; ++k) {
      const double a = f * kPi / 6 + k * 2 * kPi / 3;
      c.line({8, 8}, {8 + 5.6 * std::cos(a), 8 + 5.6 * std::sin(a)}, 2.0, 3);
    }
    c.circle(8, 8, 2.0, 1);
    c.circle(8, 8, 1.1, 3);
    storeSprite(r, spr::kEra4 + f, c, 0x61);
  }
}

// -------------------------------------------------------------- big ones

// --------------------------------------------------------- explosions

void explosions(assets::ROMs& r) {
  for (std::size_t f = 0; f < 8; ++f) {
    storeSprite(r, spr::kExpl + static_cast<int>(f), fromText(kPlaneBlast[f], 16), 60);
    storePair(r, fromText(kBossBlast[f], 32), spr::kBigExpl + 2 * static_cast<int>(f), spr::kBigExpl + 2 * static_cast<int>(f) + 1, 61);
  }
  // Small bursts (spare): the plane's fire and smoke frames.
  for (int f = 0; f < 5; ++f) storeSprite(r, spr::kSmallBurst + f, fromText(kPlaneBlast[static_cast<std::size_t>(f + 2)], 16), 0x40);
}

// ------------------------------------------------------------- weapons

const std::initializer_list<const char*> kBulletArt = {
    "",
    "",
    "",
    "",
    "",
    "......111",
    ".....12221",
    "....1222221",
    "....1223221",
    "....1222221",
    ".....12221",
    "......111",
};

void weapons(assets::ROMs& r) {
  {
    // Enemy bullet: a magenta ball, larger than the player's sparks,
    // with a black rim and a white glint.
    storeSprite(r, spr::kBullet, fromText(kBulletArt), 98);
  }
  for (int f = 0; f < 8; ++f) {
    Canvas c(16, 16);
    const double a = f * kPi / 8;
    c.line({8 - 4 * std::cos(a), 8 - 4 * std::sin(a)}, {8 + 4 * std::cos(a), 8 + 4 * std::sin(a)}, 1.6, 2);
    c.line({8 + 4 * std::sin(a), 8 - 4 * std::cos(a)}, {8 - 4 * std::sin(a), 8 + 4 * std::cos(a)}, 1.6, 2);
    c.circle(8, 8, 2.0, 3);
    c.outline(1);
    storeSprite(r, spr::kEra4Bullet + f, c, 68);
  }
  for (int f = 0; f < 8; ++f) {
    Canvas c(16, 16);
    const double pulse = 3.6 + 0.6 * std::sin(f * kPi / 4);
    for (int k = 0; k < 8; ++k) {
      const double a = k * kPi / 4 + f * kPi / 16;
      c.line({8, 8}, {8 + (pulse + 2.4) * std::cos(a), 8 + (pulse + 2.4) * std::sin(a)}, 1.3, 1);
    }
    c.circle(8, 8, pulse, 2);
    c.circle(7, 7, pulse * 0.4, 3);
    storeSprite(r, spr::kMine + f, c, 10);
  }
  {
    // A canister, the same turned half a turn (its two attributes differ
    // by both mirror bits).
    Canvas c(16, 16);
    c.ellipse(8, 8, 4.2, 6.2, 2);
    c.line({4.2, 8}, {11.8, 8}, 1.8, 3);
    c.line({8, 2.5}, {8, 13.5}, 1.2, 3);
    c.outline(1);
    storeSprite(r, spr::kDrop, c, 203);
  }
}

// ------------------------------------------------------ score pictures

// Digits 3 x 5 (the 1 one pixel wide), lit yellow on top and orange
// below, inside a black outline that also closes round the corners.
constexpr const char* kDigits[10][5] = {
    {"###", "#.#", "#.#", "#.#", "###"}, {"#", "#", "#", "#", "#"},           {"###", "..#", "###", "#..", "###"},
    {"###", "..#", "###", "..#", "###"}, {"#.#", "#.#", "###", "..#", "..#"}, {"###", "#..", "###", "..#", "###"},
    {"###", "#..", "###", "#.#", "###"}, {"###", "..#", ".#.", ".#.", ".#."}, {"###", "#.#", "###", "#.#", "###"},
    {"###", "#.#", "###", "..#", "###"}};

// Two-pixel 2 and 3, for four digits in one sprite with the outline kept.
constexpr const char* kNarrow[2][5] = {{"##", ".#", "##", "#.", "##"}, {"##", ".#", "##", ".#", "##"}};

Canvas scoreText(const std::string& s, int w) {
  int total = -1;
  for (char ch : s) total += (ch == '1' ? 1 : 3) + 1;
  const bool narrow = total + 2 > w;
  auto width = [&](char ch) { return ch == '1' ? 1 : narrow && (ch == '2' || ch == '3') ? 2 : 3; };
  auto glyphRow = [&](char ch, int y) {
    return width(ch) == 2 ? kNarrow[ch - '2'][y] : kDigits[ch - '0'][y];
  };
  total = -1;
  for (char ch : s) total += width(ch) + 1;
  Canvas c(w, 16);
  int x = (w - total + 1) / 2;
  for (char ch : s) {
    for (int y = 0; y < 5; ++y)
      for (int i = 0; i < width(ch); ++i)
        if (glyphRow(ch, y)[i] == '#') c.set(x + i, 5 + y, y < 2 ? 3 : 2);
    x += width(ch) + 1;
  }
  const Canvas src = c;
  for (int y = 0; y < 16; ++y)
    for (int px = 0; px < w; ++px) {
      if (src.at(px, y)) continue;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
          if (src.at(px + dx, y + dy)) c.set(px, y, 1);
    }
  return c;
}

void scores(assets::ROMs& r) {
  storeSprite(r, spr::kRescueScore, scoreText("500", 16), 108);
  storeSprite(r, spr::kRescueScore + 1, scoreText("1000", 16), 108);
  storeSprite(r, spr::kRescueScore + 2, scoreText("2000", 16), 108);
  storeSprite(r, spr::kRescueScore + 3, scoreText("3000", 16), 108);
  storeSprite(r, spr::kRescueFifth, scoreText("3000", 16), 108);
  storeSprite(r, spr::kScoreForm, scoreText("2000", 16), 108);
  storePair(r, scoreText("1500", 32), spr::kScoreBomber, spr::kScoreBomber + 1, 108);
  storePair(r, scoreText("5000", 32), spr::kScoreBoss, spr::kScoreBoss + 1, 108);
}

// -------------------------------------------------------- rescue object

void rescue(assets::ROMs& r) {
  // A striped balloon with a basket, swaying.
  const double sway[4] = {0.0, 1.2, 0.0, -1.2};
  for (int f = 0; f < 4; ++f) {
    Canvas c(16, 16);
    const double s = sway[f];
    c.ellipse(8 + s, 6, 5.6, 5.8, 2);
    c.ellipse(8 + s, 6, 2.2, 5.8, 3);
    c.line({5 + s, 10.5}, {7, 13}, 0.9, 1);
    c.line({11 + s, 10.5}, {9, 13}, 0.9, 1);
    c.polygon({{6.5, 13}, {9.5, 13}, {9.2, 15.5}, {6.8, 15.5}}, 1);
    storeSprite(r, spr::kRescue + f, c, 117);
  }
}

// ---------------------------------------------------------------- clouds

void clouds(assets::ROMs& r) {
  const std::uint8_t day = 0xCC, night = 0x28;
  const std::array<Pic16, 8>* sets[4] = {&kFair, &kTidewind, &kDusk, &kStorm};
  for (int e = 0; e < 4; ++e)
    for (std::size_t i = 0; i < 8; ++i) storeSprite(r, spr::kCloudEra[e] + static_cast<int>(i), fromText((*sets[e])[i], 16), day);
  for (std::size_t i = 0; i < kNight.size(); ++i) storeSprite(r, spr::kCloudNight + static_cast<int>(i), fromText(kNight[i], 16), night);
}

}  // namespace

std::string buildSprites(assets::ROMs& r) {
  r.Sprites.fill(0);
  planes(r);
  buildBigPictures(r);
  explosions(r);
  weapons(r);
  scores(r);
  rescue(r);
  clouds(r);
  return "";
}

}  // namespace romgen
