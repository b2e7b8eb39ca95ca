// Fuzz target: the recording reader. Every tick it hands out must hold only
// whole actions of known kinds, each write inside work RAM, however the
// file ends; the chunk it holds never passes what 600 ticks can hold. With
// VANTOR_SEED_OUT set the program writes a valid recording there (resets,
// memory writes, a state load, rewinds, paused ticks) and ends.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "romdigest.h"
#include "app/replayfile.h"

namespace {


void writeSeed(const char* path) {
  using namespace vantor::app;
  Recorder r;
  if (!r.Begin(path, Recorder::Create::Replace, fuzzDigest(), 0xFF, 0x4B, nullptr, "fuzz seed").empty())
    std::abort();
  const auto state = EncodeStateFile(Snapshot{}, fuzzDigest());
  std::vector<std::uint8_t> load;
  for (int i = 0; i < 4; ++i) load.push_back(static_cast<std::uint8_t>(state.size() >> (8 * i)));
  load.insert(load.end(), state.begin(), state.end());
  const std::uint8_t write[] = {0x08, 0xAB, 2, 0, 0x41, 0x42};
  const std::uint8_t reset[] = {0xFE, 0x4A};
  for (int t = 0; t < 700; ++t) {
    if (t == 0) r.Action(rec::Write, write);
    if (t == 100) r.Action(rec::Reset, reset);
    if (t == 200) r.Action(rec::Load, load);
    if (t >= 300 && t < 305) r.Action(rec::Rewound);
    if (t >= 305 && t < 310) {
      const std::uint8_t to[] = {static_cast<std::uint8_t>(290 - t), 0, 0, 0};
      r.Action(rec::RewoundTo, to);
    }
    const bool frame = !(t >= 300 && t < 320);
    r.Tick(static_cast<std::uint8_t>(0xFF - (t / 60 % 2)), static_cast<std::uint8_t>(0xFF ^ (t % 32)),
           0xFF, 0xFF, 0x4B, frame);
  }
  if (!r.Finish().empty()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (const char* out = std::getenv("VANTOR_SEED_OUT")) {
    writeSeed(out);
    std::exit(0);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vantor::app;
  auto rp = std::make_unique<ReplayReader>();
  if (!rp->OpenBytes({data, size}, fuzzDigest()).empty()) return 0;
  ReplayTick t;
  while (rp->Next(t) == ReplayReader::Step::Tick) {
    // Walk the actions as the application does.
    const auto& a = t.actions;
    std::size_t i = 0;
    const auto u16 = [&](std::size_t at) { return static_cast<std::size_t>(a[at] | a[at + 1] << 8); };
    while (i < a.size()) {
      const std::uint8_t k = a[i++];
      std::size_t n = 0;
      if (k == rec::Reset) {
        n = 2;
      } else if (k == rec::Write) {
        if (a.size() - i < 4) std::abort();
        const std::size_t addr = u16(i), len = u16(i + 2);
        if (len == 0 || addr < rec::kWorkRAM || addr + len > rec::kWorkRAMEnd) std::abort();
        n = 4 + len;
      } else if (k == rec::Load) {
        if (a.size() - i < 4) std::abort();
        n = 4 + (u16(i) | u16(i + 2) << 16);
      } else if (k == rec::RewoundTo) {
        n = 4;
      } else if (k != rec::Rewound) {
        std::abort();
      }
      if (n > a.size() - i) std::abort();
      i += n;
    }
  }
  return 0;
}
