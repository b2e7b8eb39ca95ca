// Synthesizer cost in the sound board's power-on state: every channel's
// tone is on at period 0 (the fastest square wave, about 4.7 edges per
// output sample) with volume 0, as the board idles until a command
// arrives. The busiest case for the square-wave averaging.
#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "sound/synth.h"

namespace {

void BM_SynthRenderOneSecondIdle(benchmark::State& state) {
  std::array<std::uint8_t, 4096> rom{};
  vantor::sound::Synth synth(rom);
  std::vector<float> buf(2 * 48000);
  for (auto _ : state) {
    synth.Render(buf.data(), 48000);
    benchmark::DoNotOptimize(buf.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 48000);
}
BENCHMARK(BM_SynthRenderOneSecondIdle)->Unit(benchmark::kMillisecond);

}  // namespace
