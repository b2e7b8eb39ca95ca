// The whole running state the shell can put back: the machine (without its
// ROM), the synthesizer with its board, the application's sound hand-off
// counter and the current game's statistics. A plain fixed-size value, so
// the rewind history copies and compares it as bytes.
//
// The quick-state file:
//   offset  size  field
//        0     8  magic "VANTORST"
//        8     2  format version, little-endian (1)
//       10    32  SHA-256 of the ROM set (assets::RomSetDigest)
//       42     4  length of the data, little-endian
//       46     4  CRC-32 of the data, little-endian
//       50     n  the data: EncodeSnapshot's fields in order
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "assets/sha256.h"
#include "game/game.h"
#include "sound/synth.h"
#include "stats/tracker.h"

namespace vantor::app {

struct Snapshot {
  // Machine memory and latches, the fields of game::Game but its ROM and
  // event sink.
  std::array<std::uint8_t, 2048> ram{};
  std::array<std::uint8_t, 1024> vram{};
  std::array<std::uint8_t, 1024> cram{};
  std::array<std::uint8_t, 256> spr{};
  std::array<std::uint8_t, 256> spr2{};
  std::uint8_t in0 = 0xFF, in1 = 0xFF, in2 = 0xFF, dsw0 = 0xFF, dsw1 = 0x4B;
  std::uint8_t soundLatch = 0, flip = 0, nmi = 0, vpos = 0, irqLast = 0, aimD = 0, aimE = 0;
  std::uint8_t stopped = 0, stopState = 0, stopSub = 0;
  std::uint16_t ix = 0, iy = 0, stopAddr = 0;
  std::uint32_t soundIRQ = 0;
  // The synthesizer and the last interrupt count handed to it.
  sound::SynthState synth;
  std::uint32_t handOff = 0;
  // The statistics of the game in progress (lifetime figures are not
  // part of a state: they keep counting whatever is played).
  std::array<stats::Counts, 2> gameP{};
  std::int32_t players = 1, cur = 0, playing = 0, high = 0;
};
static_assert(std::is_trivially_copyable_v<Snapshot>);

void Capture(const game::Game& g, sound::Synth* s, std::uint32_t handOff, const stats::Tracker& t,
             Snapshot& out);
// Puts it back; the machine keeps its ROM and event sink, the tracker its
// lifetime figures.
void Restore(const Snapshot& in, game::Game& g, sound::Synth* s, std::uint32_t& handOff,
             stats::Tracker& t);

// The data part of a state: every field, little-endian, doubles as their
// IEEE-754 bits. Appends to out.
void EncodeSnapshot(const Snapshot& s, std::vector<std::uint8_t>& out);
// Bytes EncodeSnapshot writes.
std::size_t SnapshotBytes();
// Decodes exactly SnapshotBytes() bytes. Empty on success, else why the
// data cannot be a state (out is then untouched).
std::string DecodeSnapshot(std::span<const std::uint8_t> data, Snapshot& out);

// The state file around the data.
std::vector<std::uint8_t> EncodeStateFile(const Snapshot& s, const assets::Digest& romSet);
// Empty and out set on success, else the reason, with out untouched.
std::string DecodeStateFile(std::span<const std::uint8_t> file, const assets::Digest& romSet,
                            Snapshot& out);

}  // namespace vantor::app
