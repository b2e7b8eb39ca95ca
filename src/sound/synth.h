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

  // Walks the whole running state with s (app/archive.h): the board's RAM,
  // register files, filter bits and queued command bytes, the tone
  // generators' phases, the low-pass and high-pass memories and the tick
  // clock. Loaded, the synthesizer goes on exactly as it went on from the
  // moment it was saved. Allocates nothing.
  template <class S>
  void Serialize(S& s) {
    std::lock_guard<std::mutex> lock(mu_);
    serialize(s);
    if constexpr (S::kLoading) decode();
  }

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

  // The synthesizer's state in saved-state order: the generators and
  // filters stay finite and small, the clock below one tick.
  template <class S>
  void serialize(S& s) {
    b_.serialize(s);
    s.ranged(tickAcc_, 0.0, kTickLength, "bad sound clock");
    for (auto& g : gen_) s.ranged(g.counter, -8192.0, 8192.0, "bad sound generator");
    for (auto& g : gen_) s.flag(g.level, "bad sound generator");
    for (auto& v : lp_) s.ranged(v, -16.0, 16.0, "bad sound generator");
    s.ranged(hpX_, -16.0, 16.0, "bad sound filter");
    s.ranged(hpY_, -4096.0, 4096.0, "bad sound filter");
    s(ticks_);
    // Settings and what decode() derives from the registers.
    s.skip(mu_);
    s.skip(rate_);
    s.skip(cps_);
    s.skip(tps_);
    s.skip(alpha_);
    s.skip(ch_);
  }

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
