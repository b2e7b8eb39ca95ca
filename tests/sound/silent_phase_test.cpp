// A silent channel's square wave keeps running: when its volume comes
// back the wave is exactly where it would have been, also for the short
// periods that put several edges into one output sample, at any output
// rate and after silences that end at any phase, on either chip while
// the other channels idle at the shortest period.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "sound/synth.h"
#include "soundrom.h"

namespace vantor::sound::test {
namespace {

std::vector<float> renderLeft(Synth& s, int n) {
  std::vector<float> st(2 * static_cast<std::size_t>(n));
  s.Render(st.data(), n);
  std::vector<float> mono(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) mono[i] = st[2 * i];
  return mono;
}

TEST(SoundSynthSilence, SilentChannelKeepsItsPhase) {
  for (int ch : {0, 4}) {
    for (int rate : {48000, 44100, 22050}) {
      for (unsigned period : {1u, 2u, 3u, 5u, 9u}) {
        for (int silent : {150, 201, 333, 1000}) {
          SoundRom rom;
          Synth s(rom.bytes, rate);
          auto& reg = s.board().Reg[ch / 3];
          reg[2 * (ch % 3)] = static_cast<std::uint8_t>(period);  // from sample 0
          renderLeft(s, silent);  // volume 0 (the first board tick sets it so)
          reg[8 + ch % 3] = 13;
          const int n = 1500;
          const auto out = renderLeft(s, n);

          // The wave from power-on: level 0 for `period` units, then 1, ...
          const double tps = Synth::kToneClock / rate;
          auto high = [&](double x) {  // time at level 1 in [0, x)
            const double pair = 2.0 * period;
            const double q = std::floor(x / pair);
            return q * period + std::max(0.0, x - q * pair - period);
          };
          double sPrev = 0, yPrev = 0;
          for (int k = 0; k < n; ++k) {
            const double a = (silent + k) * tps;
            const double level = (high(a + tps) - high(a)) / tps;
            const double sNow = 0.6 * 0.6349 * level;
            const double y = sNow - sPrev + 0.995 * yPrev;
            sPrev = sNow;
            yPrev = y;
            ASSERT_NEAR(out[k], y, 1e-5) << "channel " << ch << " rate " << rate << " period "
                                         << period << " silent " << silent << " sample " << k;
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace vantor::sound::test
