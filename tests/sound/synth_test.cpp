// PSG synthesizer: register decoding, square waves, filters, mix,
// high-pass, clipping and board tick timing.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "alloc_count.h"
#include "sound/synth.h"
#include "soundrom.h"

namespace vantor::sound::test {
namespace {

// Left channel of n frames; both channels must carry the same sample.
std::vector<float> render(Synth& s, int n) {
  std::vector<float> st(2 * static_cast<std::size_t>(n));
  s.Render(st.data(), n);
  std::vector<float> mono(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    EXPECT_EQ(st[2 * i], st[2 * i + 1]);
    mono[i] = st[2 * i];
  }
  return mono;
}

// A synthesizer past its first board tick (which silences all six idle
// channels), with registers then set by `setup`; returns n frames.
std::vector<float> play(const std::function<void(Board&)>& setup, int n = 4800) {
  SoundRom rom;
  Synth s(rom.bytes);
  render(s, 200);
  setup(s.board());
  return render(s, n);
}

// Register settings that must sound exactly alike.
TEST(SoundSynth, RegisterDecoding) {
  struct Case {
    const char* rule;
    std::uint8_t fineA, coarseA, ampA;
    std::uint8_t fineB, coarseB, ampB;
  };
  const Case same[] = {
      {"period 0 plays as period 1", 0x00, 0x00, 15, 0x01, 0x00, 15},
      {"only 4 bits of the coarse register count", 0x10, 0x35, 15, 0x10, 0x05, 15},
      {"coarse 0xF0 is coarse 0", 0x40, 0xF0, 12, 0x40, 0x00, 12},
      {"amplitude bit 4 plays at full level", 0x80, 0x00, 0x10, 0x80, 0x00, 0x0F},
      {"amplitude bit 4 ignores the low bits", 0x80, 0x00, 0x1A, 0x80, 0x00, 0x0F},
  };
  auto setup = [](std::uint8_t fine, std::uint8_t coarse, std::uint8_t amp) {
    return [=](Board& b) {
      b.Reg[1][2] = fine;  // second chip, channel B
      b.Reg[1][3] = coarse;
      b.Reg[1][9] = amp;
    };
  };
  for (const Case& c : same) {
    const auto a = play(setup(c.fineA, c.coarseA, c.ampA));
    const auto b = play(setup(c.fineB, c.coarseB, c.ampB));
    EXPECT_EQ(a, b) << c.rule;
    float peak = 0;
    for (float x : a) peak = std::max(peak, std::fabs(x));
    EXPECT_GT(peak, 0.005f) << c.rule << ": not silent";
  }
  // And settings that must not.
  EXPECT_NE(play(setup(0x10, 0x05, 15)), play(setup(0x10, 0x04, 15)));
  EXPECT_NE(play(setup(0x80, 0x00, 0x0E)), play(setup(0x80, 0x00, 0x0F)));
}

// The square wave toggles every `period` units of 8 PSG clocks, so its
// frequency is PSG clock / (16 period).
TEST(SoundSynth, SquareWaveFrequency) {
  for (std::uint16_t period : {0x100, 0x040, 0x3A0}) {
    const auto out = play(
        [&](Board& b) {
          b.Reg[0][4] = static_cast<std::uint8_t>(period);
          b.Reg[0][5] = static_cast<std::uint8_t>(period >> 8);
          b.Reg[0][10] = 15;
        },
        48000);
    int rising = 0;
    for (std::size_t i = 1; i < out.size(); ++i) rising += out[i - 1] < 0 && out[i] >= 0;
    const double want = Synth::kPSGClock / (16.0 * period);
    EXPECT_NEAR(rising, want, 2.0) << "period " << period;
  }
}

// Each sample is the square wave's average over the sample's span of tone
// clock units: level 0 for the first `period` units after the start, then
// 1, and so on; the sum goes through the 0.6 gain and the high-pass.
TEST(SoundSynth, SamplesAverageTheSquareWave) {
  for (unsigned period : {3u, 7u, 40u}) {
    SoundRom rom;
    Synth s(rom.bytes);
    s.board().Reg[0][0] = static_cast<std::uint8_t>(period);  // from sample 0
    render(s, 200);        // the first tick sets every volume to 0
    s.board().Reg[0][8] = 13;
    const auto out = render(s, 2000);

    const double tps = Synth::kToneClock / 48000.0;
    auto high = [&](double x) {  // time at level 1 in [0, x)
      const double pair = 2.0 * period;
      const double q = std::floor(x / pair);
      return q * period + std::max(0.0, x - q * pair - period);
    };
    double sPrev = 0, yPrev = 0;
    for (int k = 0; k < 2000; ++k) {
      const double a = (200 + k) * tps;
      const double level = (high(a + tps) - high(a)) / tps;
      const double sNow = 0.6 * 0.6349 * level;
      const double y = sNow - sPrev + 0.995 * yPrev;
      sPrev = sNow;
      yPrev = y;
      ASSERT_NEAR(out[k], y, 1e-5) << "period " << period << " sample " << k;
    }
  }
}

// With its tone-disable bit set a channel outputs its volume as a
// constant, which the high-pass removes over time.
TEST(SoundSynth, ToneDisabledChannelIsAConstantRemovedByTheHighPass) {
  const auto out = play([](Board& b) {
    b.Reg[0][7] = 0x38 | 0x02;  // channel B tone off
    b.Reg[0][9] = 15;
  });
  EXPECT_NEAR(out[0], 0.6, 1e-6);
  for (int k : {1, 100, 1000, 4000}) EXPECT_NEAR(out[k], 0.6 * std::pow(0.995, k), 1e-6) << k;
}

TEST(SoundSynth, FilterCoefficientsAt48kHz) {
  SoundRom rom;
  Synth s(rom.bytes);
  EXPECT_EQ(s.Alpha(0), 0.0);
  EXPECT_NEAR(s.Alpha(1), 0.27407, 1e-5);  // 0.22 uF
  EXPECT_NEAR(s.Alpha(2), 0.63863, 1e-5);  // 0.047 uF
  EXPECT_NEAR(s.Alpha(3), 0.23728, 1e-5);  // both
}

// A constant into a filtered channel: the first sample is alpha of it,
// and each channel reads its own field of the filter word.
TEST(SoundSynth, LowPassPerChannelField) {
  struct Case {
    int chip, channel;
    unsigned shift, field;
    double alpha;
  };
  const Case cases[] = {{0, 0, 6, 1, 0.27407}, {0, 2, 10, 2, 0.63863}, {1, 0, 0, 3, 0.23728},
                        {1, 1, 2, 1, 0.27407}, {1, 2, 4, 0, 1.0}};
  for (const Case& c : cases) {
    const auto out = play([&](Board& b) {
      b.Reg[c.chip][7] = static_cast<std::uint8_t>(0x38 | 1 << c.channel);
      b.Reg[c.chip][8 + c.channel] = 15;
      b.filterWrite(static_cast<std::uint16_t>(0x8000 | c.field << c.shift | 0x3 << (c.shift ^ 2)));
    });
    EXPECT_NEAR(out[0], 0.6 * c.alpha, 1e-4) << "chip " << c.chip << " channel " << c.channel;
    EXPECT_NEAR(out[1], 0.6 * (c.alpha + (1 - c.alpha) * c.alpha) - 0.6 * c.alpha + 0.995 * out[0], 1e-4);
  }
}

// The low-pass state follows an unfiltered channel too, so a filter
// switched on under a steady level continues from that level instead of
// rising from 0; switched on before a fall, it smooths the fall.
TEST(SoundSynth, LowPassStateFollowsUnfilteredChannels) {
  SoundRom rom;
  auto run = [&](bool switchFilter) {
    Synth s(rom.bytes);
    render(s, 200);
    Board& b = s.board();
    b.Reg[0][7] = 0x38 | 0x01;  // channel A tone off: a constant 1.0
    b.Reg[0][8] = 15;
    std::vector<float> out = render(s, 300);
    if (switchFilter) b.filterWrite(0x8000 | 1 << 6);  // 0.22 uF on channel A
    const auto steady = render(s, 300);
    out.insert(out.end(), steady.begin(), steady.end());
    b.Reg[0][8] = 0;
    const auto fall = render(s, 3);
    out.insert(out.end(), fall.begin(), fall.end());
    return out;
  };
  const auto plain = run(false);
  const auto filtered = run(true);
  for (int k = 0; k < 600; ++k) ASSERT_EQ(filtered[k], plain[k]) << k;
  // The fall: unfiltered the sum drops by 0.6 at once, filtered by 0.6
  // alpha, then 0.6 alpha (1 - alpha).
  const double alpha = 0.27407;
  const double h = plain[599];
  EXPECT_NEAR(plain[600], 0.995 * h - 0.6, 1e-4);
  EXPECT_NEAR(filtered[600], 0.995 * h - 0.6 * alpha, 1e-4);
  EXPECT_NEAR(filtered[601], 0.995 * filtered[600] - 0.6 * alpha * (1 - alpha), 1e-4);
}

TEST(SoundSynth, SilenceDecaysToExactlyZero) {
  SoundRom rom;
  Synth s(rom.bytes);
  for (std::uint8_t c : {12, 13, 14, 19, 22, 25}) s.Command(c);
  const auto loud = render(s, 24000);
  float peak = 0;
  for (float x : loud) peak = std::max(peak, std::fabs(x));
  EXPECT_GT(peak, 0.1f);
  s.Command(0);
  render(s, 30000);
  const auto tail = render(s, 2000);
  for (float x : tail) ASSERT_EQ(x, 0.0f);
}

TEST(SoundSynth, OutputIsClippedToPlusMinusOne) {
  SoundRom rom;
  Synth s(rom.bytes);
  render(s, 200);
  Board& b = s.board();
  for (int chip = 0; chip < 2; ++chip) {
    b.Reg[chip][7] = 0x3F;  // all tones off: six constants of 1.0
    for (int c = 0; c < 3; ++c) b.Reg[chip][8 + c] = 15;
  }
  const auto high = render(s, 48000 * 3);
  EXPECT_EQ(high[0], 1.0f);
  for (int chip = 0; chip < 2; ++chip) {
    for (int c = 0; c < 3; ++c) b.Reg[chip][8 + c] = 0;
  }
  const auto low = render(s, 100);
  EXPECT_EQ(low[0], -1.0f);
  for (float x : high) ASSERT_LE(std::fabs(x), 1.0f);
  for (float x : low) ASSERT_LE(std::fabs(x), 1.0f);
}

// 1 789 772.727 / 5120 = 349.565 board ticks a second; ticks fall before
// the sample in which they happen.
TEST(SoundSynth, BoardTicksFollowThePSGClock) {
  SoundRom rom;
  Synth s(rom.bytes);
  std::vector<float> buf(2 * 48000);
  std::uint64_t last = 0;
  for (int second = 0; second < 20; ++second) {
    s.Render(buf.data(), 48000);
    const std::uint64_t n = s.Ticks() - last;
    last = s.Ticks();
    EXPECT_TRUE(n == 349 || n == 350) << n;
  }
  EXPECT_EQ(last, 6991u);  // 20 x 349.565

  Synth t(rom.bytes);
  t.Command(2);
  t.Render(buf.data(), 137);  // 137 x 37.287 clocks < 5120
  EXPECT_EQ(t.Ticks(), 0u);
  EXPECT_EQ(t.board().Reg[0][8], 0);
  t.Render(buf.data(), 1);
  EXPECT_EQ(t.Ticks(), 1u);
  EXPECT_EQ(t.board().Reg[0][8], 10);  // effect 2 started on the first tick
}

// The stream does not depend on how the player cuts it into buffers: the
// tick accumulator, tone generators and filters carry over, and commands
// queued between buffers are taken by the next board tick either way.
TEST(SoundSynth, BufferSizesDoNotChangeTheStream) {
  SoundRom rom;
  Synth whole(rom.bytes), cut(rom.bytes);
  for (Synth* s : {&whole, &cut}) {
    for (std::uint8_t c : {4, 12, 19, 22, 24}) s->Command(c);
  }
  const auto want = render(whole, 24000);
  std::vector<float> got;
  int n = 0;
  for (int size : {1, 136, 137, 138, 1, 2, 800, 4095, 3, 7000}) {
    const auto part = render(cut, size);
    got.insert(got.end(), part.begin(), part.end());
    n += size;
  }
  const auto rest = render(cut, 24000 - n);
  got.insert(got.end(), rest.begin(), rest.end());
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) ASSERT_EQ(got[i], want[i]) << i;
  EXPECT_EQ(whole.Ticks(), cut.Ticks());
}

TEST(SoundSynth, RenderAllocatesNothing) {
  SoundRom rom;
  Synth s(rom.bytes);
  std::vector<float> buf(2 * 48000);
  for (std::uint8_t c : {12, 13, 14, 15, 16, 25}) s.Command(c);
  const std::size_t before = Allocations();
  s.Render(buf.data(), 48000);
  s.Command(3);
  s.Render(buf.data(), 48000);
  EXPECT_EQ(Allocations(), before);
}

}  // namespace
}  // namespace vantor::sound::test
