// The renderer: tile layer, sprites, priority tiles, rotation into the
// portrait picture, the HUD passes and single-sprite images.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "game/cells.h"
#include "game/game.h"
#include "video/renderer.h"

namespace vantor::video {
namespace {

using game::Game;

// A ROM set whose lookups are the identity within each group (pixel p of
// group g -> g*4+p), so raster values name the pixel that produced them.
std::unique_ptr<assets::ROMs> lookupRoms() {
  auto roms = std::make_unique<assets::ROMs>();
  for (int i = 0; i < 256; ++i) {
    roms->CharLUT[i] = static_cast<std::uint8_t>(i);
    roms->SprLUT[i] = static_cast<std::uint8_t>(i);
  }
  // Distinct colours: blue counts the index in lo bits 3-7.
  for (int i = 0; i < 32; ++i) {
    roms->PalLo[i] = static_cast<std::uint8_t>(i << 3);
  }
  return roms;
}

// Sets character tile t's pixel (row, col) to p (0-3) in the packed image.
void charPixel(assets::ROMs& r, int t, int row, int col, int p) {
  std::uint8_t& b = r.Chars[16 * t + row + 8 * (col >> 2)];
  const int s = col & 3;
  b = static_cast<std::uint8_t>((b & ~((1 << (3 - s)) | (1 << (7 - s)))) |
                                ((p >> 1) << (3 - s)) | ((p & 1) << (7 - s)));
}

void spritePixel(assets::ROMs& r, int t, int row, int col, int p) {
  std::uint8_t& b = r.Sprites[64 * t + (row & 7) + 32 * (row >> 3) + 8 * (col >> 2)];
  const int s = col & 3;
  b = static_cast<std::uint8_t>((b & ~((1 << (3 - s)) | (1 << (7 - s)))) |
                                ((p >> 1) << (3 - s)) | ((p & 1) << (7 - s)));
}

// Sprite n's four bytes.
void sprite(Game& g, int n, int x, int code, int attr, int y) {
  g.spr[2 * n] = static_cast<std::uint8_t>(x);
  g.spr[2 * n + 1] = static_cast<std::uint8_t>(code);
  g.spr2[2 * n] = static_cast<std::uint8_t>(attr);
  g.spr2[2 * n + 1] = static_cast<std::uint8_t>(y);
}

struct RendererTest : ::testing::Test {
  std::unique_ptr<assets::ROMs> roms = lookupRoms();
  std::unique_ptr<Game> g = std::make_unique<Game>();
  std::vector<std::uint8_t> pic = std::vector<std::uint8_t>(kPicBytes);

  std::unique_ptr<Renderer> make() { return Renderer::New(*roms); }
  std::uint8_t at(const Renderer& r, int line, int col) { return r.raster[Renderer::rasterIndex(line, col)]; }
};

TEST_F(RendererTest, TileFlipsAndBankSelectTheSourcePixel) {
  charPixel(*roms, 5, 0, 0, 3);    // tile 5: one pixel at the top-left
  charPixel(*roms, 261, 1, 2, 2);  // tile 5 of the upper bank
  auto r = make();
  struct Case {
    std::uint8_t attr;
    int line, col;  // where the lit pixel lands within the cell
    std::uint8_t value;
  } cases[] = {
      {0x00, 0, 0, 16 + 3},           // group 0, pixel 3
      {0x40, 0, 7, 16 + 3},           // mirror columns
      {0x80, 7, 0, 16 + 3},           // mirror rows
      {0xC0, 7, 7, 16 + 3},           // both
      {0x03, 0, 0, 16 + ((12 + 3) & 15)},  // group 3: lookup 15
      {0x20, 1, 2, 16 + 2},           // bank bit: tile 261
      {0x60, 1, 5, 16 + 2},
  };
  for (const Case& c : cases) {
    g->vram.fill(0);
    g->cram.fill(0);
    g->vram[64 + 3] = 5;  // map row 2 (line 0), column 3
    g->cram[64 + 3] = c.attr;
    r->Draw(*g, pic);
    for (int l = 0; l < 8; ++l) {
      for (int k = 0; k < 8; ++k) {
        const std::uint8_t want = (l == c.line && k == c.col) ? c.value : ((c.attr & 0x1F) * 4 & 15) + 16;
        ASSERT_EQ(at(*r, l, 24 + k), want) << "attr " << int(c.attr) << " at " << l << "," << k;
      }
    }
  }
}

TEST_F(RendererTest, PriorityTilesCoverSpritesOnlyWithTheirLitPixels) {
  charPixel(*roms, 7, 0, 0, 1);
  for (int j = 0; j < 16; ++j) for (int k = 0; k < 16; ++k) spritePixel(*roms, 9, j, k, 2);
  auto r = make();
  // Cell 64 + 32 * 4 + 2: line 32, column 16; the sprite covers it.
  const int cell = 64 + 32 * 4 + 2;
  g->vram[cell] = 7;
  g->cram[cell] = 0x10;  // priority, group 16
  sprite(*g, 8, 16, 9, 0x01, 225 - 32);
  r->Draw(*g, pic);
  EXPECT_EQ(at(*r, 32, 16), 16 + ((16 * 4 + 1) & 15));  // the tile's lit pixel wins
  EXPECT_EQ(at(*r, 32, 17), (4 + 2) & 15);              // the sprite shows through pixel 0
  EXPECT_EQ(at(*r, 39, 23), (4 + 2) & 15);
  // Without the priority bit the sprite covers the whole cell.
  g->cram[cell] = 0x00;
  r->Draw(*g, pic);
  EXPECT_EQ(at(*r, 32, 16), (4 + 2) & 15);
}

TEST_F(RendererTest, SpritesClipAtTheRasterEdgesWithoutWrapping) {
  for (int j = 0; j < 16; ++j) for (int k = 0; k < 16; ++k) spritePixel(*roms, 1, j, k, 1);
  auto r = make();
  auto lit = [&](int line, int col) { return at(*r, line, col) < 16; };  // tiles are >= 16
  auto count = [&]() {
    int n = 0;
    for (int l = 0; l < 224; ++l) for (int c = 0; c < 256; ++c) n += lit(l, c);
    return n;
  };
  sprite(*g, 8, 250, 1, 0, 100);  // top line 125
  r->Draw(*g, pic);
  EXPECT_EQ(count(), 6 * 16);
  EXPECT_TRUE(lit(125, 250) && lit(140, 255));
  EXPECT_FALSE(lit(125, 0));
  sprite(*g, 8, 10, 1, 0, 0);  // top line 225: invisible
  r->Draw(*g, pic);
  EXPECT_EQ(count(), 0);
  sprite(*g, 8, 10, 1, 0, 240);  // top line -15: only its last row
  r->Draw(*g, pic);
  EXPECT_EQ(count(), 16);
  EXPECT_TRUE(lit(0, 10) && lit(0, 25));
  EXPECT_FALSE(lit(223, 10));
  // Y 241 and above put the whole sprite above line 0, in either row order.
  for (std::uint8_t attr : {0x00, 0x80, 0xC0}) {
    for (int y : {241, 250, 255}) {
      sprite(*g, 8, 10, 1, attr, static_cast<std::uint8_t>(y));
      r->Draw(*g, pic);
      EXPECT_EQ(count(), 0) << y << " attr " << int(attr);
    }
  }
}

TEST_F(RendererTest, SpriteOrientationAndDrawingOrder) {
  spritePixel(*roms, 2, 0, 0, 1);  // stored top-left
  spritePixel(*roms, 3, 0, 0, 2);
  auto r = make();
  // The stored image is mirrored unless bit 6 is set; bit 7 mirrors rows.
  struct Case {
    std::uint8_t attr;
    int line, col;
  } cases[] = {{0x00, 0, 15}, {0x40, 0, 0}, {0x80, 15, 15}, {0xC0, 15, 0}};
  for (const Case& c : cases) {
    sprite(*g, 20, 40, 2, c.attr, 225 - 50);
    r->Draw(*g, pic);
    EXPECT_EQ(at(*r, 50 + c.line, 40 + c.col), 1) << int(c.attr);
  }
  // Sprite 9 over sprite 20 at the same place: the lower number is on top.
  sprite(*g, 20, 40, 2, 0x40, 225 - 50);
  sprite(*g, 9, 40, 3, 0x40, 225 - 50);
  r->Draw(*g, pic);
  EXPECT_EQ(at(*r, 50, 40), 2);
  // Entries 0-7 are never drawn.
  Game quiet;
  sprite(quiet, 7, 40, 3, 0x40, 225 - 50);
  r->Draw(quiet, pic);
  EXPECT_EQ(at(*r, 50, 40), 16);
}

TEST_F(RendererTest, MapRowsOutsideLines0To223AreInvisible) {
  for (int k = 0; k < 8; ++k) for (int l = 0; l < 8; ++l) charPixel(*roms, 1, l, k, 3);
  auto r = make();
  r->Draw(*g, pic);
  const std::vector<std::uint8_t> plain = pic;
  for (int i = 0; i < 64; ++i) { g->vram[i] = 1; g->cram[i] = 0x15; }
  for (int i = 960; i < 1024; ++i) { g->vram[i] = 1; g->cram[i] = 0x15; }
  r->Draw(*g, pic);
  EXPECT_EQ(pic, plain);
  g->vram[64] = 1;  // row 2 is the first visible one
  r->Draw(*g, pic);
  EXPECT_NE(pic, plain);
}

TEST_F(RendererTest, BlitTurnsTheRasterForTheVerticalMonitor) {
  auto r = make();
  r->raster.fill(0);
  r->raster[Renderer::rasterIndex(10, 20)] = 5;
  auto colour = [&](int x, int y) {
    const std::uint8_t* p = &pic[(y * kPicW + x) * 4];
    return std::array<int, 4>{p[0], p[1], p[2], p[3]};
  };
  const std::array<int, 4> five{r->pal[5].R, r->pal[5].G, r->pal[5].B, 255};
  const std::array<int, 4> zero{r->pal[0].R, r->pal[0].G, r->pal[0].B, 255};
  ASSERT_NE(five, zero);
  r->blit(true, pic);
  EXPECT_EQ(colour(223 - 10, 20), five);
  EXPECT_EQ(colour(10, 255 - 20), zero);
  r->blit(false, pic);
  EXPECT_EQ(colour(10, 255 - 20), five);
  EXPECT_EQ(colour(223 - 10, 20), zero);
}

// DrawHUD against the plain reading: a raster of zeros, every priority
// tile with all 64 pixels, blitted.
TEST_F(RendererTest, HudMatchesTheRasterDefinition) {
  std::mt19937 rng(7);
  for (auto& b : roms->Chars) b = static_cast<std::uint8_t>(rng());
  for (auto& b : roms->CharLUT) b = static_cast<std::uint8_t>(rng());
  for (int i = 0; i < 32; ++i) {
    roms->PalLo[i] = static_cast<std::uint8_t>(rng());
    roms->PalHi[i] = static_cast<std::uint8_t>(rng());
  }
  auto r = make();
  for (int i = 0; i < 1024; ++i) {
    g->vram[i] = static_cast<std::uint8_t>(rng());
    g->cram[i] = static_cast<std::uint8_t>(rng());
  }
  sprite(*g, 8, 100, 1, 0, 100);  // sprites play no part
  std::vector<std::uint8_t> want(kPicBytes);
  for (bool flip : {true, false}) {
    g->FlipScreen = flip;
    r->DrawHUD(*g, pic);
    r->raster.fill(0);
    for (int i = 0; i < 1024; ++i) {
      const std::uint8_t a = g->cram[i];
      if (!(a & 0x10)) continue;
      const auto& t = r->chars[g->vram[i] + ((a & 0x20) ? 256 : 0)];
      for (int row = 0; row < 8; ++row) {
        for (int k = 0; k < 8; ++k) {
          const int line = 8 * (i >> 5) + row - 16;
          if (line < 0 || line > 223) continue;
          const int p = t[(a & 0x80) ? 7 - row : row][(a & 0x40) ? 7 - k : k];
          r->raster[Renderer::rasterIndex(line, 8 * (i & 31) + k)] =
              static_cast<std::uint8_t>((r->charLUT[(a & 0x1F) * 4 + p] & 0x0F) + 16);
        }
      }
    }
    r->blit(flip, want);
    EXPECT_EQ(pic, want) << "flip " << flip;
  }
}

TEST_F(RendererTest, PlayerHudDrawsOnlyWhenThePlayerHasAPanel) {
  auto r = make();
  std::fill(pic.begin(), pic.end(), 0xAB);
  EXPECT_FALSE(r->DrawPlayerHUD(*g, 0, pic));  // no game
  EXPECT_EQ(pic[0], 0xAB);
  g->wb(game::cell::GameActive, 0xFF);
  g->wb(game::cell::Player, 3);
  g->wb(game::cell::Player2Saved, 0);
  EXPECT_TRUE(r->DrawPlayerHUD(*g, 0, pic));
  EXPECT_EQ(pic[3], 255);
  std::fill(pic.begin(), pic.end(), 0xAB);
  EXPECT_FALSE(r->DrawPlayerHUD(*g, 1, pic));  // player 2 has no lives
  EXPECT_EQ(pic[0], 0xAB);
}

TEST_F(RendererTest, SpriteImageIsCroppedToItsOpaquePixels) {
  // Sprite 4: stored pixels at (row 2, col 3) and (row 5, col 9).
  spritePixel(*roms, 4, 2, 3, 1);
  spritePixel(*roms, 4, 5, 9, 3);
  auto r = make();
  const SpriteImg none = r->SpriteImage(0, 0);
  EXPECT_EQ(none.w, 16);
  EXPECT_EQ(none.h, 16);
  for (int i = 3; i < 16 * 16 * 4; i += 4) ASSERT_EQ(none.pix[i], 0);

  // attr 0xC0: source row e = x, source column = y; so (x, y) = (row, col).
  const SpriteImg im = r->SpriteImage(4, 0xC0 | 0x02);
  EXPECT_EQ(im.w, 4);  // rows 2..5
  EXPECT_EQ(im.h, 7);  // columns 3..9
  auto px = [&](int x, int y) {
    const std::uint8_t* p = im.at(x, y);
    return std::array<int, 4>{p[0], p[1], p[2], p[3]};
  };
  const auto& c1 = r->pal[(8 + 1) & 15];
  const auto& c3 = r->pal[(8 + 3) & 15];
  EXPECT_EQ(px(0, 0), (std::array<int, 4>{c1.R, c1.G, c1.B, 255}));
  EXPECT_EQ(px(3, 6), (std::array<int, 4>{c3.R, c3.G, c3.B, 255}));
  EXPECT_EQ(px(1, 1)[3], 0);
  // attr 0: rows counted from the bottom (e = 15 - x), columns mirrored.
  const SpriteImg plain = r->SpriteImage(4, 0);
  EXPECT_EQ(plain.w, 4);
  EXPECT_EQ(plain.h, 7);
  // Stored (2, 3) -> (13, 12) and (5, 9) -> (10, 6) before the crop at (10, 6).
  EXPECT_EQ(plain.at(3, 6)[3], 255);
  EXPECT_EQ(plain.at(0, 0)[3], 255);
  EXPECT_EQ(plain.at(0, 6)[3], 0);
}

}  // namespace
}  // namespace vantor::video

namespace vantor::video {
namespace {

TEST_F(RendererTest, ShuffledAndPlainCopiesGiveTheSamePicture) {
  std::mt19937 rng(11);
  for (int i = 0; i < 32; ++i) {
    roms->PalLo[i] = static_cast<std::uint8_t>(rng());
    roms->PalHi[i] = static_cast<std::uint8_t>(rng());
  }
  auto r = make();
  for (auto& b : r->raster) b = static_cast<std::uint8_t>(rng() % 32);
  std::vector<std::uint8_t> plain(kPicBytes);
  for (bool flip : {true, false}) {
    r->simd = false;
    r->blit(flip, plain);
    r->simd = true;  // ignored where the processor lacks the shuffles
    r->blit(flip, pic);
    EXPECT_EQ(pic, plain) << flip;
    // Spot check against the palette.
    const int l = 100, c = 7;
    const int x = flip ? 223 - l : l, y = flip ? c : 255 - c;
    const assets::RGB& want = r->pal[r->raster[Renderer::rasterIndex(l, c)]];
    const std::uint8_t* p = &plain[(y * kPicW + x) * 4];
    EXPECT_EQ((std::array<int, 4>{p[0], p[1], p[2], p[3]}), (std::array<int, 4>{want.R, want.G, want.B, 255}));
  }
}

}  // namespace
}  // namespace vantor::video
