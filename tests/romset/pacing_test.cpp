// The pace of the open set's stages for the autopilot: ten stages (each
// era twice) with 255 lives. No era drags far behind the others, and no
// turn is lost in its first seconds to enemies that were already upon the
// plane when it appeared. The figures are printed.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <vector>

#include "openset.h"

namespace vantor::romsettest {
namespace {

TEST(OpenSetPace, NoEraDragsAndNoTurnIsLostAtItsStart) {
  auto m = std::make_unique<Machine>();
  ASSERT_EQ(m->start(kDsw1Lives255), "");
  ASSERT_TRUE(m->idle(200));
  ASSERT_TRUE(m->coin());
  ASSERT_TRUE(m->idle(60));
  ASSERT_TRUE(m->press(kStart1));
  struct Stage {
    int era = -1, frames = 0, deaths = 0, earlyDeaths = 0;
  };
  std::vector<Stage> stages(1);
  int turnFrames = 0;  // play frames since the current turn began
  bool playing = false;
  std::size_t seen = 0;
  for (int f = 0; f < 400000 && stages.size() <= 10; ++f) {
    ASSERT_TRUE(m->step(0xFF, autopilot(m->g, m->frame))) << m->g.StopMessage();
    const bool play = (m->state() & 3) == 3 && (m->sub() & 0x0F) == 7;
    if (play && !playing) turnFrames = 0;
    playing = play;
    Stage& s = stages.back();
    if (play) {
      ++turnFrames;
      ++s.frames;
      s.era = m->g.rb(0xAD04);
    }
    for (; seen < m->events.size(); ++seen) {
      const game::Event& e = m->events[seen];
      if (e.Kind == game::EventDeath) {
        ++s.deaths;
        s.earlyDeaths += turnFrames < 3 * 60;
      }
      if (e.Kind == game::EventStageClear || (e.Kind == game::EventDeath && m->g.rb(0xAD04) != s.era && s.era >= 0))
        stages.emplace_back();
    }
  }
  ASSERT_GT(stages.size(), 10u) << "the autopilot did not clear ten stages";
  stages.pop_back();
  std::array<double, 5> sum{};
  std::array<int, 5> n{};
  int early = 0;
  for (const Stage& s : stages) {
    std::printf("stage in era %d: %6.1f s of play, %d deaths, %d in a turn's first 3 s\n", s.era, s.frames / 60.0, s.deaths,
                s.earlyDeaths);
    sum[static_cast<std::size_t>(s.era)] += s.frames / 60.0;
    ++n[static_cast<std::size_t>(s.era)];
    early += s.earlyDeaths;
  }
  double others = 0;
  for (int e = 0; e < 5; ++e) {
    ASSERT_GT(n[static_cast<std::size_t>(e)], 0) << "era " << e;
    std::printf("era %d: %.1f s per stage\n", e, sum[static_cast<std::size_t>(e)] / n[static_cast<std::size_t>(e)]);
    if (e < 4) others += sum[static_cast<std::size_t>(e)] / n[static_cast<std::size_t>(e)] / 4;
  }
  const double era4 = sum[4] / n[4];
  EXPECT_LE(era4, 1.5 * others) << "era 4 " << era4 << " s against " << others << " s";
  EXPECT_EQ(early, 0) << "turns lost in their first three seconds";
}

}  // namespace
}  // namespace vantor::romsettest
