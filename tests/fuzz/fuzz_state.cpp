// Fuzz target: the quick-state file decoder. Whatever it accepts must
// encode back to exactly the same bytes, and the state must go into a
// machine and a synthesizer without fault and then play on: frames run,
// their sound rendered and their picture drawn in both layouts, as a
// loaded state is played. The machine runs on the ROM set named by
// VANTOR_FUZZ_ROMSET (scripts/fuzz gives the open set), else on an
// all-zero set. With VANTOR_SEED_OUT set the program writes a valid state
// file there (the seed) and ends.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include <vector>

#include "romdigest.h"
#include "app/snapshot.h"
#include "assets/roms.h"
#include "video/landscape.h"
#include "video/renderer.h"

namespace {

// The ROM set the restored machine plays on, and its renderer.
struct Set {
  std::unique_ptr<vantor::assets::ROMs> roms = std::make_unique<vantor::assets::ROMs>();
  std::unique_ptr<vantor::video::Renderer> renderer;
};

Set& set() {
  static Set s = [] {
    Set s;
    if (const char* path = std::getenv("VANTOR_FUZZ_ROMSET")) {
      if (auto e = vantor::assets::Load(path, *s.roms); !e.empty()) {
        std::fprintf(stderr, "fuzz_state: %s: %s\n", path, e.c_str());
        std::abort();
      }
    }
    s.renderer = vantor::video::Renderer::New(*s.roms);
    return s;
  }();
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (const char* out = std::getenv("VANTOR_SEED_OUT")) {
    const auto bytes = vantor::app::EncodeStateFile(vantor::app::Snapshot{}, fuzzDigest());
    std::FILE* f = std::fopen(out, "wb");
    if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) std::abort();
    std::fclose(f);
    std::exit(0);
  }
  set();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vantor;
  auto s = std::make_unique<app::Snapshot>();
  if (!app::DecodeStateFile({data, size}, fuzzDigest(), *s).empty()) return 0;
  const auto again = app::EncodeStateFile(*s, fuzzDigest());
  if (again.size() != size || !std::equal(again.begin(), again.end(), data)) std::abort();
  Set& rs = set();
  auto g = std::make_unique<game::Game>();
  g->SetROM(rs.roms->Main);
  auto synth = std::make_unique<sound::Synth>(rs.roms->Sound, 48000);
  stats::Tracker t;
  t.Rebind(g.get());
  std::uint32_t handOff = 0;
  app::Restore(*s, *g, synth.get(), handOff, t);
  static std::vector<std::uint8_t> picture(video::kPicBytes), frame(video::kFrameBytes);
  static float buf[2 * 800];
  // A second of play; a machine that stops (an unported routine) ends it.
  for (int f = 0; f < 60; ++f) {
    if (!g->Frame()) break;
    if (g->SoundIRQ != handOff) {
      handOff = g->SoundIRQ;
      synth->Command(g->SoundLatch);
    }
    synth->Render(buf, 800);
    if (f % 15 == 0) {
      rs.renderer->Draw(*g, picture);
      rs.renderer->DrawLandscape(*g, frame);
    }
  }
  rs.renderer->Draw(*g, picture);
  rs.renderer->DrawLandscape(*g, frame);
  return 0;
}
