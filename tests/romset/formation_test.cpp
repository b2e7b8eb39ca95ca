// Formation members of the open set keep apart: two members launched from
// a formation (their +14 carries the formation mark) are never drawn on
// top of one another for more than a few frames while both fly. Flown by
// the autopilot with 255 lives, pressing fire at four rates so that the
// games differ, long enough for every era's formations to come.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "openset.h"

namespace vantor::romsettest {
namespace {

// Centres closer than this on both axes: one plane hides most of the other.
constexpr int kStacked = 6;
// Frames two members may pass over one another (a crossing at speed).
constexpr int kFewFrames = 12;

struct Stacking {
  int worst = 0, frame = 0, era = 0;
  long pairFrames = 0;  // frames of two members flying together
  std::array<int, 5> erasSeen{};
};

// Twelve minutes of a game, pressing fire every `fireEvery` frames. With
// VANTOR_FORMATION_SHOTS=DIR, a picture of every stacking that outlasts
// the few frames allowed goes there, to look at.
void fly(int fireEvery, Stacking& s) {
  auto m = std::make_unique<Machine>();
  ASSERT_EQ(m->start(kDsw1Lives255), "");
  ASSERT_TRUE(m->onePlayerGame());
  const char* shots = std::getenv("VANTOR_FORMATION_SHOTS");
  auto pic = video::Renderer::New(m->roms);
  std::array<std::array<int, 12>, 12> run{};  // frames each pair has been stacked
  auto member = [&](int k) {
    const std::uint16_t rec = static_cast<std::uint16_t>(0xA800 + 16 * k);
    return m->g.rb(rec) == 255 && m->g.rb(static_cast<std::uint16_t>(rec + 14)) == 128;
  };
  auto at = [&](std::uint16_t table, int k) { return m->g.rb(static_cast<std::uint16_t>(table + 2 * k)); };
  for (int f = 0; f < 60 * 60 * 12; ++f) {
    std::uint8_t in1 = static_cast<std::uint8_t>(autopilot(m->g, m->frame) | kFire);
    if (m->frame % fireEvery == 0) in1 = static_cast<std::uint8_t>(in1 & ~kFire);
    ASSERT_TRUE(m->step(0xFF, in1)) << m->g.StopMessage();
    const int era = m->g.rb(0xAD04) % 5;
    for (int a = 5; a <= 11; ++a)
      for (int b = a + 1; b <= 11; ++b) {
        int& r = run[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)];
        if (!member(a) || !member(b)) {
          r = 0;
          continue;
        }
        ++s.pairFrames;
        ++s.erasSeen[static_cast<std::size_t>(era)];
        const int dy = at(0xAA41, a) - at(0xAA41, b), dx = at(0xAA10, a) - at(0xAA10, b);
        r = (std::abs(dy) < kStacked && std::abs(dx) < kStacked) ? r + 1 : 0;
        if (r == kFewFrames + 1) {
          std::printf("  fire every %d: frame %d, era %d: records %d and %d (paths %d, %d) stacked at Y %d X %d\n", fireEvery,
                      m->frame, era, a, b, m->g.rb(static_cast<std::uint16_t>(0xA800 + 16 * a + 10)),
                      m->g.rb(static_cast<std::uint16_t>(0xA800 + 16 * b + 10)), at(0xAA41, a), at(0xAA10, a));
          if (shots) {
            const std::string name = "/stacked-" + std::to_string(fireEvery) + "-" + std::to_string(m->frame) + ".png";
            EXPECT_EQ(shot(*pic, m->g, shots + name), "");
          }
        }
        if (r > s.worst) s.worst = r, s.frame = m->frame, s.era = era;
      }
  }
}

TEST(Formations, MembersDoNotStackIntoOneBlob) {
  Stacking s;
  for (int every : {2, 3, 4, 5}) {
    fly(every, s);
    if (HasFatalFailure()) return;
  }
  std::printf("  longest stacking of two formation members: %d frames (frame %d, era %d) in %ld frames of pairs flying\n",
              s.worst, s.frame, s.era, s.pairFrames);
  for (std::size_t e = 0; e < 5; ++e) std::printf("  era %zu: %d frames of pairs flying\n", e, s.erasSeen[e]);
  EXPECT_GT(s.pairFrames, 0) << "no two formation members flew together";
  EXPECT_LE(s.worst, kFewFrames) << "members stacked at frame " << s.frame << " in era " << s.era;
}

}  // namespace
}  // namespace vantor::romsettest
