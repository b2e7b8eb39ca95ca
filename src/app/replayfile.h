// Recordings: the machine's inputs of every tick and every change the shell
// made to the machine, so that playing them back repeats a run exactly.
//
// File layout (integers little-endian):
//   header   magic "VANTORRP" (8), version (2) = 2, SHA-256 of the ROM set
//            (32), DIP banks DSW0 and DSW1 (1 + 1), flags (1): bit 0 set when
//            a start state follows (the recording did not start at
//            power-on), bits 1-3 the run marks (rec::Mark...), the others 0;
//            the program that made it: length (1, at most 64) and that many
//            printable ASCII bytes ("vantor 1.0.0"); then the start state:
//            its length (4) and the data of a state file.
//            Version 1 has neither marks nor the program's name.
//   chunks   each: compressed length (4), raw length (4), ticks (4), CRC-32
//            of the raw bytes (4), the raw bytes compressed with zlib. A
//            chunk holds 1 to 600 ticks (ten seconds) and is written as
//            soon as it is full, so a crash loses at most ten seconds.
//   end      compressed length 0 (4), the recording's tick count (4), and
//            the CRC-32 of those 4 bytes (4). A file that stops after a
//            whole chunk without it (its program never closed it) plays up
//            to there; one cut or damaged anywhere else plays its whole
//            chunks before the damage, then stops saying where it starts.
// Raw bytes, per tick: a flags byte (bits 0-4: a new value of In0, In1,
// In2, DSW0, DSW1 follows, in that order; bit 5: no frame ran; bit 6:
// actions follow), the new values, then when bit 6 is set the actions,
// each a kind byte and its data, ended by a 0 kind:
//   1 reset                DSW0, DSW1 the fresh machine boots with
//   2 memory write         address (2), count (2, at least 1), the bytes
//                          (inside work RAM)
//   3 state load           length (4), the data of a state file
//   4 one frame rewound    (no data; the rewind history gives the state)
//   5 rewound to a tick    the tick (4) whose start the machine went back to
//                          (version 2; older files have only kind 4)
//   6 speed                the game speed from this tick on, in percent (1):
//                          10-100 in steps of 10 (version 2)
// The values are those the frame saw, after the tick's actions. A tick holds
// at most rec::kMaxPerTick actions of each kind, so a chunk's raw bytes
// never pass ReplayReader::MaxChunkBytes().
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "app/snapshot.h"
#include "platform/files.h"

namespace vantor::platform {
class Writer;
}

namespace vantor::app {

namespace rec {
constexpr std::uint8_t Reset = 1, Write = 2, Load = 3, Rewound = 4, RewoundTo = 5, Speed = 6;
constexpr std::uint8_t NoFrame = 0x20, Actions = 0x40;
constexpr int kChunkTicks = 600;
// Header flags: a start state follows, and the run marks.
constexpr std::uint8_t HasStart = 0x01;
constexpr std::uint8_t MarkAutofire = 0x02;  // autofire was used
constexpr std::uint8_t MarkPractice = 0x04;  // a practice run (not a real game)
constexpr std::uint8_t MarkSpeed = 0x08;     // the game speed was changed
constexpr std::uint8_t kMarks = MarkAutofire | MarkPractice | MarkSpeed;
constexpr std::size_t kMaxProgram = 64;  // bytes of the program's name
constexpr int kMaxPerTick = 4;           // actions of one kind in one tick
constexpr std::uint16_t kWorkRAM = 0xA800, kWorkRAMEnd = 0xB000;
}  // namespace rec

// One tick of a recording as it is played.
struct ReplayTick {
  std::uint8_t in0 = 0xFF, in1 = 0xFF, in2 = 0xFF, dsw0 = 0xFF, dsw1 = 0x4B;
  bool frame = true;
  // The tick's actions (kinds and data, 0 kinds removed), each checked;
  // valid until the next Next.
  std::span<const std::uint8_t> actions;
};

// Plays a recording chunk by chunk: only the chunk being played (and the
// states it carries) is in memory, however long the recording. Every chunk
// is checked whole before its first tick is handed out.
class ReplayReader {
 public:
  enum class Step {
    Tick,     // t holds the next tick
    End,      // the recording ended (Unfinished tells whether it was closed)
    Damaged,  // the rest cannot be played: Error() says why, from which tick
  };

  ReplayReader();
  ~ReplayReader();
  ReplayReader(const ReplayReader&) = delete;
  ReplayReader& operator=(const ReplayReader&) = delete;

  // Reads and checks the header (and start state). Empty on success, else
  // why the file cannot be played at all.
  std::string Open(const std::string& path, const assets::Digest& romSet);
  // The same over bytes in memory (they must outlive the reader).
  std::string OpenBytes(std::span<const std::uint8_t> file, const assets::Digest& romSet);

  Step Next(ReplayTick& t);
  // After Damaged: "damaged from tick N: reason".
  const std::string& Error() const { return error_; }
  // Ticks handed out so far.
  std::uint32_t Ticks() const { return played_; }
  // After End: the file stopped after a whole chunk with no end mark.
  bool Unfinished() const { return unfinished_; }
  // The tick the damage starts at (after Damaged).
  std::uint32_t DamagedAt() const { return damagedAt_; }

  int Version() const { return version_; }
  std::uint8_t Dsw0() const { return dsw0_; }
  std::uint8_t Dsw1() const { return dsw1_; }
  std::uint8_t Marks() const { return marks_; }
  const std::string& Program() const { return program_; }
  bool HasStart() const { return hasStart_; }
  const Snapshot& Start() const { return *start_; }

  // The largest raw chunk a recording can hold.
  static std::size_t MaxChunkBytes();
  // The largest state file an action or the header can carry.
  static std::size_t MaxStateFileBytes();

 private:
  bool read(std::span<std::uint8_t> out, std::size_t& got);
  std::string header(const assets::Digest& romSet);
  Step damaged(std::uint32_t at, const std::string& why);
  Step loadChunk();
  std::string checkChunk(std::uint32_t count);

  platform::FileReader file_;
  std::span<const std::uint8_t> bytes_;  // OpenBytes
  std::size_t at_ = 0;                   // in bytes_
  bool fromBytes_ = false;
  std::string readError_;

  assets::Digest romSet_{};
  int version_ = 0;
  std::uint8_t dsw0_ = 0xFF, dsw1_ = 0x4B, marks_ = 0;
  bool hasStart_ = false;
  std::string program_;
  std::unique_ptr<Snapshot> start_, check_;

  std::vector<std::uint8_t> packed_, raw_;
  struct Span {
    std::uint8_t in[5];
    bool frame;
    std::uint32_t from, len;
  };
  std::vector<Span> chunk_;  // the checked ticks of the chunk being played
  std::size_t next_ = 0;
  std::uint8_t last_[5] = {0xFF, 0xFF, 0xFF, 0xFF, 0x4B};
  std::vector<std::uint8_t> acts_;  // the chunk's actions, 0 kinds removed
  std::uint32_t played_ = 0, decoded_ = 0, damagedAt_ = 0;
  bool ended_ = false, unfinished_ = false;
  std::string error_;
};

// Reads a whole recording held in memory through a ReplayReader, for a
// verdict without playing it (a score board, the fuzz target): how many
// ticks it holds and how it ends. Empty, or why it cannot be played at all.
struct ReplaySummary {
  std::uint32_t ticks = 0;
  bool unfinished = false;
  std::string damage;  // empty unless the file is damaged after its header
};
std::string ScanReplay(std::span<const std::uint8_t> file, const assets::Digest& romSet,
                       ReplaySummary& out);

// Largest recording file read.
constexpr std::size_t kMaxReplayBytes = 256u << 20;

// Writes a recording as it happens: Begin, then per tick Action... and
// Tick, then Finish. Each full chunk goes to the writer thread (when one is
// given), which appends it to the file, so the game never waits for the
// disk; a write that fails is reported by a later Tick or by Finish.
class Recorder {
 public:
  explicit Recorder(platform::Writer* writer = nullptr);
  ~Recorder();
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  // How Begin treats an existing file: a file named on the command line is
  // replaced (a regular file only); a name the program chose must be free.
  using Create = platform::AppendFile::Create;
  // Creates path and writes the header. Empty on success; Taken() tells
  // when an Exclusive path was already there.
  std::string Begin(const std::string& path, Create how, const assets::Digest& romSet,
                    std::uint8_t dsw0, std::uint8_t dsw1, const Snapshot* start,
                    const std::string& program, std::uint8_t marks = 0);
  bool Taken() const { return taken_; }
  bool IsOpen() const { return open_; }
  void Action(std::uint8_t kind, std::span<const std::uint8_t> data = {});
  // Ends the tick: the values its frame saw, and whether a frame ran.
  // Returns an error text once when writing failed (the recording stops).
  std::string Tick(std::uint8_t in0, std::uint8_t in1, std::uint8_t in2, std::uint8_t dsw0,
                   std::uint8_t dsw1, bool frame);
  // Writes what is left and the end; waits for the writer; closes. Empty on
  // success, else why the recording is not whole.
  std::string Finish();
  const std::string& Path() const { return path_; }
  std::uint32_t Ticks() const { return ticks_; }

 private:
  struct Sink;
  std::string flush();
  void post(std::vector<std::uint8_t> bytes);
  std::string failure();

  platform::Writer* writer_;
  std::shared_ptr<Sink> sink_;
  bool open_ = false, taken_ = false;
  std::string path_;
  std::vector<std::uint8_t> raw_, acts_;
  std::uint8_t last_[5] = {0xFF, 0xFF, 0xFF, 0xFF, 0x4B};
  std::uint8_t marks_ = 0;
  std::uint32_t ticks_ = 0, chunkTicks_ = 0;
  int perTick_[7] = {};
};

}  // namespace vantor::app
