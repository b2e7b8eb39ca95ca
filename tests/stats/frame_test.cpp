// A whole plus-mode landscape frame of a two-player game from fixture
// state: picture, shared HUD, both player panels, the statistics panels
// and the DIP button, written as PNGs into the build folder for review.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "dipui/screen.h"
#include "game/dips.h"
#include "stats/panels.h"
#include "video/landscape.h"
#include "video/png.h"
#include "video/renderer.h"
#include "video/scene_fixture.h"

namespace vantor::stats {
namespace {

TEST(EnemyIcons, OneCroppedSpritePerEra) {
  const auto roms = scene::Roms();
  const auto r = video::Renderer::New(*roms);
  auto g = std::make_unique<game::Game>();
  g->SetROM(roms->Main);
  const auto icons = EnemyIcons(*g, *r);
  std::array<std::uint8_t, 5> codes{}, attrs{};
  g->EnemyArt(codes, attrs);
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(icons[i].has_value());
    const video::SpriteImg want = r->SpriteImage(codes[i], attrs[i]);
    EXPECT_EQ(icons[i]->w, want.w);
    EXPECT_EQ(icons[i]->h, want.h);
    EXPECT_EQ(icons[i]->pix, want.pix);
    EXPECT_LT(icons[i]->w, 16);  // the plane does not fill its 16 x 16 cell
  }
}

TEST(PlusFrame, TwoPlayerGameWithPanels) {
  const auto roms = scene::Roms();
  const auto r = video::Renderer::New(*roms);
  auto g = std::make_unique<game::Game>();
  scene::Machine(*g, *roms);

  std::vector<std::uint8_t> pic(video::kPicBytes), hud(video::kPicBytes), p1(video::kPicBytes),
      p2(video::kPicBytes), frame(video::kFrameBytes);
  r->Draw(*g, pic);
  r->DrawHUD(*g, hud);
  ASSERT_TRUE(r->DrawPlayerHUD(*g, 0, p1));
  ASSERT_TRUE(r->DrawPlayerHUD(*g, 1, p2));
  video::Landscape(frame, pic, hud, p1, p2);

  auto t = std::make_unique<Tracker>();
  t->Rebind(g.get());
  t->Frame();  // a two-player game begins
  ASSERT_EQ(t->Players, 2);
  ASSERT_EQ(t->Cur, 1);
  t->Icons = EnemyIcons(*g, *r);
  t->Icons[3].reset();  // one missing icon shows "?"
  for (int i = 0; i < 40; ++i) g->emit(game::EventShot, 0, 0);
  for (int i = 0; i < 13; ++i) g->emit(game::EventHit, 0, 0);
  for (int i = 0; i < 12; ++i) {
    g->wb(game::cell::Era, static_cast<std::uint8_t>(i % 5));
    g->emit(game::EventKill, i % 4 + 1, 0);
  }
  g->emit(game::EventBoss, 0, 0);
  t->LifeP[1].Games += 1200;
  t->LifeP[1].Kills += 45678;
  video::Image img(frame, video::kFrameW, video::kFrameH);
  DrawPanels(img, *t);
  std::array<std::uint8_t, 2> banks{0xFF, 0x4B};
  dipui::Screen dips = dipui::Screen::New(
      &game::DIPSpec, [&](int b) { return banks[b]; }, [&](int b, std::uint8_t v) { banks[b] = v; });
  dips.DrawButton(img, {3, 205, 73, 10}, false, t->Playing);

  const std::string dir = VANTOR_BINARY_DIR;
  ASSERT_EQ(video::WritePNG(dir + "/picture_portrait.png", pic.data(), video::kPicW, video::kPicH), "");
  ASSERT_EQ(video::WritePNG(dir + "/landscape_plus.png", frame.data(), video::kFrameW, video::kFrameH), "");

  // The frame as composed: separators, the player's plane in the play
  // field, the player 2 heading of the statistics column.
  auto px = [&](int x, int y) {
    const std::uint8_t* p = &frame[(y * video::kFrameW + x) * 4];
    return std::array<int, 4>{p[0], p[1], p[2], p[3]};
  };
  EXPECT_EQ(px(79, 100), (std::array<int, 4>{24, 36, 92, 255}));
  EXPECT_EQ(px(304, 5), (std::array<int, 4>{24, 36, 92, 255}));
  int highlight = 0;
  for (int x = 6; x < 62; ++x) {
    for (int y = 88; y < 93; ++y) highlight += px(x, y) == std::array<int, 4>{255, 255, 73, 255};
  }
  EXPECT_GT(highlight, 40);  // "PLAYER 2 STATS"
  EXPECT_EQ(t->GameP[1].Kills, 12);  // player 2 is up
  EXPECT_EQ(t->GameP[1].Accuracy(), 32);
}

}  // namespace
}  // namespace vantor::stats
