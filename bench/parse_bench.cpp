// Parsing what users hand the program: a settings object with very many
// members (its time must grow linearly with their number) and a long key
// script asked frame by frame, as the headless runner does.
#include <benchmark/benchmark.h>

#include <string>

#include "app/settings.h"
#include "headless/keyscript.h"
#include "stats/tracker.h"

namespace {

using namespace vantor;

std::string manyMembers(int n) {
  std::string s = "{";
  for (int i = 0; i < n; ++i) s += "\"m" + std::to_string(i) + "\":" + std::to_string(i) + ",";
  return s + "\"DSW0\":1,\"Life\":{\"Games\":3}}";
}

void BM_DipsManyMembers(benchmark::State& state) {
  const std::string text = manyMembers(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    app::DipSettings d;
    benchmark::DoNotOptimize(app::parseDips(text, d));
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_DipsManyMembers)->RangeMultiplier(10)->Range(1000, 100000)->Complexity()->Unit(benchmark::kMillisecond);

void BM_StatsManyMembers(benchmark::State& state) {
  const std::string text = manyMembers(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    stats::Saved s;
    benchmark::DoNotOptimize(stats::Decode(text, s));
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_StatsManyMembers)->RangeMultiplier(10)->Range(1000, 100000)->Complexity()->Unit(benchmark::kMillisecond);

// Every frame of a script with one line per frame: constant time per frame.
void BM_KeyScriptEveryFrame(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::string text;
  for (int f = 0; f < n; ++f) text += std::to_string(f) + (f % 2 ? " Z\n" : " -\n");
  headless::KeyScript ks;
  if (!headless::ParseKeyScript(text, ks).empty()) state.SkipWithError("script did not parse");
  for (auto _ : state) {
    int held = 0;
    for (int f = 0; f < n; ++f) held += ks.At(f).key(platform::Key::Z);
    benchmark::DoNotOptimize(held);
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_KeyScriptEveryFrame)->RangeMultiplier(10)->Range(2000, 200000)->Complexity()->Unit(benchmark::kMillisecond);

}  // namespace
