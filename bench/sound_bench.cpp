// Synthesizer cost: one second of audio (48 000 frames) with all six
// channels busy.
#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "sound/synth.h"

namespace {

void BM_SynthRenderOneSecondSixChannels(benchmark::State& state) {
  std::array<std::uint8_t, 4096> rom{};
  vantor::sound::Synth synth(rom);
  // Six effects that run until stopped or for a long time, filters mixed.
  for (std::uint8_t c : {6, 12, 13, 14, 15, 16}) synth.Command(c);
  std::vector<float> buf(2 * 48000);
  synth.Render(buf.data(), 480);
  for (int i = 0; i < 6; ++i) {
    if (synth.board().m(static_cast<std::uint16_t>(0x3000 + 2 * i)) == 0) {
      state.SkipWithError("a slot is free");
      return;
    }
  }
  for (auto _ : state) {
    synth.Render(buf.data(), 48000);
    benchmark::DoNotOptimize(buf.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 48000);
}
BENCHMARK(BM_SynthRenderOneSecondSixChannels)->Unit(benchmark::kMillisecond);

}  // namespace
