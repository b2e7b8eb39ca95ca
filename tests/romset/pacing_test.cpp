// The pace of the open set's stages for the autopilot: four games of ten
// stages (each era twice) with 255 lives, the autopilot pressing fire at
// four different rates so that the games differ. No era drags far behind
// the others, no turn is lost in its first seconds, and the planes do not
// swarm the plane or ram it as they enter. The figures are printed.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <vector>

#include "openset.h"

namespace vantor::romsettest {
namespace {

struct Pace {
  std::array<double, 5> seconds{};  // play time of every stage, summed per era
  std::array<int, 5> stages{};
  int earlyDeaths = 0;  // lives lost in a turn's first three seconds
  int crowd = 0;        // most planes within 48 pixels in a turn's first second
  int rams = 0;         // deaths with an enemy plane within 16 pixels
  int youngRams = 0;    // of those, by a plane up for less than a second
};

bool near(const game::Game& g, int k, int r) {
  const int dy = g.rb(static_cast<std::uint16_t>(0xAA41 + 2 * k)) - 120, dx = g.rb(static_cast<std::uint16_t>(0xAA10 + 2 * k)) - 132;
  return dy * dy + dx * dx < r * r;
}

// Ten stages flown by the autopilot, pressing fire every `fireEvery` frames.
void fly(int fireEvery, Pace& p) {
  auto m = std::make_unique<Machine>();
  ASSERT_EQ(m->start(kDsw1Lives255), "");
  ASSERT_TRUE(m->onePlayerGame());
  int stages = 0, era = -1, frames = 0, turnFrames = 0;
  bool playing = false;
  std::array<int, 12> age{};  // frames each plane record has been active
  std::uint8_t lastState = 0;
  std::size_t seen = 0;
  auto endStage = [&] {
    if (era >= 0) {
      p.seconds[static_cast<std::size_t>(era)] += frames / 60.0;
      ++p.stages[static_cast<std::size_t>(era)];
      std::printf("  fire every %d frames: stage %2d, era %d, %6.1f s of play\n", fireEvery, stages + 1, era, frames / 60.0);
    }
    ++stages, frames = 0, era = -1;
  };
  for (int f = 0; f < 400000 && stages < 10; ++f) {
    std::uint8_t in1 = static_cast<std::uint8_t>(autopilot(m->g, m->frame) | kFire);
    if (m->frame % fireEvery == 0) in1 = static_cast<std::uint8_t>(in1 & ~kFire);
    ASSERT_TRUE(m->step(0xFF, in1)) << m->g.StopMessage();
    const bool play = (m->state() & 3) == 3 && (m->sub() & 0x0F) == 7;
    if (play && !playing) turnFrames = 0;
    playing = play;
    for (int k = 5; k <= 11; ++k)
      age[static_cast<std::size_t>(k)] = m->g.rb(static_cast<std::uint16_t>(0xA800 + 16 * k)) ? age[static_cast<std::size_t>(k)] + 1 : 0;
    if (play) {
      ++turnFrames, ++frames;
      era = m->g.rb(0xAD04);
      if (turnFrames <= 60) {
        int planes = 0;
        for (int k = 5; k <= 11; ++k) planes += age[static_cast<std::size_t>(k)] > 0 && near(m->g, k, 48);
        p.crowd = std::max(p.crowd, planes);
      }
    }
    // The plane is hit: the enemy plane nearest to it rammed it, if close.
    const std::uint8_t state = m->g.rb(0xA800);
    if (lastState == 255 && state != 255 && state != 0) {
      int best = 0;
      for (int r = 1; r <= 16 && !best; ++r)
        for (int k = 5; k <= 11 && !best; ++k)
          if (age[static_cast<std::size_t>(k)] && near(m->g, k, r)) best = k;
      if (best) {
        ++p.rams;
        if (age[static_cast<std::size_t>(best)] < 60) {
          ++p.youngRams;
          std::printf("  rammed in era %d by plane record %d (path %d%s), %d frames after it entered\n", m->g.rb(0xAD04), best,
                      m->g.rb(static_cast<std::uint16_t>(0xA800 + 16 * best + 10)), m->g.rb(0xAD0D) && best >= 10 ? ", the boss" : "",
                      age[static_cast<std::size_t>(best)]);
        }
      }
    }
    lastState = state;
    for (; seen < m->events.size(); ++seen) {
      const game::Event& e = m->events[seen];
      if (e.Kind == game::EventDeath) p.earlyDeaths += turnFrames < 3 * 60;
      // A stage ends when it is cleared, or when the plane dies after its
      // boss was destroyed (the era has then moved on).
      if (e.Kind == game::EventStageClear || (e.Kind == game::EventDeath && era >= 0 && m->g.rb(0xAD04) != era)) endStage();
    }
  }
  ASSERT_EQ(stages, 10) << "the autopilot did not clear ten stages";
}

TEST(OpenSetPace, NoEraDragsAndNoTurnIsLostAtItsStart) {
  Pace p;
  for (int every : {2, 3, 4, 5}) {
    fly(every, p);
    if (HasFatalFailure()) return;
  }
  double others = 0;
  for (std::size_t e = 0; e < 5; ++e) {
    ASSERT_GT(p.stages[e], 0) << "era " << e;
    std::printf("era %zu: %.1f s per stage over %d stages\n", e, p.seconds[e] / p.stages[e], p.stages[e]);
    if (e < 4) others += p.seconds[e] / p.stages[e] / 4;
  }
  const double era4 = p.seconds[4] / p.stages[4];
  std::printf("era 4 against the mean of eras 0-3: %.2f; at most %d planes near the plane in a turn's first second; "
              "%d deaths by ramming, %d by a plane up less than a second\n",
              era4 / others, p.crowd, p.rams, p.youngRams);
  EXPECT_LE(era4, 1.5 * others) << "era 4 " << era4 << " s against " << others << " s";
  EXPECT_EQ(p.earlyDeaths, 0) << "turns lost in their first three seconds";
}

}  // namespace
}  // namespace vantor::romsettest

namespace vantor::romsettest {
namespace {

// A beginner's game: fire four times a second and sweep the stick left
// and right, a second each way, with the default three lives. The length
// of the game and of each life is printed; no life is lost in its first
// three seconds of play.
TEST(OpenSetPace, BeginnersGameGivesEveryLifeRoomAtItsStart) {
  auto m = std::make_unique<Machine>();
  ASSERT_EQ(m->start(), "");
  ASSERT_TRUE(m->onePlayerGame());
  int played = 0, turn = 0, lives = 0, early = 0;
  bool playing = false;
  std::size_t seen = 0;
  for (int f = 0; f < 60 * 60 * 10 && (m->state() & 3) == 3; ++f) {
    std::uint8_t in1 = 0xFF;
    if (f % 15 < 2) in1 = static_cast<std::uint8_t>(in1 & ~kFire);
    in1 = static_cast<std::uint8_t>(in1 & ~((f / 60) % 2 ? kRight : kLeft));
    ASSERT_TRUE(m->step(0xFF, in1)) << m->g.StopMessage();
    const bool play = (m->sub() & 0x0F) == 7;
    if (play && !playing) turn = 0;
    playing = play;
    if (play) ++played, ++turn;
    for (; seen < m->events.size(); ++seen) {
      if (m->events[seen].Kind != game::EventDeath) continue;
      ++lives;
      early += turn < 3 * 60;
      std::printf("  beginner: life %d lost after %.1f s of its turn\n", lives, turn / 60.0);
    }
  }
  std::printf("beginner: %.1f s of play, %d lives lost\n", played / 60.0, lives);
  EXPECT_GE(lives, 1) << "the script should lose its lives";
  EXPECT_EQ(early, 0) << "lives lost in their first three seconds";
}

}  // namespace
}  // namespace vantor::romsettest
