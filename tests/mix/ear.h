// What the open set sounds like in a running machine: the machine of the
// open-set tests with a synthesizer behind it, fed the way the application
// feeds it (the latch after each frame, then 800 stereo frames of audio),
// and measured as it plays: peak, samples at full scale, loudness around
// each command that reached the sound board.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "romset/openset.h"
#include "sound/handoff.h"
#include "sound/synth.h"
#include "sound/wav.h"

namespace vantor::mixtest {

using romsettest::Machine;

constexpr int kTick = sound::kFramesPerTick;  // mono samples per machine frame

// A rendered sample at full scale: the 16-bit stream holds +-32767 there.
inline bool fullScale(float v) { return std::abs(static_cast<int>(v * 32767.0f)) >= 32767; }

inline double dB(double rms) { return rms > 0 ? 20.0 * std::log10(rms) : -200.0; }

struct Ear {
  Machine m;
  std::unique_ptr<sound::Synth> synth;
  sound::Handoff handoff;
  std::array<float, 2 * kTick> buf{};

  float peak = 0;
  long clipped = 0;
  long loud = 0;  // samples above 0.9
  std::vector<float> frameSquares;  // per frame: mean square of its samples
  struct Push {
    int frame;
    std::uint8_t cmd;
  };
  std::vector<Push> pushes;  // every command handed to the synthesizer
  sound::WavStream* wav = nullptr;

  std::string start(std::uint8_t dsw1 = romsettest::kDsw1Default) {
    if (std::string e = m.start(dsw1); !e.empty()) return e;
    synth = std::make_unique<sound::Synth>(m.roms.Sound, sound::kWavRate);
    handoff.Start(*synth, m.g.SoundLatch, m.g.SoundIRQ);
    return "";
  }

  // One machine frame and its audio.
  bool step(std::uint8_t in0 = 0xFF, std::uint8_t in1 = 0xFF) {
    const std::uint32_t irq = m.g.SoundIRQ;
    if (!m.step(in0, in1)) return false;
    if (m.g.SoundIRQ != irq) pushes.push_back({m.frame, m.g.SoundLatch});
    handoff.Frame(*synth, m.g.SoundLatch, m.g.SoundIRQ);
    synth->Render(buf.data(), kTick);
    double sq = 0;
    std::array<std::uint8_t, 4 * kTick> pcm{};
    for (int i = 0; i < kTick; ++i) {
      const float v = buf[2 * i];
      peak = std::max(peak, std::abs(v));
      clipped += fullScale(v);
      loud += std::abs(v) > 0.9f;
      sq += static_cast<double>(v) * v;
      const auto s = static_cast<std::int16_t>(static_cast<int>(v * 32767.0f));
      pcm[4 * i] = pcm[4 * i + 2] = static_cast<std::uint8_t>(s);
      pcm[4 * i + 1] = pcm[4 * i + 3] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(s) >> 8);
    }
    frameSquares.push_back(static_cast<float>(sq / kTick));
    if (wav) wav->Append(pcm.data(), pcm.size());
    return true;
  }
  bool idle(int n) {
    for (int i = 0; i < n; ++i)
      if (!step()) return false;
    return true;
  }
  bool press(std::uint8_t in0bit, int frames = 4) {
    for (int i = 0; i < frames; ++i)
      if (!step(static_cast<std::uint8_t>(0xFF & ~in0bit))) return false;
    return idle(2);
  }

  // RMS in dB of the `frames` frames after a frame (the push's own frame on).
  double rmsAfter(int frame, int frames) const {
    double sq = 0;
    int n = 0;
    for (int f = frame; f < frame + frames && f <= static_cast<int>(frameSquares.size()); ++f, ++n)
      sq += frameSquares[static_cast<std::size_t>(f - 1)];
    return n ? dB(std::sqrt(sq / n)) : -200.0;
  }
  // The mean, in dB, of rmsAfter over every push of this command.
  double momentRms(std::uint8_t cmd, int frames, int* count = nullptr) const {
    double sum = 0;
    int n = 0;
    for (const Push& p : pushes)
      if (p.cmd == cmd) sum += rmsAfter(p.frame, frames), ++n;
    if (count) *count = n;
    return n ? sum / n : -200.0;
  }
  double overallRms() const {
    double sq = 0;
    for (float s : frameSquares) sq += s;
    return frameSquares.empty() ? -200.0 : dB(std::sqrt(sq / static_cast<double>(frameSquares.size())));
  }
};

}  // namespace vantor::mixtest
