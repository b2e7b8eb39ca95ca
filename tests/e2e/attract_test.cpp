// Power-on and the attract sequence in the application: title, high-score
// table, demonstrations in eras 1, 2 and 3 and back, for over 20 000 frames,
// then the DIP switch screen.
#include "e2e/rig.h"

namespace vantor::e2e {
namespace {

TEST(AppAttract, CyclesTitleTableAndDemonstrationsForTwentyThousandFrames) {
  Rig r;
  ASSERT_EQ(r.start(), "");
  std::vector<int> demoEras, demoFrames, attractFrames;
  std::uint8_t lastState = 0xFF;
  bool inDemo = false;
  for (int f = 0; f < 21000; ++f) {
    ASSERT_TRUE(r.step()) << r.g().StopMessage();
    const std::uint8_t st = r.state();
    if (st == 1 && lastState != 1) attractFrames.push_back(r.frame());
    lastState = st;
    const bool demo = st == 3 && r.g().rb(0xAD30) == 0 && r.sub() == 7;
    if (demo && !inDemo) {
      demoEras.push_back(r.g().rb(0xAD04));
      demoFrames.push_back(r.frame());
    }
    inDemo = st == 3 && (demo || inDemo);
  }
  ASSERT_GE(demoEras.size(), 3u);
  EXPECT_EQ(demoEras[0], 1);
  EXPECT_EQ(demoEras[1], 2);
  EXPECT_EQ(demoEras[2], 3);
  // Power-on, then the attract sequence again after each demonstration.
  ASSERT_GE(attractFrames.size(), demoFrames.size());
  for (std::size_t i = 0; i + 1 < attractFrames.size() && i < demoFrames.size(); ++i)
    EXPECT_LT(demoFrames[i], attractFrames[i + 1]) << "demonstration " << i << " is not followed by the attract";

  // The same frames in the application; pictures of the title, the table
  // and each demonstration, then the DIP screen opened with Tab.
  Rig frames = std::move(r);
  int title = -1, table = -1;
  {
    Rig p;
    ASSERT_EQ(p.start(), "");
    for (int f = 0; f < demoFrames[0] && (title < 0 || table < 0); ++f) {
      ASSERT_TRUE(p.step());
      if (p.state() == 1 && p.m->sub() == 4 && title < 0) title = p.frame() + 40;
      if (p.state() == 1 && p.m->sub() == 6 && table < 0) table = p.frame() + 40;
    }
  }
  ASSERT_GE(title, 0);
  ASSERT_GE(table, 0);
  frames.shotAt(title, "title");
  frames.shotAt(table, "highscores");
  for (std::size_t i = 0; i < 3; ++i) frames.shotAt(demoFrames[i] + 40, "demo-era" + std::to_string(demoEras[i]));
  const AppRun a = replay(frames, "attract");
  expectSameEvents(frames, a);

  Picture t, h;
  ASSERT_TRUE(readPNG(shotPath("title"), t));
  ASSERT_TRUE(readPNG(shotPath("highscores"), h));
  ASSERT_EQ(t.w, video::kFrameW);
  ASSERT_EQ(t.h, video::kFrameH);
  // Both pictures have something drawn on the play field, and not the same.
  EXPECT_GT(t.lit(80, 0, 304, 216), 500);
  EXPECT_GT(h.lit(80, 0, 304, 216), 500);
  EXPECT_NE(t.px, h.px);
  // Every demonstration flies under its own era's sky.
  std::vector<std::uint32_t> skies;
  for (std::size_t i = 0; i < 3; ++i) {
    Picture d;
    ASSERT_TRUE(readPNG(shotPath("demo-era" + std::to_string(demoEras[i])), d));
    skies.push_back(d.commonest(80, 0, 304, 216));
  }
  EXPECT_NE(skies[0], skies[1]);
  EXPECT_NE(skies[1], skies[2]);
  EXPECT_NE(skies[0], skies[2]);
}

TEST(AppAttract, TabOpensTheSwitchScreenOverTheAttract) {
  Rig r;
  ASSERT_EQ(r.start(), "");
  ASSERT_TRUE(r.idle(300));
  r.shotNow("attract-before-dips");
  const AppRun plain = replay(r, "nodips");
  ASSERT_EQ(plain.stop, "");
  const testing::TempDir tmp("e2e-dips");
  const std::string dir = tmp.path(), keys = dir + "/keys.txt";
  ASSERT_EQ(platform::WriteFileAtomic(keys, "250 Tab\n252 -\n"), "");
  headless::Options o;
  ASSERT_EQ(headless::ParseOptions({romsettest::kOpenSet, "--frames=300", "--keys=" + keys,
                                    "--screenshot=299:" + shotPath("dip-screen")},
                                   o),
            "");
  ASSERT_EQ(headless::Run(o), "");
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  Picture before, dips;
  ASSERT_TRUE(readPNG(shotPath("attract-before-dips"), before));
  ASSERT_TRUE(readPNG(shotPath("dip-screen"), dips));
  ASSERT_EQ(dips.w, before.w);
  // The switch screen replaces the whole frame: the play field differs in
  // most of its pixels and the screen has text on it.
  int differ = 0;
  for (int y = 0; y < dips.h; ++y)
    for (int x = 80; x < 304; ++x) differ += dips.at(x, y) != before.at(x, y);
  EXPECT_GT(differ, 224 * 216 / 4);
  EXPECT_GT(dips.lit(0, 0, dips.w, dips.h), 1000);
}

}  // namespace
}  // namespace vantor::e2e
