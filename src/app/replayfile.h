// Recordings: the machine's inputs of every tick and every change the shell
// made to the machine, so that playing them back repeats a run exactly.
//
// File layout (integers little-endian):
//   header   magic "VANTORRP" (8), version (2) = 1, SHA-256 of the ROM set
//            (32), DIP banks DSW0 and DSW1 (1 + 1), flags (1): bit 0 set when
//            a start state follows (the recording did not start at
//            power-on); then the start state: its length (4) and the data
//            of a state file
//   chunks   each: compressed length (4), raw length (4), ticks (4), CRC-32
//            of the raw bytes (4), the raw bytes compressed with zlib. A
//            chunk holds at most 600 ticks (ten seconds) and is written as
//            soon as it is full, so a crash loses at most ten seconds.
//   end      compressed length 0 (4), the recording's tick count (4), and
//            the CRC-32 of those 4 bytes (4). A file that stops after a
//            whole chunk without it (its program never closed it) plays up
//            to there; one cut anywhere else is refused.
// Raw bytes, per tick: a flags byte (bits 0-4: a new value of In0, In1,
// In2, DSW0, DSW1 follows, in that order; bit 5: no frame ran; bit 6:
// actions follow), the new values, then when bit 6 is set the actions,
// each a kind byte and its data, ended by a 0 kind:
//   1 reset                DSW0, DSW1 the fresh machine boots with
//   2 memory write         address (2), count (2), the bytes (work RAM only)
//   3 state load           length (4), the data of a state file
//   4 one frame rewound    (no data; the rewind history gives the state)
// The values are those the frame saw, after the tick's actions.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "app/snapshot.h"

namespace vantor::app {

namespace rec {
constexpr std::uint8_t Reset = 1, Write = 2, Load = 3, Rewound = 4;
constexpr std::uint8_t NoFrame = 0x20, Actions = 0x40;
constexpr int kChunkTicks = 600;
}  // namespace rec

// One tick of a decoded recording.
struct ReplayTick {
  std::uint8_t in0 = 0xFF, in1 = 0xFF, in2 = 0xFF, dsw0 = 0xFF, dsw1 = 0x4B;
  bool frame = true;
  std::uint32_t actions = 0, actionsLen = 0;  // range in Replay::actions
};

struct Replay {
  std::uint8_t dsw0 = 0xFF, dsw1 = 0x4B;
  bool hasStart = false;
  bool unfinished = false;  // no end mark: the recording program stopped short
  Snapshot start;
  std::vector<ReplayTick> ticks;
  std::vector<std::uint8_t> actions;  // every tick's action bytes, 0 kinds removed
};

// Largest recording file read.
constexpr std::size_t kMaxReplayBytes = 256u << 20;

// Decodes a whole file in linear time. Empty and out set on success, else
// what is wrong. Every action is checked here: a state load's data decodes,
// a write stays in work RAM.
std::string DecodeReplay(std::span<const std::uint8_t> file, const assets::Digest& romSet,
                         Replay& out);

// Writes a recording as it happens: Begin, then per tick Action... and
// Tick, then Finish. Chunks go to the file as they fill.
class Recorder {
 public:
  Recorder();
  ~Recorder();
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  // Creates (or replaces) path and writes the header. Empty on success.
  std::string Begin(const std::string& path, const assets::Digest& romSet, std::uint8_t dsw0,
                    std::uint8_t dsw1, const Snapshot* start);
  bool IsOpen() const { return f_ != nullptr; }
  void Action(std::uint8_t kind, std::span<const std::uint8_t> data = {});
  // Ends the tick: the values its frame saw, and whether a frame ran.
  // Returns an error text once when writing fails (the recording stops).
  std::string Tick(std::uint8_t in0, std::uint8_t in1, std::uint8_t in2, std::uint8_t dsw0,
                   std::uint8_t dsw1, bool frame);
  // Writes what is left and the end; closes. Empty on success.
  std::string Finish();
  const std::string& Path() const { return path_; }
  std::uint32_t Ticks() const { return ticks_; }

 private:
  std::string flush();

  std::FILE* f_ = nullptr;
  std::string path_;
  std::vector<std::uint8_t> raw_, packed_, acts_;
  std::uint8_t last_[5] = {0xFF, 0xFF, 0xFF, 0xFF, 0x4B};
  std::uint32_t ticks_ = 0, chunkTicks_ = 0;
  bool failed_ = false;
};

}  // namespace vantor::app
