// Machine benchmarks on the open ROM set: one Frame in busy play, start-up
// (ROM load and boot) and the floor every figure is compared with, a plain
// copy of the bytes a frame must produce (the portrait and landscape RGBA
// buffers).
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "assets/roms.h"
#include "game/game.h"

namespace {

using vantor::game::Game;

const char* kRomSet = VANTOR_BINARY_DIR "/romset/ravlin.zip";

// Plays the open set from power-on into a busy game: coin, one-player
// start, then turning and firing for a while; 255 lives so it never ends.
// The state is captured and loaded into a fresh machine with LoadState.
bool busyMachine(Game& out) {
  vantor::assets::ROMs roms;
  if (!vantor::assets::Load(kRomSet, roms).empty()) return false;
  auto g = std::make_unique<Game>();
  g->SetROM(roms.Main);
  g->Dsw1 = 0x48;  // 255 lives
  g->Boot();
  for (int f = 0; f < 4000; ++f) {
    g->In0 = (f >= 60 && f < 66) ? 0xFE : (f >= 200 && f < 206) ? 0xF7 : 0xFF;
    const bool left = (f / 90) % 3 == 0;
    g->In1 = g->In2 = static_cast<std::uint8_t>(0xFF & ~(0x10 * ((f / 4) & 1)) & ~(left ? 1 : 0));
    if (!g->Frame()) return false;
  }
  out = Game{};
  out.SetROM(roms.Main);
  out.Dsw1 = 0x48;
  out.Boot();
  out.LoadState(g->Work(), g->Video(), g->Color(), g->Sprites1(), g->Sprites2());
  return true;
}

void BM_MachineFrame(benchmark::State& state) {
  auto g = std::make_unique<Game>();
  if (!busyMachine(*g)) {
    state.SkipWithError("open ROM set not available or the game stopped");
    return;
  }
  for (auto _ : state) {
    g->In1 = g->In2 = static_cast<std::uint8_t>(0xEF ^ (g->rb(0xA980) & 0x10));
    benchmark::DoNotOptimize(g->Frame());
  }
}
BENCHMARK(BM_MachineFrame);

void BM_StartUp(benchmark::State& state) {
  for (auto _ : state) {
    vantor::assets::ROMs roms;
    if (!vantor::assets::Load(kRomSet, roms).empty()) {
      state.SkipWithError("open ROM set not available");
      return;
    }
    auto g = std::make_unique<Game>();
    g->SetROM(roms.Main);
    g->Boot();
    benchmark::DoNotOptimize(g->Frame());
  }
}
BENCHMARK(BM_StartUp);

// The floor: copying one portrait (224 x 256) and one landscape
// (384 x 216) RGBA frame.
void BM_CopyFloor(benchmark::State& state) {
  const std::size_t n = 224 * 256 * 4 + 384 * 216 * 4;
  std::vector<std::uint8_t> src(n, 7), dst(n);
  for (auto _ : state) {
    std::memcpy(dst.data(), src.data(), n);
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_CopyFloor);

}  // namespace
