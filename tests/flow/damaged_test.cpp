// Damaged main ROM images: whatever the data tables hold, every frame ends,
// and the machine either keeps running or stops on an unported routine.
// The jump tables of the flow fixture are kept so that the boot, attract,
// ready and play routines really run over the damaged data; a loop that a
// table could keep going forever would hang the test.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "flow/flowrom.h"

namespace vantor::game {
namespace {

using namespace cell;
using flowtest::flowRom;
using testing::RomFixture;

// The jump tables (and the bytes that pick among their entries at boot)
// survive the damage; everything else is the damage's.
struct Kept {
  std::uint16_t at, len;
};
constexpr Kept kKept[] = {
    {0x15C8, 16}, {0x1659, 26}, {0x1806, 10}, {0x0F29, 32}, {0x1749, 1}, {0x1736, 1},
};

RomFixture keepTables(const RomFixture& damaged) {
  const RomFixture good = flowRom();
  RomFixture fx = damaged;
  for (const Kept& k : kKept) {
    for (std::uint16_t i = 0; i < k.len; ++i) fx.roms.Main[k.at + i] = good.roms.Main[k.at + i];
  }
  return fx;
}

struct Outcome {
  int frames = 0;      // frames run before a stop
  std::string stop;    // StopMessage, empty while running
};

// Every (state, sub-state) pair of the fixture's jump tables.
struct Pair {
  std::uint8_t state, sub;
};
std::vector<Pair> allPairs() {
  std::vector<Pair> v;
  for (std::uint8_t s = 0; s < 8; ++s) v.push_back({0, s});
  for (std::uint8_t s = 0; s < 13; ++s) v.push_back({1, s});
  for (std::uint8_t s = 0; s < 5; ++s) v.push_back({2, s});
  for (std::uint8_t s = 0; s < 16; ++s) v.push_back({3, s});
  return v;
}

// First `free` frames left to the machine, with coins and a start now and
// then and random steering and fire; then each state pair in turn is
// forced for `perPair` frames, so every routine meets the damaged data.
Outcome run(const RomFixture& fx, std::uint32_t seed, int free = 1000, int perPair = 40) {
  Game g = fx.booted();
  std::mt19937 rng(seed);
  const std::vector<Pair> pairs = allPairs();
  const int frames = free + perPair * static_cast<int>(pairs.size());
  Outcome o;
  for (int f = 0; f < frames; ++f) {
    if (f >= free && (f - free) % perPair == 0) {
      const Pair& p = pairs[static_cast<std::size_t>((f - free) / perPair)];
      g.wb(State, p.state);
      g.wb(SubState, p.sub);
    }
    const int phase = f % 400;
    g.In0 = phase < 4 ? 0xFE : (phase >= 80 && phase < 82) ? 0xF7 : 0xFF;
    g.In1 = g.In2 = static_cast<std::uint8_t>(0xE0 | (rng() & 0x1F));
    if (!g.Frame()) {
      o.stop = g.StopMessage();
      break;
    }
    ++o.frames;
  }
  return o;
}

void expectRunsOrStops(const Outcome& o, const std::string& what) {
  if (!o.stop.empty()) {
    EXPECT_EQ(o.stop.rfind("unported routine ", 0), 0u) << what << ": " << o.stop;
  }
}

TEST(DamagedRom, RandomDataBehindTheJumpTables) {
  for (std::uint32_t seed = 1; seed <= 12; ++seed) {
    RomFixture fx;
    std::mt19937 rng(seed);
    for (auto& b : fx.roms.Main) b = static_cast<std::uint8_t>(rng());
    const Outcome o = run(keepTables(fx), seed);
    expectRunsOrStops(o, "seed " + std::to_string(seed));
  }
}

// The whole image but the jump tables one byte value: no text terminator
// (or all of them), no end markers, zero or 255 counts, pointers to 0x0000
// or into the port space.
TEST(DamagedRom, EveryTableFilledWithOneValue) {
  for (int fill : {0x00, 0x01, 0x7F, 0x80, 0xB9, 0xFE, 0xFF}) {
    RomFixture fx;
    fx.roms.Main.fill(static_cast<std::uint8_t>(fill));
    const Outcome o = run(keepTables(fx), 7);
    expectRunsOrStops(o, "fill " + std::to_string(fill));
  }
}

// One region of the working fixture damaged at a time, so the machine
// gets through attract into play before it meets the damage.
TEST(DamagedRom, OneTableDamagedInAWorkingImage) {
  struct Region {
    const char* what;
    std::uint16_t at, len;
  };
  const Region regions[] = {
      {"text pointers", 0x0C50, 82},       {"text records", 0x5C00, 41 * 8},
      {"wipe rays", 0x0290, 512},          {"wipe targets", 0x14B2, 2},
      {"difficulty pointers", 0x1B04, 160}, {"difficulty records", 0x5000, 800},
      {"level parameters", 0x186A, 32},    {"progress tiles", 0x087C, 50},
      {"clouds", 0x315E, 64},              {"demonstration scripts", 0x218C, 0x200},
      {"beam profile", 0x56F1, 0x90F},     {"bonus and high-score tables", 0x4B84, 0x60},
      {"letters", 0x12C7, 27},             {"digits", 0x0DCC, 16},
  };
  for (const Region& r : regions) {
    for (int fill : {0x00, 0xFF, -1}) {
      RomFixture fx = flowRom();
      fx.set(0x4B95, {0x01});  // one coin, one credit (unless damaged below)
      std::mt19937 rng(r.at);
      for (std::uint16_t i = 0; i < r.len && r.at + i < 0x6000; ++i) {
        fx.roms.Main[r.at + i] = static_cast<std::uint8_t>(fill < 0 ? rng() : fill);
      }
      const Outcome o = run(keepTables(fx), r.at);
      expectRunsOrStops(o, std::string(r.what) + " fill " + std::to_string(fill));
    }
  }
}

}  // namespace
}  // namespace vantor::game
