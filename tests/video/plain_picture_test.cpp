// The renderer's pictures against a plain implementation of the video
// hardware: a 256 x 224 raster of palette indices in line order, cleared,
// the tile layer, sprites 31 down to 8, the priority tiles, and the turn
// into the portrait picture, pixel by pixel. The renderer keeps its raster
// in picture order, caches tile cells and copies with byte shuffles; none
// of that may change a single pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "assets/gfx.h"
#include "game/game.h"
#include "video/renderer.h"

namespace vantor::video {
namespace {

struct Plain {
  std::array<assets::RGB, 32> pal;
  std::array<assets::CharTile, 512> chars;
  std::array<assets::SpriteTile, 256> sprites;
  std::array<std::uint8_t, 256> sprLUT, charLUT;
  std::uint8_t raster[224][256];

  explicit Plain(const assets::ROMs& r)
      : pal(assets::Palette(r)), chars(assets::DecodeChars(r)),
        sprites(assets::DecodeSprites(r)), sprLUT(r.SprLUT), charLUT(r.CharLUT) {}

  // front: the priority pass; all: its zero pixels too (the HUD picture).
  void tiles(const game::Game& g, bool front, bool all) {
    for (int i = 0; i < 1024; ++i) {
      const std::uint8_t a = g.cram[i], c = g.vram[i];
      if (front && !(a & 0x10)) continue;
      const auto& t = chars[c + 256 * ((a >> 5) & 1)];
      for (int r = 0; r < 8; ++r) {
        for (int k = 0; k < 8; ++k) {
          const int p = t[(a & 0x80) ? 7 - r : r][(a & 0x40) ? 7 - k : k];
          if (front && !all && p == 0) continue;
          const int line = 8 * (i >> 5) + r - 16, col = 8 * (i & 31) + k;
          if (line < 0 || line > 223) continue;
          raster[line][col] = static_cast<std::uint8_t>((charLUT[(a & 0x1F) * 4 + p] & 0x0F) + 16);
        }
      }
    }
  }

  void spritePass(const game::Game& g) {
    for (int n = 31; n >= 8; --n) {
      const int x = g.spr[2 * n], code = g.spr[2 * n + 1];
      const int a = g.spr2[2 * n], y = g.spr2[2 * n + 1];
      for (int j = 0; j < 16; ++j) {
        for (int k = 0; k < 16; ++k) {
          const int p = sprites[code][(a & 0x80) ? 15 - j : j][(a & 0x40) ? k : 15 - k];
          if (p == 0) continue;
          const int col = x + k, line = 225 - y + j;
          if (col >= 256 || line < 0 || line > 223) continue;
          raster[line][col] = sprLUT[(a & 0x3F) * 4 + p] & 0x0F;
        }
      }
    }
  }

  void blit(bool flip, std::vector<std::uint8_t>& dst) const {
    for (int l = 0; l < 224; ++l) {
      for (int c = 0; c < 256; ++c) {
        const int x = flip ? 223 - l : l, y = flip ? c : 255 - c;
        std::uint8_t* d = &dst[(y * 224 + x) * 4];
        const assets::RGB& col = pal[raster[l][c]];
        d[0] = col.R, d[1] = col.G, d[2] = col.B, d[3] = 255;
      }
    }
  }

  std::vector<std::uint8_t> Draw(const game::Game& g) {
    std::memset(raster, 0, sizeof raster);
    tiles(g, false, false);
    spritePass(g);
    tiles(g, true, false);
    std::vector<std::uint8_t> out(kPicBytes);
    blit(g.FlipScreen, out);
    return out;
  }

  std::vector<std::uint8_t> DrawHUD(const game::Game& g) {
    std::memset(raster, 0, sizeof raster);
    tiles(g, true, true);
    std::vector<std::uint8_t> out(kPicBytes);
    blit(g.FlipScreen, out);
    return out;
  }
};

std::unique_ptr<assets::ROMs> randomRoms(std::mt19937& rng) {
  auto r = std::make_unique<assets::ROMs>();
  for (auto& b : r->Chars) b = static_cast<std::uint8_t>(rng());
  for (auto& b : r->Sprites) b = static_cast<std::uint8_t>(rng());
  for (auto& b : r->CharLUT) b = static_cast<std::uint8_t>(rng());
  for (auto& b : r->SprLUT) b = static_cast<std::uint8_t>(rng());
  for (auto& b : r->PalLo) b = static_cast<std::uint8_t>(rng());
  for (auto& b : r->PalHi) b = static_cast<std::uint8_t>(rng());
  return r;
}

// Random machines: every tile code and attribute, sprites anywhere
// (X and Y over the whole byte range, so edges, clipping and the invisible
// positions all occur), both orientations, and frames that change only a
// few attributes so that cached cells must follow.
TEST(PlainPicture, DrawDrawHudAndDrawTurnedMatchThePlainHardware) {
  std::mt19937 rng(2024);
  const auto roms = randomRoms(rng);
  auto r = Renderer::New(*roms);
  auto plain = std::make_unique<Plain>(*roms);
  auto g = std::make_unique<game::Game>();
  std::vector<std::uint8_t> pic(kPicBytes), turned(kPicBytes);
  for (int round = 0; round < 12; ++round) {
    if (round % 3 == 0) {
      for (int i = 0; i < 1024; ++i) {
        g->vram[i] = static_cast<std::uint8_t>(rng());
        g->cram[i] = static_cast<std::uint8_t>(rng());
      }
    } else {
      for (int n = 0; n < 40; ++n) g->cram[rng() % 1024] ^= static_cast<std::uint8_t>(1u << (rng() % 8));
    }
    for (auto& b : g->spr) b = static_cast<std::uint8_t>(rng());
    for (auto& b : g->spr2) b = static_cast<std::uint8_t>(rng());
    // Some sprites at the edges that matter.
    const int edges[][2] = {{250, 100}, {255, 1}, {0, 0}, {100, 240}, {100, 241}, {7, 255}, {240, 16}};
    for (int e = 0; e < 7; ++e) {
      g->spr[2 * (9 + e)] = static_cast<std::uint8_t>(edges[e][0]);
      g->spr2[2 * (9 + e) + 1] = static_cast<std::uint8_t>(edges[e][1]);
    }
    for (bool flip : {true, false}) {
      g->FlipScreen = flip;
      for (bool simd : {false, true}) {
        r->simd = simd;  // ignored where the processor lacks the shuffles
        r->Draw(*g, pic);
        ASSERT_EQ(pic, plain->Draw(*g)) << "Draw, round " << round << " flip " << flip << " simd " << simd;
        r->DrawHUD(*g, pic);
        ASSERT_EQ(pic, plain->DrawHUD(*g)) << "DrawHUD, round " << round << " flip " << flip << " simd " << simd;
        // The picture turned a quarter for a monitor on its side: pixel
        // (x, y) to (255 - y, x) clockwise, to (y, 223 - x) anticlockwise.
        const std::vector<std::uint8_t> upright = plain->Draw(*g);
        for (bool cw : {true, false}) {
          std::fill(turned.begin(), turned.end(), std::uint8_t{0});
          r->DrawTurned(*g, Image(turned, 256, 224), cw);
          std::vector<std::uint8_t> want(kPicBytes);
          for (int y = 0; y < kPicH; ++y) {
            for (int x = 0; x < kPicW; ++x) {
              const int tx = cw ? 255 - y : y, ty = cw ? x : 223 - x;
              std::memcpy(&want[(ty * 256 + tx) * 4], &upright[(y * kPicW + x) * 4], 4);
            }
          }
          ASSERT_EQ(turned, want) << "DrawTurned, round " << round << " flip " << flip << " simd " << simd
                                  << " clockwise " << cw;
        }
      }
    }
  }
}

// SpriteImage in every attribute against the text's loops: pixel (i, f)
// from source row i or 15 - i and column f or j, then the crop.
TEST(PlainPicture, SpriteImageMatchesThePlainCrop) {
  std::mt19937 rng(99);
  auto roms = randomRoms(rng);
  // Sparse sprites so that crops of many sizes occur; sprite 0 stays empty.
  roms->Sprites.fill(0);
  for (int t = 1; t < 8; ++t) {
    for (int n = 0; n < t; ++n) {
      roms->Sprites[64 * t + rng() % 64] = static_cast<std::uint8_t>(rng());
    }
  }
  auto r = Renderer::New(*roms);
  for (int code = 0; code < 8; ++code) {
    for (int a = 0; a < 256; ++a) {
      std::uint8_t full[16][16][4] = {};
      int x0 = 16, y0 = 16, x1 = -1, y1 = -1;
      for (int i = 0; i < 16; ++i) {
        for (int j = 0; j < 16; ++j) {
          const int e = (a & 0x80) ? i : 15 - i, f = 15 - j;
          const int p = r->sprites[code][e][(a & 0x40) ? f : j];
          if (p == 0) continue;
          const assets::RGB& c = r->pal[r->sprLUT[(a & 0x3F) * 4 + p] & 0x0F];
          full[f][i][0] = c.R, full[f][i][1] = c.G, full[f][i][2] = c.B, full[f][i][3] = 255;
          x0 = std::min(x0, i), x1 = std::max(x1, i), y0 = std::min(y0, f), y1 = std::max(y1, f);
        }
      }
      const SpriteImg im = r->SpriteImage(static_cast<std::uint8_t>(code), static_cast<std::uint8_t>(a));
      SCOPED_TRACE(testing::Message() << "code " << code << " attr " << a);
      if (x1 < 0) {
        ASSERT_EQ(im.w, 16);
        ASSERT_EQ(im.h, 16);
        for (int k = 3; k < 16 * 16 * 4; k += 4) ASSERT_EQ(im.pix[k], 0);
        continue;
      }
      ASSERT_EQ(im.w, x1 - x0 + 1);
      ASSERT_EQ(im.h, y1 - y0 + 1);
      for (int y = 0; y < im.h; ++y) {
        for (int x = 0; x < im.w; ++x) {
          for (int b = 0; b < 4; ++b) ASSERT_EQ(im.at(x, y)[b], full[y0 + y][x0 + x][b]);
        }
      }
    }
  }
}

}  // namespace
}  // namespace vantor::video
