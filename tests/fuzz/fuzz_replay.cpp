// Fuzz target: the recording decoder. Whatever it accepts must hold only
// action ranges inside its action bytes, each a whole action. With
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
  if (!r.Begin(path, fuzzDigest(), 0xFF, 0x4B, nullptr).empty()) std::abort();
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
    if (t >= 300 && t < 310) r.Action(rec::Rewound);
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
  auto rp = std::make_unique<Replay>();
  if (!DecodeReplay({data, size}, fuzzDigest(), *rp).empty()) return 0;
  for (const ReplayTick& t : rp->ticks) {
    if (t.actions > rp->actions.size() || t.actionsLen > rp->actions.size() - t.actions) std::abort();
    // Walk the actions as the application does.
    std::size_t i = t.actions;
    const std::size_t end = t.actions + t.actionsLen;
    while (i < end) {
      const std::uint8_t k = rp->actions[i++];
      std::size_t n = 0;
      if (k == rec::Reset) n = 2;
      else if (k == rec::Write) n = 4 + (rp->actions[i + 2] | rp->actions[i + 3] << 8);
      else if (k == rec::Load)
        n = 4 + (rp->actions[i] | rp->actions[i + 1] << 8 | rp->actions[i + 2] << 16 |
                 static_cast<std::size_t>(rp->actions[i + 3]) << 24);
      else if (k != rec::Rewound) std::abort();
      i += n;
      if (i > end) std::abort();
    }
  }
  return 0;
}
