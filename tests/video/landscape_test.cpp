// The landscape frame's rectangles and the right-aligned player block.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <vector>

#include "video/landscape.h"
#include "video/renderer.h"

namespace vantor::video {
namespace {

using Px = std::array<int, 4>;

// A 224 x 256 buffer whose pixel (x, y) holds (x, y, tag, 255).
std::vector<std::uint8_t> coords(int tag) {
  // Coordinates fit a byte, as x ends at 223 and y at 255, so a copied pixel tells exactly where
  // it came from.
  std::vector<std::uint8_t> b(kPicBytes);
  for (int y = 0; y < kPicH; ++y) {
    for (int x = 0; x < kPicW; ++x) {
      std::uint8_t* p = &b[(y * kPicW + x) * 4];
      p[0] = static_cast<std::uint8_t>(x);
      p[1] = static_cast<std::uint8_t>(y);
      p[2] = static_cast<std::uint8_t>(tag);
      p[3] = 255;
    }
  }
  return b;
}

// For frame buffers only, since the row length is kFrameW. The values are widened to int, so a
// failed comparison prints numbers.
Px px(const std::vector<std::uint8_t>& f, int x, int y) {
  const std::uint8_t* p = &f[(y * kFrameW + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

// Tags start at 1, so black background with its 0 cannot pass for a copied pixel.
constexpr int kPic = 1, kHud = 2, kP1 = 3, kP2 = 4;

// The frame pixel (fx, fy) shows source `tag` at (sx, sy).
void expectFrom(const std::vector<std::uint8_t>& f, int fx, int fy, int tag, int sx, int sy) {
  EXPECT_EQ(px(f, fx, fy), (Px{sx, sy, tag, 255})) << "frame " << fx << "," << fy;
}

// Every rectangle of the frame, at its corners.
TEST(Landscape, CopiesEachRectangleToItsPlace) {
  const auto pic = coords(kPic), hud = coords(kHud);
  auto p1 = coords(kP1), p2 = coords(kP2);
  // The buffer starts with alpha 0, so the 255 expected in the black corners has to come from
  // Landscape.
  std::vector<std::uint8_t> frame(kFrameBytes);
  Landscape(frame, pic, hud, p1, p2);

  EXPECT_EQ(px(frame, 0, 0), (Px{0, 0, 0, 255}));      // opaque black
  EXPECT_EQ(px(frame, 383, 215), (Px{0, 0, 0, 255}));
  expectFrom(frame, 80, 0, kPic, 0, 32);                // play field
  expectFrom(frame, 303, 215, kPic, 223, 247);
  for (int y : {0, 100, 215}) {
    // The coloured columns stand directly beside the field, which covers x from 80 to 303.
    EXPECT_EQ(px(frame, 79, y), (Px{24, 36, 92, 255}));
    EXPECT_EQ(px(frame, 304, y), (Px{24, 36, 92, 255}));
  }
  // Player blocks: hud (8, 0) 56 x 16 at (6, 8); hud (160, 0) 64 x 16 at (310, 8).
  expectFrom(frame, 6, 8, kHud, 8, 0);
  expectFrom(frame, 61, 23, kHud, 63, 15);
  expectFrom(frame, 310, 8, kHud, 160, 0);
  expectFrom(frame, 373, 23, kHud, 223, 15);
  // Both panels have colour from x = 120 on: 72 pixels from 152 at base + 4.
  expectFrom(frame, 4, 28, kP1, 152, 16);
  // The far corner of a 72 x 16 block: 4 + 71 = 75 and 152 + 71 = 223, 28 + 15 = 43 and 16 + 15 =
  // 31.
  expectFrom(frame, 75, 43, kP1, 223, 31);
  expectFrom(frame, 308, 28, kP2, 152, 16);
  // The two icon strips.
  expectFrom(frame, 16, 50, kP1, 8, 16);
  expectFrom(frame, 63, 65, kP1, 55, 31);
  expectFrom(frame, 16, 68, kP1, 56, 16);
  // The right side repeats the left layout at base 304, so the strip at 16 moves to 320.
  expectFrom(frame, 320, 68, kP2, 56, 16);
  expectFrom(frame, 367, 83, kP2, 103, 31);
  // The shared status rectangles.
  expectFrom(frame, 310, 90, kHud, 78, 0);
  expectFrom(frame, 377, 105, kHud, 145, 15);
  expectFrom(frame, 8, 184, kHud, 8, 248);
  expectFrom(frame, 71, 191, kHud, 71, 255);
  expectFrom(frame, 8, 196, kHud, 72, 248);
  expectFrom(frame, 308, 196, kHud, 150, 248);
  expectFrom(frame, 381, 203, kHud, 223, 255);
  // One pixel past the last rectangle, which is 74 wide and ends at 308 + 73 = 381.
  EXPECT_EQ(px(frame, 382, 203), (Px{0, 0, 0, 255}));
}

// Player blocks on a black panel with one lit column at x = start on
// lines 16-31 (start 224: none).
TEST(Landscape, PlayerBlockRightAlignsTheStageNumber) {
  const auto hud = coords(kHud);
  struct Case {
    int start;     // first lit panel column
    int from, v;   // expected source x and width
  } cases[] = {
      {224, 0, 0},    // black from 120 on: no block
      {200, 200, 24},
      {152, 152, 72},
      {130, 152, 72},  // too wide: the 72 columns from 152
      {120, 152, 72},
  };
  // The block is as wide as the lit part, at most 72, and ends at x = 75. A start of 200 gives 24
  // columns at 52 to 75; a start of 130 would give 94, so it is cut to the 72 from 152.
  for (const Case& c : cases) {
    std::vector<std::uint8_t> panel(kPicBytes, 0);
    for (int y = 0; y < kPicH; ++y) {
      for (int x = 0; x < kPicW; ++x) {
        std::uint8_t* p = &panel[(y * kPicW + x) * 4];
        p[0] = static_cast<std::uint8_t>(x);
        p[1] = static_cast<std::uint8_t>(y);
        // The columns left of 120 are lit on these lines too. They belong to the icon strips, and
        // the search must pass over them, or the case without a number would still get a block.
        p[2] = (x >= c.start || x < 120) && y >= 16 && y < 32 ? 9 : 0;
        p[3] = 255;
        if (x >= 120 && x < c.start) p[0] = p[1] = 0;  // black, alpha kept
      }
    }
    // 0x55 marks pixels that playerBlock leaves alone.
    std::vector<std::uint8_t> frame(kFrameBytes, 0x55);
    Image f(frame, kFrameW, kFrameH);
    playerBlock(f, ConstImage(hud, kPicW, kPicH), ConstImage(panel, kPicW, kPicH), 8, 0, 56, 16,
                0);
    SCOPED_TRACE(c.start);
    expectFrom(frame, 6, 8, kHud, 8, 0);
    if (c.v == 0) {
      // Both ends of the widest possible block are untouched, so nothing was drawn, not even
      // black.
      EXPECT_EQ(px(frame, 75, 28), (Px{0x55, 0x55, 0x55, 0x55}));
      EXPECT_EQ(px(frame, 4, 28), (Px{0x55, 0x55, 0x55, 0x55}));
    } else {
      EXPECT_EQ(px(frame, 76 - c.v, 28), (Px{c.from, 16, c.from >= c.start ? 9 : 0, 255}));
      // The right edge stays at 75 whatever the width.
      EXPECT_EQ(px(frame, 75, 43), (Px{223, 31, 9, 255}));
      // The pixel just left of the block, x = 51 for width 24 and x = 3 for width 72, must be
      // untouched.
      EXPECT_EQ(px(frame, 75 - c.v, 28), (Px{0x55, 0x55, 0x55, 0x55}));
    }
    EXPECT_EQ(px(frame, 16, 50), (Px{8, 16, 9, 255}));  // icon strips either way
  }
}

TEST(Landscape, SideWithoutPanelGetsOnlyItsHudCopy) {
  const auto pic = coords(kPic), hud = coords(kHud), p1 = coords(kP1);
  std::vector<std::uint8_t> frame(kFrameBytes);
  // An empty span stands for a side without a panel.
  Landscape(frame, pic, hud, p1, {});
  expectFrom(frame, 310, 8, kHud, 160, 0);
  // Points inside the number block and both icon strips of the right side; they keep the black
  // background.
  for (auto [x, y] : {std::pair{308, 28}, {375, 43}, {320, 50}, {367, 83}}) {
    EXPECT_EQ(px(frame, x, y), (Px{0, 0, 0, 255})) << x << "," << y;
  }
  expectFrom(frame, 16, 50, kP1, 8, 16);
}

// The stage number search against its plain reading, on black panels with
// a few coloured pixels anywhere: only lines 16-31 from x = 120 count, a
// pixel with colour counts whatever its alpha, alpha alone does not.
TEST(Landscape, PlayerBlockSearchesOnlyLines16To31FromColumn120) {
  // A fixed seed gives the same panels on every run, so a failing round can be repeated.
  std::mt19937 rng(5);
  const auto hud = coords(kHud);
  for (int round = 0; round < 200; ++round) {
    std::vector<std::uint8_t> panel(kPicBytes, 0);
    // Between 0 and 3 dots, so panels without a number occur as well.
    const int dots = static_cast<int>(rng() % 4);
    for (int d = 0; d < dots; ++d) {
      const int x = 100 + static_cast<int>(rng() % 124), y = static_cast<int>(rng() % 40);
      std::uint8_t* px = &panel[(y * kPicW + x) * 4];
      // The channel is random as well. Index 3 sets the alpha alone, which must not count as
      // colour.
      px[rng() % 4] = static_cast<std::uint8_t>(1 + rng() % 255);
    }
    // 224 is one past the last column and means that nothing was found.
    int m = 224;
    for (int y = 16; y < 32; ++y) {
      for (int x = 120; x < 224; ++x) {
        const std::uint8_t* px = &panel[(y * kPicW + x) * 4];
        if ((px[0] || px[1] || px[2]) && x < m) m = x;
      }
    }
    // Both frames start with the same filler, so comparing them whole also catches stray writes.
    std::vector<std::uint8_t> want(kFrameBytes, 0x33), got(kFrameBytes, 0x33);
    Image w(want, kFrameW, kFrameH);
    const ConstImage h(hud, kPicW, kPicH), pn(panel, kPicW, kPicH);
    blit(w, h, 160, 0, 64, 16, 310, 8);
    if (m < 224) {
      const int v = std::min(224 - m, 72);
      // For m = 200 this copies 24 columns to 304 + 76 - 24 = 356; for m = 140 it copies 72 from
      // column 152 to 308. Both end at 379.
      blit(w, pn, 224 - m > 72 ? 152 : m, 16, v, 16, 304 + 76 - v, 28);
    }
    // The icon strips are copied whether or not a number was found.
    blit(w, pn, 8, 16, 48, 16, 320, 50);
    blit(w, pn, 56, 16, 48, 16, 320, 68);
    playerBlock(Image(got, kFrameW, kFrameH), h, pn, 160, 0, 64, 16, 304);
    ASSERT_EQ(got, want) << "round " << round << " m " << m;
  }
}

TEST(Blit, ClipsToBothImages) {
  std::vector<std::uint8_t> src(4 * 4 * 4), dst(3 * 3 * 4, 0);
  // Pixel (x, y) of the source holds y * 4 + x + 1, so (2, 2) reads 11 and (3, 3) reads 16.
  for (int i = 0; i < 16; ++i) src[4 * i] = static_cast<std::uint8_t>(i + 1), src[4 * i + 3] = 7;
  // Asks for 4 x 4 pixels, but from (2, 2) the source has 2 x 2 left, and from (1, 1) so has the
  // target.
  blit(Image(dst, 3, 3), ConstImage(src, 4, 4), 2, 2, 4, 4, 1, 1);
  EXPECT_EQ(dst[(1 * 3 + 1) * 4], 11);  // src (2, 2)
  EXPECT_EQ(dst[(1 * 3 + 1) * 4 + 3], 7);  // alpha copied
  EXPECT_EQ(dst[(2 * 3 + 2) * 4], 16);  // src (3, 3)
  EXPECT_EQ(dst[0], 0);
  // A negative target position cuts the source by the same amount: (1, 1) with its 6 lands at (0,
  // 0), not the 1 from (0, 0).
  blit(Image(dst, 3, 3), ConstImage(src, 4, 4), 0, 0, 2, 2, -1, -1);
  EXPECT_EQ(dst[0], 6);  // src (1, 1)
}

}  // namespace
}  // namespace vantor::video

// ---- DrawLandscape: the same frame as the step-by-step composition ----

#include <memory>
#include <random>

#include "game/cells.h"
#include "video/scene_fixture.h"

namespace vantor::video {
namespace {

TEST(DrawLandscape, EqualsTheComposedFrame) {
  const auto roms = scene::Roms();
  auto r = Renderer::New(*roms);
  auto g = std::make_unique<game::Game>();
  std::mt19937 rng(3);
  // The reference result: draw the picture, the HUD and both player panels into separate buffers
  // and let Landscape put them together.
  auto composed = [&](const game::Game& m) {
    std::vector<std::uint8_t> pic(kPicBytes), hud(kPicBytes), p1(kPicBytes), p2(kPicBytes),
        frame(kFrameBytes);
    r->Draw(m, pic);
    r->DrawHUD(m, hud);
    const bool a = r->DrawPlayerHUD(m, 0, p1);
    const bool b = r->DrawPlayerHUD(m, 1, p2);
    // A false from DrawPlayerHUD means that the side has no panel, which Landscape expects as an
    // empty span.
    Landscape(frame, pic, hud, a ? std::span<const std::uint8_t>(p1) : std::span<const std::uint8_t>(),
              b ? std::span<const std::uint8_t>(p2) : std::span<const std::uint8_t>());
    return std::pair{frame, pic};
  };
  struct Case {
    const char* name;
    // A plain function pointer takes only lambdas without captures, so the ROMs and the generator
    // are passed in.
    void (*setup)(game::Game&, const assets::ROMs&, std::mt19937&);
  } cases[] = {
      {"two players", [](game::Game& m, const assets::ROMs& ro, std::mt19937&) { scene::Machine(m, ro); }},
      {"turned", [](game::Game& m, const assets::ROMs& ro, std::mt19937&) {
         scene::Machine(m, ro);
         m.FlipScreen = false;
       }},
      {"one player, random map", [](game::Game& m, const assets::ROMs& ro, std::mt19937& rn) {
         scene::Machine(m, ro);
         m.wb(game::cell::Player1Saved, 0);
         for (int i = 0; i < 1024; ++i) {
           m.vram[i] = static_cast<std::uint8_t>(rn());
           m.cram[i] = static_cast<std::uint8_t>(rn());
         }
       }},
      {"turned, random map", [](game::Game& m, const assets::ROMs& ro, std::mt19937& rn) {
         scene::Machine(m, ro);
         m.FlipScreen = false;
         for (int i = 0; i < 1024; ++i) {
           m.vram[i] = static_cast<std::uint8_t>(rn());
           m.cram[i] = static_cast<std::uint8_t>(rn());
         }
       }},
      {"no game", [](game::Game& m, const assets::ROMs& ro, std::mt19937&) {
         scene::Machine(m, ro);
         m.wb(game::cell::GameActive, 0);
       }},
  };
  for (const Case& c : cases) {
    *g = game::Game{};
    // The machine was just reset, so no memory carries over from the case before; the generator
    // runs on, so the two random maps differ.
    c.setup(*g, *roms, rng);
    const auto [want, wantPic] = composed(*g);
    // The filler differs from the zeroed buffer in composed(), so a pixel that DrawLandscape fails
    // to write shows up.
    std::vector<std::uint8_t> frame(kFrameBytes, 0x77), pic(kPicBytes);
    r->DrawLandscape(*g, frame, pic);
    EXPECT_EQ(frame, want) << c.name;
    EXPECT_EQ(pic, wantPic) << c.name;
    // Wipes the correct frame of the first call, which would otherwise hide a second call that
    // draws too little.
    std::fill(frame.begin(), frame.end(), 0x11);
    r->DrawLandscape(*g, frame);  // without a picture buffer
    EXPECT_EQ(frame, want) << c.name;
  }
}

}  // namespace
}  // namespace vantor::video
