// The whole running state the shell can put back: the machine (without its
// ROM), the synthesizer with its board, the application's sound hand-off
// counter and the current game's statistics. A plain fixed-size value, so
// the rewind history copies and compares it as bytes. Each unit lists its
// fields once, in its serialize(s) (app/archive.h).
//
// The quick-state file:
//   offset  size  field
//        0     8  magic "VANTORST"
//        8     2  format version, little-endian (1)
//       10    32  SHA-256 of the ROM set (assets::RomSetDigest)
//       42     4  length of the data, little-endian
//       46     4  CRC-32 of the data, little-endian
//       50     n  the data: the Snapshot's bytes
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

// The units' serialize walks, in order: the machine (game::Game), the
// synthesizer with its board (sound::Synth), the hand-off counter (4
// bytes), the tracker's current game (stats::Tracker). A Snapshot holds
// exactly the bytes of that walk, so the state file carries them as they
// are and the rewind history compares them word by word.
inline constexpr std::size_t kSnapshotBytes = 6255;

struct Snapshot {
  // The state of a machine at power-on values (before Boot), a silent
  // synthesizer and a one-player tracker.
  Snapshot();
  std::array<std::uint8_t, kSnapshotBytes> data;
};
static_assert(std::is_trivially_copyable_v<Snapshot>);

// The machine's ports in s: In0, In1, In2, DSW0, DSW1.
std::array<std::uint8_t, 5> Ports(const Snapshot& s);

// Without a synthesizer (s null) its part of out stays as it was.
void Capture(const game::Game& g, sound::Synth* s, std::uint32_t handOff, const stats::Tracker& t,
             Snapshot& out);
// Puts it back; the machine keeps its ROM and event sink, the tracker its
// lifetime figures. Allocates nothing.
void Restore(const Snapshot& in, game::Game& g, sound::Synth* s, std::uint32_t& handOff,
             stats::Tracker& t);

// The data part of a state: every field, little-endian, doubles as their
// IEEE-754 bits. Appends to out.
void EncodeSnapshot(const Snapshot& s, std::vector<std::uint8_t>& out);
// Bytes EncodeSnapshot writes.
std::size_t SnapshotBytes();
// Decodes exactly SnapshotBytes() bytes, checking every field that has a
// range. Empty on success, else why the data cannot be a state (out is
// then untouched).
std::string DecodeSnapshot(std::span<const std::uint8_t> data, Snapshot& out);

// The state file around the data.
std::vector<std::uint8_t> EncodeStateFile(const Snapshot& s, const assets::Digest& romSet);
// Empty and out set on success, else the reason, with out untouched.
// impossible (when given) tells a whole file of this version and ROM set,
// its CRC right, whose fields cannot be a state.
std::string DecodeStateFile(std::span<const std::uint8_t> file, const assets::Digest& romSet,
                            Snapshot& out, bool* impossible = nullptr);

// Runs one frame of a copy of g with s's machine in it (no events, no
// sound). Empty when it runs, else the stop message: a state whose machine
// stops at once is no state to load.
std::string TrialFrame(const Snapshot& s, const game::Game& g);

}  // namespace vantor::app
