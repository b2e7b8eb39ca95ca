// Picture cost per frame: Draw plus the landscape frame with both player
// panels (and the plus panels), against the floor of copying the bytes a
// frame produces (the 224 x 256 and 384 x 216 RGBA buffers).
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "stats/panels.h"
#include "stats/tracker.h"
#include "video/landscape.h"
#include "video/renderer.h"
#include "video/scene_fixture.h"

namespace {

using namespace vantor;

struct Scene {
  std::unique_ptr<assets::ROMs> roms = scene::Roms();
  std::unique_ptr<video::Renderer> r = video::Renderer::New(*roms);
  std::unique_ptr<game::Game> g = std::make_unique<game::Game>();
  std::vector<std::uint8_t> pic = std::vector<std::uint8_t>(video::kPicBytes);
  std::vector<std::uint8_t> hud = std::vector<std::uint8_t>(video::kPicBytes);
  std::vector<std::uint8_t> p1 = std::vector<std::uint8_t>(video::kPicBytes);
  std::vector<std::uint8_t> p2 = std::vector<std::uint8_t>(video::kPicBytes);
  std::vector<std::uint8_t> frame = std::vector<std::uint8_t>(video::kFrameBytes);
  std::unique_ptr<stats::Tracker> t = std::make_unique<stats::Tracker>();

  Scene() {
    scene::Machine(*g, *roms);
    // Busy: many priority tiles in the play field too (shots are tiles).
    for (int i = 64; i < 960; i += 7) g->cram[i] |= 0x10;
    t->Rebind(g.get());
    t->Frame();
    t->Icons = stats::EnemyIcons(*g, *r);
  }

  // The step-by-step composition the Parts describe.
  void composed() {
    r->Draw(*g, pic);
    r->DrawHUD(*g, hud);
    const bool a = r->DrawPlayerHUD(*g, 0, p1);
    const bool b = r->DrawPlayerHUD(*g, 1, p2);
    video::Landscape(frame, pic, hud, a ? std::span<const std::uint8_t>(p1) : std::span<const std::uint8_t>(),
                     b ? std::span<const std::uint8_t>(p2) : std::span<const std::uint8_t>());
  }
};

// The floor (a plain copy of the 224 x 256 and 384 x 216 RGBA buffers) is
// BM_CopyFloor of machine_bench.cpp.

void BM_Draw(benchmark::State& st) {
  Scene s;
  for (auto _ : st) {
    s.r->Draw(*s.g, s.pic);
    benchmark::DoNotOptimize(s.pic.data());
  }
}
BENCHMARK(BM_Draw);

// Draw, DrawHUD, both DrawPlayerHUD and Landscape as separate calls.
void BM_DrawPlusLandscapeComposed(benchmark::State& st) {
  Scene s;
  for (auto _ : st) {
    s.composed();
    benchmark::DoNotOptimize(s.frame.data());
  }
}
BENCHMARK(BM_DrawPlusLandscapeComposed);

// The same frame through DrawLandscape, as the landscape layout draws it
// (no separate portrait picture).
void BM_DrawPlusLandscape(benchmark::State& st) {
  Scene s;
  for (auto _ : st) {
    s.r->DrawLandscape(*s.g, s.frame);
    benchmark::DoNotOptimize(s.frame.data());
  }
}
BENCHMARK(BM_DrawPlusLandscape);

// And with the plus-mode statistics panels drawn over it.
void BM_DrawPlusLandscapeAndPanels(benchmark::State& st) {
  Scene s;
  video::Image img(s.frame, video::kFrameW, video::kFrameH);
  for (auto _ : st) {
    s.r->DrawLandscape(*s.g, s.frame);
    stats::DrawPanels(img, *s.t);
    benchmark::DoNotOptimize(s.frame.data());
  }
}
BENCHMARK(BM_DrawPlusLandscapeAndPanels);

}  // namespace
