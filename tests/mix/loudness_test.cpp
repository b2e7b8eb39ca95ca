// The open set's mix in long runs: ten minutes of a game flown by the
// autopilot with 255 lives, and ten minutes of the attract sequence with
// its demonstrations, never reach full scale; half an hour of play at most
// once in a million samples. The figures of each run are
// printed; with VANTOR_MIX_WAV set in the environment the recordings (115
// MB each) go to the build folder (mix-wav/) to be listened to and looked
// at.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <map>

#include "ear.h"

namespace vantor::mixtest {
namespace {

using romsettest::autopilot;

const std::string kWavs = VANTOR_BINARY_DIR "/mix-wav";

// Opens the recording of a run when one is asked for; empty on success.
std::string record(sound::WavStream& wav, Ear& e, const char* name) {
  if (!std::getenv("VANTOR_MIX_WAV")) return "";
  mkdir(kWavs.c_str(), 0755);
  e.wav = &wav;
  return wav.Open(kWavs + "/" + name);
}
constexpr int kTenMinutes = 10 * 60 * 60;

void report(const Ear& e, const char* run) {
  std::printf("%s: peak %.4f, %ld samples at full scale, %ld above 0.9, RMS %.1f dB\n", run, e.peak, e.clipped, e.loud, e.overallRms());
  std::map<int, int> seen;
  for (const Ear::Push& p : e.pushes) ++seen[p.cmd];
  for (const auto& [cmd, n] : seen)
    std::printf("  command %3d: %5d pushes, %.1f dB over the half second after\n", cmd, n,
                e.momentRms(static_cast<std::uint8_t>(cmd), 30));
}

TEST(Mix, TenMinutesOfAutopilotPlayNeverReachFullScale) {
  auto e = std::make_unique<Ear>();
  ASSERT_EQ(e->start(romsettest::kDsw1Lives255), "");
  sound::WavStream wav;
  ASSERT_EQ(record(wav, *e, "play.wav"), "");
  ASSERT_TRUE(e->idle(200));
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(e->step(static_cast<std::uint8_t>(0xFF & ~romsettest::kCoin)));
  ASSERT_TRUE(e->idle(60));
  ASSERT_TRUE(e->press(romsettest::kStart1));
  const int from = e->m.frame;
  while (e->m.frame - from < kTenMinutes) ASSERT_TRUE(e->step(0xFF, autopilot(e->m.g, e->m.frame))) << e->m.g.StopMessage();
  if (wav.IsOpen()) {
    EXPECT_EQ(wav.Commit(), "");
  }
  report(*e, "play");
  EXPECT_GT(e->m.count(game::EventDeath), 3);  // deaths and boss kills are the loud moments
  EXPECT_GT(e->m.count(game::EventBoss), 1);
  EXPECT_EQ(e->clipped, 0) << "peak " << e->peak;
}

// Half an hour of the autopilot's game: where several effects meet (a
// death next to a kill, a boss's end) the mix may touch full scale, but at
// most once in a million samples.
TEST(Mix, HalfAnHourOfAutopilotPlayStaysUnderFullScale) {
  auto e = std::make_unique<Ear>();
  ASSERT_EQ(e->start(romsettest::kDsw1Lives255), "");
  ASSERT_TRUE(e->idle(200));
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(e->step(static_cast<std::uint8_t>(0xFF & ~romsettest::kCoin)));
  ASSERT_TRUE(e->idle(60));
  ASSERT_TRUE(e->press(romsettest::kStart1));
  const int from = e->m.frame;
  while (e->m.frame - from < 3 * kTenMinutes) ASSERT_TRUE(e->step(0xFF, autopilot(e->m.g, e->m.frame))) << e->m.g.StopMessage();
  const long samples = static_cast<long>(e->m.frame) * kTick;
  std::printf("half an hour: peak %.4f, %ld of %ld samples at full scale, %ld above 0.9, %d deaths, %d bosses\n", e->peak, e->clipped,
              samples, e->loud, e->m.count(game::EventDeath), e->m.count(game::EventBoss));
  EXPECT_GT(e->m.count(game::EventDeath), 10);
  EXPECT_GT(e->m.count(game::EventBoss), 4);
  EXPECT_LE(e->clipped * 1000000, samples) << "peak " << e->peak;
}

TEST(Mix, TenMinutesOfAttractNeverReachFullScale) {
  auto e = std::make_unique<Ear>();
  ASSERT_EQ(e->start(), "");  // demonstration sounds on
  sound::WavStream wav;
  ASSERT_EQ(record(wav, *e, "attract.wav"), "");
  ASSERT_TRUE(e->idle(kTenMinutes));
  if (wav.IsOpen()) {
    EXPECT_EQ(wav.Commit(), "");
  }
  report(*e, "attract");
  EXPECT_GT(e->pushes.size(), 100u);
  EXPECT_EQ(e->clipped, 0) << "peak " << e->peak;
}

}  // namespace
}  // namespace vantor::mixtest
