// PSG synthesizer: board ticks, averaged square waves, RC filters, mix and
// high-pass.
#include "sound/synth.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

namespace vantor::sound {

namespace {

// Output level of the low 4 bits of an amplitude register; index 15 also
// serves when bit 4 (envelope mode) is set.
constexpr std::array<double, 16> kLevels = {
    0.0,    0.01,   0.0145, 0.0211, 0.0307, 0.0455, 0.0644, 0.1073,
    0.1288, 0.2047, 0.2913, 0.3722, 0.4921, 0.6349, 0.8175, 1.0,
};

// Position of the 2-bit filter field of channel j = 3 * chip + channel.
constexpr std::array<unsigned, 6> kFilterShift = {6, 8, 10, 0, 2, 4};

// Filter states that have decayed far below anything a float sample can
// hold are set to 0, so a silent channel does not keep running on
// subnormal doubles (much slower on common processors). The output is the
// same: such values convert to a float 0 and vanish in any sum.
inline double flushTiny(double v) { return std::fabs(v) < 1e-290 ? 0.0 : v; }

// One sample of silentSample on the counter and level themselves.
inline void silentStep(double& counter, double& level, double period, double tps) {
  double r = tps;
  if (counter <= 0) {
    counter += period;
    level = 1.0 - level;
  }
  if (counter >= r) {  // the sample ends before the next edge
    counter -= r;
    return;
  }
  r -= counter;
  auto k = static_cast<long long>(r / period);
  if (static_cast<double>(k) * period >= r) --k;
  r -= static_cast<double>(k) * period;
  // k whole periods and the final part each begin with an edge.
  if ((k & 1) == 0) level = 1.0 - level;
  counter = period - r;
}

}  // namespace

// The square-wave walk of Render for one sample of a silent channel: only
// the generator's phase (counter and level) matters, so the average is not
// formed, and the whole periods are counted instead of walked. After the
// first pass every pass but the last starts at counter 0 and takes one
// whole period: k of them, those with k * period < r. The quotient r /
// period rounds to k or to k + 1 (never below the whole part of the exact
// quotient), so one check finds k. r - k * period is exact (period and
// k * period are whole numbers, multiples of the spacing of the doubles
// near r, and the difference lies between 0 and r), so counter and level
// end exactly as the walk leaves them. Idle channels (the board's power-on
// state: tone on, period 1, volume 0) toggle several times a sample:
// walked, a silent second of audio cost seven times a busy one.
inline void Synth::silentSample(ToneGen& g, double period) const {
  silentStep(g.counter, g.level, period, tps_);
}

Synth::Synth(std::span<const std::uint8_t> rom, int rate)
    : b_(rom),
      rate_(static_cast<double>(rate)),
      cps_(kPSGClock / rate_),
      tps_(kToneClock / rate_) {
  b_.reset();
  // Room for every command a state can hold, so loading one allocates nothing.
  b_.pending.reserve(Board::kMaxPending);
  const double dt = 1.0 / rate_;
  for (unsigned f = 0; f < 4; ++f) {
    const double cap = ((f & 1) ? kCapBit0 : 0.0) + ((f & 2) ? kCapBit1 : 0.0);
    const double t = cap * kFilterScale;
    alpha_[f] = t > 0 ? dt / (t * kFilterOhms + dt) : 0.0;
  }
  decode();
}

void Synth::Command(std::uint8_t b) {
  std::lock_guard<std::mutex> lock(mu_);
  b_.Command(b);
}

std::uint64_t Synth::Ticks() {
  std::lock_guard<std::mutex> lock(mu_);
  return ticks_;
}

// Periods (fine register plus the low 4 bits of coarse, 0 acting as 1),
// volumes, tone-disable bits and filter fields of the six channels.
void Synth::decode() {
  for (int j = 0; j < 6; ++j) {
    const auto& reg = b_.Reg[j / 3];
    const int c = j % 3;
    Channel& ch = ch_[j];
    const unsigned period = reg[2 * c] | ((reg[2 * c + 1] & 0x0Fu) << 8);
    ch.period = period < 1 ? 1.0 : static_cast<double>(period);
    const std::uint8_t a = reg[8 + c];
    ch.volume = (a & 0x10) ? kLevels[15] : kLevels[a & 0x0F];
    ch.toneOff = (reg[7] >> c) & 1;
    ch.alpha = alpha_[(b_.Filter >> kFilterShift[j]) & 3];
  }
}

// The buffer goes in runs of samples between two board ticks, over which
// the channels' settings hold. A channel with volume 0 whose filter is at
// rest adds +0 to every sample of its run, which leaves the sum as it is
// (no term of the sum is ever -0), and its filter stays at 0: only its
// tone's phase moves on, for the whole run at once. The others are mixed
// sample by sample in channel order.
void Synth::Render(float* stereo, int frames) {
  std::lock_guard<std::mutex> lock(mu_);
  decode();
  for (int i = 0; i < frames;) {
    tickAcc_ += cps_;
    if (tickAcc_ >= kTickLength) {
      // Bound: one pass per board tick due in this sample.
      while (tickAcc_ >= kTickLength) {
        tickAcc_ -= kTickLength;
        b_.Tick();
        ++ticks_;
      }
      decode();
    }
    // The run: this sample and those after it before the next tick.
    int end = i + 1;
    while (end < frames) {
      const double next = tickAcc_ + cps_;
      if (next >= kTickLength) break;
      tickAcc_ = next;
      ++end;
    }
    unsigned silent = 0;  // bit j: channel j adds nothing in this run
    // The silent channels' tones, stepped together sample by sample so
    // that their independent chains of arithmetic overlap. Two generators
    // with the same counter, level and period (the same bits) take the
    // same steps and stay equal, so only the first of them is stepped and
    // the others take its result: at power-on all six are one.
    std::array<double, 6> counter{}, level{}, period{};
    std::array<int, 6> tone{}, same{};
    int ntones = 0;
    for (int j = 0; j < 6; ++j) {
      const Channel& ch = ch_[j];
      same[j] = -1;
      if (ch.volume != 0 || lp_[j] != 0) continue;
      silent |= 1u << j;
      if (ch.toneOff) continue;
      // The doubles' bits (the page's library has no std::bit_cast).
      const auto bits = [](double v) {
        std::uint64_t u;
        std::memcpy(&u, &v, sizeof u);
        return u;
      };
      for (int t = 0; t < ntones && same[j] < 0; ++t) {
        if (bits(counter[t]) == bits(gen_[j].counter) && bits(level[t]) == bits(gen_[j].level) &&
            bits(period[t]) == bits(ch.period))
          same[j] = t;
      }
      if (same[j] >= 0) continue;
      tone[ntones] = j;
      counter[ntones] = gen_[j].counter;
      level[ntones] = gen_[j].level;
      period[ntones] = ch.period;
      ++ntones;
    }
    if (ntones > 0) {
      const double tps = tps_;
      for (int k = i; k < end; ++k) {
        for (int t = 0; t < ntones; ++t) {
          if (counter[t] >= tps) {
            counter[t] -= tps;
          } else if (period[t] == 1.0) {
            // The idle period: the same steps, with the division and the
            // product by 1 (both exact) left out of the chain.
            silentStep(counter[t], level[t], 1.0, tps);
          } else {
            silentStep(counter[t], level[t], period[t], tps);
          }
        }
      }
      for (int t = 0; t < ntones; ++t) {
        gen_[tone[t]].counter = counter[t];
        gen_[tone[t]].level = level[t];
      }
      for (int j = 0; j < 6; ++j) {
        if (same[j] < 0) continue;
        gen_[j].counter = counter[same[j]];
        gen_[j].level = level[same[j]];
      }
    }
    // Mixes samples [i, end); a masked mix leaves the silent channels out.
    const auto mix = [&](auto masked, const int from) {
      for (int i = from; i < end; ++i) {
        double sum = 0;
        if (!masked.value || silent != 0x3F) {
          for (int j = 0; j < 6; ++j) {
            if (masked.value && (silent & (1u << j))) continue;
            const Channel& ch = ch_[j];
            double level = 1.0;
            if (!ch.toneOff) {
              ToneGen& g = gen_[j];
              if (g.counter >= tps_) {
                // No edge inside this sample: the average is the level itself.
                level = g.level;
                g.counter -= tps_;
              } else if (ch.volume == 0) {
                silentSample(g, ch.period);
                level = 0;  // volume 0: the channel adds 0 whatever the average
              } else {
                // Average the square wave over the sample, toggling every
                // `period` units. Bound: each pass either ends the sample or
                // reaches an edge, and edges are at least one unit (period
                // >= 1) apart, so at most 2 * tps_ + 2 passes.
                double r = tps_;
                double acc = 0;
                while (r > 0) {
                  if (g.counter <= 0) {
                    g.counter += ch.period;
                    g.level = 1.0 - g.level;
                  }
                  const double d = std::min(r, g.counter);
                  acc += g.level * d;
                  g.counter -= d;
                  r -= d;
                }
                level = acc / tps_;
              }
            }
            double x = ch.volume * level;
            if (ch.alpha > 0) x = lp_[j] + (x - lp_[j]) * ch.alpha;
            lp_[j] = flushTiny(x);
            sum += x;
          }
        }
        const double s = sum * kMixGain;
        const double y = s - hpX_ + kHighPassPole * hpY_;
        hpX_ = s;
        hpY_ = flushTiny(y);
        const auto out = static_cast<float>(std::clamp(y, -1.0, 1.0));
        stereo[2 * i] = out;
        stereo[2 * i + 1] = out;
      }
    };
    if (silent == 0) {
      mix(std::false_type{}, i);
    } else {
      mix(std::true_type{}, i);
    }
    i = end;
  }
}

}  // namespace vantor::sound
