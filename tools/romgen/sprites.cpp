// The sprites (rv4, rv5), all from pixel art: planes (planes.cpp) have a
// picture for each heading of the first quarter turn, mirror bits supply
// the other three; bosses (bosses.cpp), explosions, skies, weapons, score
// pictures and the rescue balloon. Pixel values: 1 outline / shadow,
// 2 body colour, 3 highlight.
#include <cmath>
#include <string>
#include <vector>

#include "romgen/art.h"
#include "romgen/canvas.h"
#include "romgen/clouds.h"
#include "romgen/explosions.h"
#include "romgen/planes.h"
#include "romgen/layout.h"

namespace romgen {
namespace {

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

// Stores the pictures of the first quarter turn of a plane.
template <std::size_t N, typename F>
void quarter(assets::ROMs& r, const std::array<Pic16, N>& pics, F codeOf) {
  for (std::size_t q = 0; q < N; ++q) storeSprite(r, codeOf(static_cast<int>(q)), fromText(pics[q], 16), 0x40);
}

void planes(assets::ROMs& r) {
  quarter(r, kPlayer[0], [](int q) { return spr::kPlayer + q; });
  for (std::size_t frame = 0; frame < 2; ++frame) {
    const int f = static_cast<int>(frame);
    quarter(r, kEra0[frame], [&](int q) { return spr::kEra01 + 8 * f + q; });
    quarter(r, kEra1[frame], [&](int q) { return spr::kEra01 + 16 + 8 * f + q; });
    quarter(r, kEra2[frame], [&](int q) { return q < 8 ? spr::kEra2 + 8 * f + q : spr::kEra2 + 16 + 8 * f; });
  }
  quarter(r, kEra3[0], [](int q) { return spr::kEra3 + q; });
  quarter(r, kMissile[0], [](int q) { return spr::kMissileDir + q; });
  // Title formation: four small planes flying right, drawn low in their
  // sprites so that they keep clear of the score table's last line.
  for (int i = 0; i < 4; ++i) storeSprite(r, spr::kTitle + i, fromText(kTitlePlane), 0x6C);
  for (int f = 0; f < 4; ++f) storeSprite(r, spr::kEra4 + f, fromText(kDrone[static_cast<std::size_t>(f)], 16), 0x61);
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
  // Enemy bullet: a magenta ball, larger than the player's sparks,
  // with a black rim and a white glint.
  storeSprite(r, spr::kBullet, fromText(kBulletArt), 98);
  for (int f = 0; f < 8; ++f) storeSprite(r, spr::kEra4Bullet + f, fromText(kNightBullet[static_cast<std::size_t>(f)], 16), 68);
  for (int f = 0; f < 8; ++f) storeSprite(r, spr::kMine + f, fromText(kMine[static_cast<std::size_t>(f)], 16), 10);
  // Its two attributes differ by both mirror bits: the canister turned
  // half a turn.
  storeSprite(r, spr::kDrop, fromText(kDropArt[0], 16), 203);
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
  for (int f = 0; f < 4; ++f) storeSprite(r, spr::kRescue + f, fromText(kBalloon[static_cast<std::size_t>(f)], 16), 117);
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
