// A synthetic but readable scene for pictures and benchmarks: a ROM set
// whose characters include digits and capitals in the 3 x 5 font (stored
// turned, so that they read upright in the portrait picture), status
// icons, sky and cloud tiles and a plane-shaped sprite; and a machine
// image of a two-player game with scores, credits, 24 sprites and the
// status records that the player panels read. Header-only so that the
// benchmark can use it too.
#pragma once

#include <cstring>
#include <memory>
#include <string_view>

#include "assets/roms.h"
#include "dipui/font.h"
#include "game/cells.h"
#include "game/game.h"
#include "game/rommap.h"

namespace vantor::scene {

namespace rom = ::vantor::game::rom;

constexpr std::uint8_t kBlank = 241;
constexpr std::uint8_t kSky = 0x40, kCloud = 0x41;
constexpr std::uint8_t kHudColour = 0x10;  // priority, group 16

// Tile code of a character of the fixture font (space and unknowns: blank).
constexpr std::uint8_t code(char c) {
  if (c >= '0' && c <= '9') return static_cast<std::uint8_t>(0x80 + (c - '0'));
  if (c >= 'A' && c <= 'Z') return static_cast<std::uint8_t>(0x90 + (c - 'A'));
  if (c == '-') return 0xAA;
  return kBlank;
}

// Pixel (px, py) of tile t as seen upright in the portrait picture.
inline void tilePixel(assets::ROMs& r, int t, int px, int py, int p) {
  const int row = 7 - px, col = py;
  std::uint8_t& b = r.Chars[16 * t + row + 8 * (col >> 2)];
  const int s = col & 3;
  b = static_cast<std::uint8_t>((b & ~((1 << (3 - s)) | (1 << (7 - s)))) |
                                ((p >> 1) << (3 - s)) | ((p & 1) << (7 - s)));
}

inline void spritePixel(assets::ROMs& r, int t, int row, int col, int p) {
  std::uint8_t& b = r.Sprites[64 * t + (row & 7) + 32 * (row >> 3) + 8 * (col >> 2)];
  const int s = col & 3;
  b = static_cast<std::uint8_t>((b & ~((1 << (3 - s)) | (1 << (7 - s)))) |
                                ((p >> 1) << (3 - s)) | ((p & 1) << (7 - s)));
}

// Colour i from 5-bit weight masks per channel (bit k pairs with weight k).
inline void colour(assets::ROMs& r, int i, int r5, int g5, int b5) {
  r.PalHi[i] = static_cast<std::uint8_t>(((r5 & 0x1F) << 1) | ((g5 & 3) << 6));
  r.PalLo[i] = static_cast<std::uint8_t>(((g5 >> 2) & 7) | ((b5 & 0x1F) << 3));
}

inline std::unique_ptr<assets::ROMs> Roms() {
  auto r = std::make_unique<assets::ROMs>();
  // Sprite colours 0-15 and tile colours 16-31.
  colour(*r, 1, 0x1F, 0x1F, 0x1F);  // white
  colour(*r, 2, 0x1F, 0x02, 0x02);  // red
  colour(*r, 3, 0x14, 0x00, 0x00);  // dark red
  colour(*r, 4, 0x14, 0x14, 0x14);  // grey
  colour(*r, 5, 0x02, 0x1F, 0x02);  // green
  colour(*r, 6, 0x1F, 0x1F, 0x00);  // yellow
  colour(*r, 7, 0x00, 0x14, 0x1F);  // blue
  colour(*r, 17, 0x1F, 0x1F, 0x1F);  // white
  colour(*r, 18, 0x1F, 0x1F, 0x02);  // yellow
  colour(*r, 19, 0x1F, 0x04, 0x04);  // red
  colour(*r, 20, 0x04, 0x0A, 0x1C);  // sky
  colour(*r, 21, 0x14, 0x1A, 0x1F);  // cloud
  colour(*r, 22, 0x04, 0x1F, 0x04);  // green
  colour(*r, 23, 0x1F, 0x14, 0x02);  // orange
  // Character groups: pixel 0 is black except in the sky group 5.
  auto group = [&](int g, int p1, int p2, int p3) {
    r->CharLUT[g * 4 + 1] = static_cast<std::uint8_t>(p1);
    r->CharLUT[g * 4 + 2] = static_cast<std::uint8_t>(p2);
    r->CharLUT[g * 4 + 3] = static_cast<std::uint8_t>(p3);
  };
  group(16, 1, 2, 1);  // HUD text: white
  group(24, 2, 7, 2);  // reserve lives: yellow and orange
  group(19, 3, 3, 3);  // single stages: red
  group(17, 6, 6, 1);  // fives, thirties: green
  group(22, 7, 7, 2);  // tens: orange
  group(18, 2, 2, 2);  // era colour: yellow
  r->CharLUT[5 * 4 + 0] = 4;
  group(5, 5, 5, 5);
  // Sprite groups: 1 player (white, grey), 2 enemies (red), 3 (green).
  auto sgroup = [&](int g, int p1, int p2, int p3) {
    r->SprLUT[g * 4 + 1] = static_cast<std::uint8_t>(p1);
    r->SprLUT[g * 4 + 2] = static_cast<std::uint8_t>(p2);
    r->SprLUT[g * 4 + 3] = static_cast<std::uint8_t>(p3);
  };
  sgroup(1, 1, 4, 6);
  sgroup(2, 2, 3, 6);
  sgroup(3, 5, 4, 1);
  sgroup(4, 7, 4, 1);
  sgroup(5, 6, 3, 2);

  // Font tiles: the glyph at (2, 1) of the cell.
  auto glyphTile = [&](int t, char c) {
    const std::uint16_t g = dipui::Glyph(static_cast<char32_t>(c));
    for (int j = 0; j < 5; ++j) {
      for (int k = 0; k < 3; ++k) {
        if (dipui::GlyphPixel(g, j, k)) tilePixel(*r, t, 2 + k, 1 + j, 3);
      }
    }
  };
  for (char c = '0'; c <= '9'; ++c) glyphTile(code(c), c);
  for (char c = 'A'; c <= 'Z'; ++c) glyphTile(code(c), c);
  glyphTile(code('-'), '-');
  // Status icons: framed blocks in their colours.
  auto block = [&](int t, int p, int inset) {
    for (int y = inset; y < 8 - inset; ++y) {
      for (int x = inset; x < 8 - inset; ++x) {
        tilePixel(*r, t, x, y, (x == inset || y == inset) ? 1 : p);
      }
    }
  };
  for (int t : {9, 10, 11, 12}) block(t, 2, 0);
  block(1, 3, 2);
  for (int t : {50, 51}) block(t, 2, 1);
  for (int t : {206, 207, 208, 209, 35, 36, 37, 38}) block(t, 3, 0);
  // Cloud tile: a soft blob on sky.
  for (int y = 1; y < 7; ++y) {
    for (int x = 1; x < 7; ++x) {
      if ((x - 3.5) * (x - 3.5) + (y - 3.5) * (y - 3.5) < 9) tilePixel(*r, kCloud, x, y, 1);
    }
  }
  // Every sprite: a plane pointing up in the picture (fuselage, wings, tail).
  for (int t = 0; t < 256; ++t) {
    for (int i = 2; i < 14; ++i) {
      spritePixel(*r, t, i, 7, 1);
      spritePixel(*r, t, i, 8, 1);
    }
    for (int i = 1; i < 15; ++i) {
      spritePixel(*r, t, 6, i, 2);
      spritePixel(*r, t, 7, i, 2);
    }
    for (int i = 5; i < 11; ++i) spritePixel(*r, t, 12, i, 3);
  }

  // ROM tables the machine reads: digit tiles of the score (0x0DCC) and of
  // the stage number (0x0F06), the blank-digit index (0x3246) and text 14.
  for (int d = 0; d < 10; ++d) {
    r->Main[rom::Digits.at + d] = code(static_cast<char>('0' + d));
    r->Main[rom::StageDigits.at + d] = code(static_cast<char>('0' + d));
  }
  r->Main[rom::Digits.at + 10] = kBlank;
  r->Main[rom::BlankDigit.at] = 10;
  const std::uint16_t rec = 0x5000, v14 = 0xA400 + 32 * 14 + 1;
  r->Main[rom::TextPointers.at + 2 * 14] = rec & 0xFF;
  r->Main[rom::TextPointers.at + 2 * 14 + 1] = rec >> 8;
  r->Main[rec] = v14 & 0xFF;
  r->Main[rec + 1] = v14 >> 8;
  r->Main[rec + 2] = kHudColour;
  std::size_t p = rec + 3;
  for (char c : std::string_view("STAGE--")) r->Main[p++] = code(c);
  r->Main[p] = 0xB9;
  // EnemyArt: era sprite codes and attributes.
  r->Main[rom::Codes01.at] = 0x20;
  r->Main[rom::Attrs01.at] = 0x02;
  r->Main[rom::Frames2.at] = 0x30;
  r->Main[rom::Frames2.at + 1] = 0x43;
  r->Main[rom::Codes3.at] = 0x31;
  r->Main[rom::Attrs3.at] = 0x84;
  return r;
}

// Text written straight into video RAM, one map row up per character (so
// left to right in the picture).
inline void text(game::Game& g, std::uint16_t v, std::string_view s, std::uint8_t colour) {
  for (char c : s) {
    g.setTile(v, code(c), colour);
    v = static_cast<std::uint16_t>(v - 0x20);
  }
}

// Video address of map row `row` (picture x = 223 - 8 row + 16 - 7 for its
// left edge) and column `col` (picture y = 8 col).
constexpr std::uint16_t cellAt(int row, int col) {
  return static_cast<std::uint16_t>(0xA400 + 32 * row + col);
}

// A two-player game with player 2 up, sky and clouds, 24 sprites.
inline void Machine(game::Game& g, const assets::ROMs& r) {
  namespace cell = game::cell;
  g.SetROM(r.Main);
  g.FlipScreen = true;
  for (int i = 0; i < 1024; ++i) {
    const bool cloud = ((i * 37) % 23) == 0 || ((i * 11) % 29) == 0;
    g.vram[i] = cloud ? kCloud : kSky;
    g.cram[i] = 5;
  }
  // Status lines: picture rows 0-15 are map columns 0-1, 248-255 column 31.
  for (int row = 0; row < 32; ++row) {
    for (int col : {0, 1, 31}) g.setTile(cellAt(row, col), kBlank, kHudColour);
  }
  g.wb(cell::GameActive, 0xFF);
  g.wb(cell::TwoPlayers, 0xFF);
  g.wb(cell::CurPlayer, 0x01);
  g.wb(cell::Player, 3);                // player 2 (current): 3 lives, stage 17
  g.wb(cell::Player + 1, 17);
  g.wb(cell::Player + 0x0C, 0x18);
  g.wb(cell::Player1Saved, 5);          // player 1 waiting: 5 lives, stage 34
  g.wb(cell::Player1Saved + 1, 34);
  g.wb(cell::Player1Saved + 0x0C, 0x12);
  const std::uint8_t s1[3] = {0x50, 0x42, 0x01}, s2[3] = {0x00, 0x75, 0x00};
  for (int i = 0; i < 3; ++i) {
    g.wb(static_cast<std::uint16_t>(cell::Score1 + i), s1[i]);
    g.wb(static_cast<std::uint16_t>(cell::Score2 + i), s2[i]);
    g.wb(static_cast<std::uint16_t>(cell::HiScoreLow + i), s1[i]);
  }
  text(g, cellAt(27, 0), "1UP", kHudColour);
  g.drawNumber(0xA781, cell::Score1 + 2, kHudColour);
  text(g, cellAt(7, 0), "2UP", kHudColour);
  g.drawNumber(0xA501, cell::Score2 + 2, kHudColour);
  text(g, cellAt(19, 0), "HI-SCORE", kHudColour);
  g.drawNumber(0xA641, cell::HiScoreTop, kHudColour);
  text(g, cellAt(27, 31), "CREDIT 02", kHudColour);
  text(g, cellAt(18, 31), "BONUS", kHudColour);
  text(g, cellAt(9, 31), "STAGE 17", kHudColour);
  // The player's plane at the centre and 23 others around it.
  for (int n = 8; n < 32; ++n) {
    const bool player = n == 8;
    g.spr[2 * n] = static_cast<std::uint8_t>(player ? 132 : (n * 53) % 240);
    g.spr[2 * n + 1] = static_cast<std::uint8_t>(n);
    g.spr2[2 * n] = static_cast<std::uint8_t>(player ? 0x01 : (2 + n % 4) | ((n & 1) ? 0x40 : 0));
    g.spr2[2 * n + 1] = static_cast<std::uint8_t>(player ? 120 : 30 + (n * 71) % 190);
  }
}

}  // namespace vantor::scene
