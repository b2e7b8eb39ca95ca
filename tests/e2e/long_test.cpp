// A long game on the open ROM set, in-process: with 255 lives the
// autopilot flies on after the first cycle of eras into stage 10, whose
// number takes two digits; every stage starts at the starting level its
// number selects.
#include <set>

#include "e2e/rig.h"

namespace vantor::e2e {
namespace {

TEST(LongGame, NineStagesEachWithItsBossEraAndStartingLevel) {
  Rig r;
  r.bossRange = 70;
  ASSERT_EQ(r.start(romsettest::kDsw1Lives255), "");
  ASSERT_TRUE(r.idle(200) && r.press(kCoin) && r.idle(60) && r.press(kStart1));
  int stage = 0, bossesThisStage = 0;
  std::size_t seen = 0;
  for (int f = 0; f < 200000 && stage < 10; ++f) {
    ASSERT_TRUE(r.fly()) << r.g().StopMessage();
    const game::Game& g = r.g();
    for (; seen < r.m->events.size(); ++seen)
      if (r.m->events[seen].Kind == game::EventBoss) ++bossesThisStage;
    if (!r.playing()) continue;
    const int s = g.rb(0xAD01);
    if (s == stage) continue;
    // The first frame of play in a new stage. The one before ended with
    // its boss down (shot, or rammed at the cost of a life).
    ASSERT_EQ(s, stage + 1) << "frame " << r.frame();
    if (stage > 0) {
      EXPECT_GE(bossesThisStage, 1) << "stage " << stage << " ended without its boss";
    }
    stage = s;
    bossesThisStage = 0;
    EXPECT_EQ(g.rb(0xAD04), (s - 1) % 5) << "stage " << s;
    const std::uint16_t start = s < 6 ? 0xA9D3 : s > 10 ? 0xA9D5 : 0xA9D4;
    EXPECT_EQ(g.rb(0xACC0), g.rb(start)) << "stage " << s;
    if (s == 10) {
      ASSERT_TRUE(r.idle(30));
      std::vector<std::uint8_t> px(video::kPicBytes);
      auto rend = video::Renderer::New(r.m->roms);
      rend->Draw(g, px);
      EXPECT_EQ(video::WritePNG(shotPath("stage10"), px.data(), video::kPicW, video::kPicH), "");
    }
  }
  ASSERT_EQ(stage, 10) << "after " << r.frame() << " frames";
  // The two starting levels differ, so both were seen.
  EXPECT_NE(r.g().rb(0xA9D3), r.g().rb(0xA9D4));
}

}  // namespace
}  // namespace vantor::e2e
