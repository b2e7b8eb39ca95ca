// Fuzz target: the quick-state file decoder. Whatever it accepts must
// encode back to exactly the same bytes, and the state must go into a
// machine and a synthesizer without fault. With VANTOR_SEED_OUT set the
// program writes a valid state file there (the seed) and ends.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "romdigest.h"
#include "app/snapshot.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (const char* out = std::getenv("VANTOR_SEED_OUT")) {
    const auto bytes = vantor::app::EncodeStateFile(vantor::app::Snapshot{}, fuzzDigest());
    std::FILE* f = std::fopen(out, "wb");
    if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) std::abort();
    std::fclose(f);
    std::exit(0);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vantor;
  auto s = std::make_unique<app::Snapshot>();
  if (!app::DecodeStateFile({data, size}, fuzzDigest(), *s).empty()) return 0;
  const auto again = app::EncodeStateFile(*s, fuzzDigest());
  if (again.size() != size || !std::equal(again.begin(), again.end(), data)) std::abort();
  static auto roms = std::make_unique<assets::ROMs>();
  auto g = std::make_unique<game::Game>();
  auto synth = std::make_unique<sound::Synth>(roms->Sound, 48000);
  stats::Tracker t;
  std::uint32_t handOff = 0;
  app::Restore(*s, *g, synth.get(), handOff, t);
  float buf[2 * 256];
  synth->Render(buf, 256);
  return 0;
}
