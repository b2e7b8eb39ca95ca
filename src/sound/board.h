// The sound board: the sound processor's program carried over routine by
// routine. It holds the sound RAM (sound-processor addresses 0x3000-0x33FF)
// and the register files of the two PSGs, takes command bytes from the
// main board's latch and advances six sound slots once per tick. Slot i
// (1..6) drives PSG channel i: slots 1-3 channels A, B, C of the first PSG,
// slots 4-6 those of the second. Tables are read from the 4 KB sound ROM.
//
// Sound RAM cells:
//   0x3000 + 2(i-1)  slot i command: 0 free, 1..25 effect, 26/27 tune
//                    start, 28..32 music channel 0..4
//   0x3001 + 2(i-1)  slot i state: 0 start pending, 1 running
//   0x300C/0x300D    filter word: 0x8000 OR the 12 filter selection bits
//   0x300E           current slot 1..6, the channel vol/tone/mix address
//   0x300F + 10c     music channel record c = 0..4 (music.cpp)
//   0x3041-0x30A2    working cells of effects 1..25, listed with each
//                    effect in effects_*.cpp
//
// Not synchronised: the synthesizer (synth.h) guards a board with its mutex.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace vantor::sound {

// Sound-processor addresses of the board's own cells.
namespace scell {
constexpr std::uint16_t Slots = 0x3000;       // 6 x (command, state)
constexpr std::uint16_t FilterWord = 0x300C;  // word: 0x8000 | filter bits
constexpr std::uint16_t Current = 0x300E;     // current slot number 1..6
constexpr std::uint16_t Music = 0x300F;       // 5 music records of 10 bytes
}  // namespace scell

struct Board {
  std::array<std::uint8_t, 4096> rom{};  // sound ROM, addresses 0x0000-0x0FFF
  std::array<std::uint8_t, 1024> ram{};  // sound RAM, address AND 0x3FF
  std::array<std::array<std::uint8_t, 16>, 2> Reg{};  // PSG register files
  static constexpr std::size_t kMaxPending = 255;  // queued commands a state keeps

  std::uint16_t Filter = 0;           // the 12 filter selection bits
  std::vector<std::uint8_t> pending;  // command bytes since the last tick

  // Called after every PSG register write (chip, register, value).
  std::function<void(int, std::uint8_t, std::uint8_t)> OnAY;
  // Called after every filter word write with the whole word.
  std::function<void(std::uint16_t)> OnFilter;

  // The board's state in saved-state order (app/archive.h describes s).
  template <class S>
  void serialize(S& s) {
    s.skip(rom);
    s(ram);
    s(Reg);
    s.ranged(Filter, 0, 0x0FFF, "bad sound filter");
    s.queue(pending, kMaxPending);
    s.skip(OnAY);
    s.skip(OnFilter);
  }

  Board();
  // Copies up to 4096 bytes of the sound ROM image; the rest stays 0.
  explicit Board(std::span<const std::uint8_t> image);

  // ---- Interface ----
  void Command(std::uint8_t b);  // appends b to pending (no lock)
  void Tick();                   // takes pending commands, advances the slots
  void reset();                  // power-on state
  std::span<const std::uint8_t, 1024> RAM() const { return ram; }

  // ---- Memory ----
  std::uint8_t& m(std::uint16_t a) { return ram[a & 0x3FF]; }
  std::uint16_t rw(std::uint16_t a) {
    return static_cast<std::uint16_t>(m(a) | (m(static_cast<std::uint16_t>(a + 1)) << 8));
  }
  void ww(std::uint16_t a, std::uint16_t v) {
    m(a) = static_cast<std::uint8_t>(v);
    m(static_cast<std::uint16_t>(a + 1)) = static_cast<std::uint8_t>(v >> 8);
  }
  std::uint8_t rb(std::uint16_t a) const { return rom[a & 0x0FFF]; }

  // ---- Register helpers (current slot's channel, cell 0x300E) ----
  void ayw(int chip, std::uint8_t reg, std::uint8_t value);
  void vol(std::uint8_t v);
  void volv(std::uint8_t channel, std::uint8_t v);
  void tone(std::uint16_t p);
  void mix(std::uint8_t code);
  void filterWrite(std::uint16_t word);

  // ---- Command intake and dispatch ----
  void takeCommand(std::uint8_t b);
  bool start(std::uint8_t c);         // true when music has started
  std::uint8_t step(std::uint8_t c);  // 0 goes on, 0xFF ended

  // Pair step: a <- a + k, then b <- b XOR a.
  void pairStep(std::uint16_t a, std::uint16_t b, std::uint8_t k);

  // ---- Effect programs (effects_*.cpp) ----
  void start1();  std::uint8_t step1();
  void start2();  std::uint8_t step2();
  void start3();  std::uint8_t step3();
  void start4();  std::uint8_t step4();
  void start5();  std::uint8_t step5();
  void start6();  std::uint8_t step6();  void reinit6();
  void start7();  std::uint8_t step7();  std::uint8_t step7b();
  void start8();  std::uint8_t step8();
  void start9();  std::uint8_t step9();  void reinit9(std::uint16_t addr);
  void start10(); std::uint8_t step10(); void restart10();
  void start11(); std::uint8_t step11();
  void start12(); std::uint8_t step12();
  void start13(); std::uint8_t step13(); void restart13();
  void start14(); std::uint8_t step14();
  void start15(); std::uint8_t step15();
  void start16(); std::uint8_t step16(); void restart16();
  void start17(); std::uint8_t step17();
  void start18(); std::uint8_t step18();
  void start19(); std::uint8_t step19();
  void start20(); std::uint8_t step20();
  void start21(); std::uint8_t step21(); void reinit21(std::uint16_t addr);
  void start22(); std::uint8_t step22();
  void start23(); std::uint8_t step23(); std::uint8_t step23b();
  void start24(); std::uint8_t step24();
  void start25(); std::uint8_t step25();

  // ---- Music sequencer (music.cpp) ----
  void musicStart(std::uint8_t t);
  std::uint8_t musicStep(std::uint16_t c);
};

}  // namespace vantor::sound
