// The PSG synthesizer: two three-channel tone generators with switchable
// RC low-pass filters, a mixing gain and a DC-blocking high-pass, rendered
// at the output rate. It is the sound board's only clock: while rendering
// it runs one board tick per 5120 PSG clocks (about 349.565 a second).
//
// Threads: the audio thread calls Render (through Pcm), the game-loop
// thread calls Command. One mutex guards the synthesizer and the board;
// Render holds it for a whole buffer, Command only to queue one byte.
#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <span>

#include "sound/board.h"

namespace vantor::sound {

// Everything of a synthesizer that changes while it runs: the board's RAM,
// register files, filter bits and queued command bytes, the tone
// generators' phases, the low-pass and high-pass memories and the tick
// clock. Restoring it makes the synthesizer go on exactly as it went on
// from the moment it was saved.
struct SynthState {
  static constexpr int kMaxPending = 255;  // queued commands kept (oldest first)
  std::array<std::uint8_t, 1024> ram{};
  std::array<std::array<std::uint8_t, 16>, 2> reg{};
  std::uint16_t filter = 0;
  std::uint8_t pendingCount = 0;
  std::array<std::uint8_t, kMaxPending> pending{};
  double tickAcc = 0;
  std::array<double, 6> counter{}, level{}, lp{};
  double hpX = 0, hpY = 0;
  std::uint64_t ticks = 0;
};

class Synth {
 public:
  static constexpr double kPSGClock = 1789772.727;       // Hz
  static constexpr double kToneClock = 223721.590875;    // PSG clock / 8
  static constexpr double kTickLength = 5120;            // PSG clocks per board tick
  static constexpr double kMixGain = 0.6;
  static constexpr double kHighPassPole = 0.995;
  static constexpr double kFilterOhms = 836.0655737704918;
  static constexpr double kFilterScale = 0.3;
  static constexpr double kCapBit0 = 2.2e-7;  // farads, filter field bit 0
  static constexpr double kCapBit1 = 4.7e-8;  // farads, filter field bit 1

  // Creates the board from (up to 4096 bytes of) the sound ROM image and
  // resets it to its power-on state.
  explicit Synth(std::span<const std::uint8_t> rom, int rate = 48000);
  Synth(const Synth&) = delete;
  Synth& operator=(const Synth&) = delete;

  // Queues a command byte for the board's next tick.
  void Command(std::uint8_t b);

  // Renders `frames` stereo frames (2 * frames floats, left then right,
  // both the same mono sample in [-1, 1]). Allocates nothing.
  void Render(float* stereo, int frames);

  // Copies out / puts back the whole running state. Allocates nothing.
  void Save(SynthState& out);
  void Load(const SynthState& in);

  // Low-pass coefficient of a 2-bit filter field at this rate (0: none).
  double Alpha(unsigned field) const { return alpha_[field & 3]; }

  // Board ticks run so far.
  std::uint64_t Ticks();

  // The board, for inspection and for tests. Not synchronised: use it only
  // while no other thread renders or queues commands.
  Board& board() { return b_; }

 private:
  // One square-wave tone generator: time left in the current half period
  // (units of 8 PSG clocks) and the current level (0 or 1).
  struct ToneGen {
    double counter = 0;
    double level = 1;
  };
  // Per-channel settings decoded from the register files, refreshed after
  // every board tick and at the start of every buffer.
  struct Channel {
    double period = 1;
    double volume = 0;
    double alpha = 0;  // 0: no filter
    bool toneOff = false;
  };

  void decode();
  void silentSample(ToneGen& g, double period) const;

  std::mutex mu_;
  Board b_;
  double rate_;
  double tickAcc_ = 0;
  std::array<ToneGen, 6> gen_{};
  std::array<double, 6> lp_{};
  double hpX_ = 0;
  double hpY_ = 0;
  std::uint64_t ticks_ = 0;

  double cps_;  // PSG clocks per sample
  double tps_;  // tone-counter units per sample
  std::array<double, 4> alpha_{};
  std::array<Channel, 6> ch_{};
};

}  // namespace vantor::sound
