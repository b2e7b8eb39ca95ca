// Damaged main ROM images: whatever the data tables hold, every frame ends,
// and the machine either keeps running or stops on an unported routine.
// The jump tables of the flow fixture are kept so that the boot, attract,
// ready and play routines really run over the damaged data; a loop that a
// table could keep going forever would hang the test.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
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
constexpr rom::Table kKept[] = {rom::BootJumps, rom::AttractJumps, rom::ReadyJumps,
                                rom::PlayJumps,  rom::BootSub,      rom::ReadyState};

RomFixture keepTables(const RomFixture& damaged) {
  const RomFixture good = flowRom();
  RomFixture fx = damaged;
  for (const rom::Table& k : kKept) {
    for (std::uint16_t i = 0; i < k.size; ++i) fx.roms.Main[k.at + i] = good.roms.Main[k.at + i];
  }
  return fx;
}

struct Outcome {
  int frames = 0;       // frames that ended normally
  int planned = 0;      // frames the run was to take
  std::string stop;     // StopMessage, empty while running
  std::string expected; // the stop message the stopped machine's state calls for
};

// The jump table that main state `state` dispatches through, and the bits of
// the sub-state that index it.
struct StateTable {
  std::uint16_t at;
  std::uint8_t mask;
};
constexpr StateTable kStateTables[4] = {{rom::BootJumps.at, 0x07},
                                        {rom::AttractJumps.at, 0xFF},
                                        {rom::ReadyJumps.at, 0xFF},
                                        {rom::PlayJumps.at, 0x0F}};

bool isRoutine(std::uint16_t addr) {
  for (const RoutineEntry& e : Game::routines()) {
    if (e.addr == addr) return true;
  }
  return false;
}

// The message a machine stopped in (state, sub-state) must give: the entry
// its state's table holds for the sub-state, which must be no routine.
std::string stopFor(const Game& g) {
  const std::uint8_t state = g.rb(State), sub = g.rb(SubState);
  const StateTable& t = kStateTables[state & 3];
  const std::uint16_t entry = g.rw(static_cast<std::uint16_t>(t.at + 2 * (sub & t.mask)));
  if (isRoutine(entry)) return "a stop on routine " + std::to_string(entry) + ", which exists";
  char buf[64];
  std::snprintf(buf, sizeof buf, "unported routine %04x (state %02x/%02x)", entry, state, sub);
  return buf;
}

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
  Outcome o;
  o.planned = free + perPair * static_cast<int>(pairs.size());
  for (int f = 0; f < o.planned; ++f) {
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
      o.expected = stopFor(g);
      break;
    }
    ++o.frames;
  }
  return o;
}

// A run either takes every planned frame, or stops with the message its
// state calls for, naming a table entry that is no routine.
void expectRunsOrStops(const Outcome& o, const std::string& what) {
  if (o.stop.empty()) {
    EXPECT_EQ(o.frames, o.planned) << what;
  } else {
    EXPECT_EQ(o.stop, o.expected) << what;
    EXPECT_LT(o.frames, o.planned) << what;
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
      {"text pointers", rom::TextPointers.at, 82},
      {"text records", 0x5C00, 41 * 8},
      {"wipe rays", rom::WipeRays.at, 512},
      {"wipe targets", rom::WipeTarget.at, 2},
      {"difficulty pointers", rom::DiffPointers.at, 160},
      {"difficulty records", 0x5000, 800},
      {"level parameters", rom::LevelStarts.at, 32},
      {"progress tiles", rom::ProgressTiles.at, 50},
      {"clouds", rom::NightPoints.at, 64},
      {"demonstration scripts", rom::DemoScript0.at, 0x200},
      {"beam profile", rom::BeamProfile.at, 0x90F},
      {"bonus and high-score tables", rom::RandomSeed.at, 0x60},
      {"letters", rom::Letters.at, 27},
      {"digits", rom::Digits.at, 16},
  };
  for (const Region& r : regions) {
    for (int fill : {0x00, 0xFF, -1}) {
      RomFixture fx = flowRom();
      fx.set(rom::Coinage.at, {0x01});  // one coin, one credit (unless damaged below)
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
