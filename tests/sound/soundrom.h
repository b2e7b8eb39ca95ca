// Small sound-ROM fixtures and a board probe for the sound tests.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "sound/board.h"

namespace vantor::sound::test {

// A 4 KB sound ROM image, zero except for the bytes a case sets.
struct SoundRom {
  std::array<std::uint8_t, 4096> bytes{};

  SoundRom& set(std::uint16_t addr, std::initializer_list<std::uint8_t> values) {
    for (std::uint8_t v : values) bytes.at(addr++) = v;
    return *this;
  }
  SoundRom& word(std::uint16_t addr, std::uint16_t v) {
    return set(addr, {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)});
  }
};

// One PSG register write seen through OnAY.
struct AYWrite {
  int chip;
  std::uint8_t reg, value;
  bool operator==(const AYWrite&) const = default;
};

// A reset board over a fixture ROM that logs its register writes.
struct Probe {
  Board b;
  std::vector<AYWrite> writes;

  explicit Probe(const SoundRom& rom = SoundRom{}) : b(rom.bytes) {
    b.reset();
    b.OnAY = [this](int chip, std::uint8_t reg, std::uint8_t value) {
      writes.push_back({chip, reg, value});
    };
  }

  // Slot i command and state cells.
  std::uint8_t cmd(int i) { return b.m(static_cast<std::uint16_t>(0x3000 + 2 * (i - 1))); }
  std::uint8_t state(int i) { return b.m(static_cast<std::uint16_t>(0x3001 + 2 * (i - 1))); }
  void setSlot(int i, std::uint8_t c, std::uint8_t s) {
    b.m(static_cast<std::uint16_t>(0x3000 + 2 * (i - 1))) = c;
    b.m(static_cast<std::uint16_t>(0x3001 + 2 * (i - 1))) = s;
  }

  // Channel A of the first PSG (slot 1): period, amplitude, filter field.
  std::uint16_t period1() const {
    return static_cast<std::uint16_t>(b.Reg[0][0] | b.Reg[0][1] << 8);
  }
  std::uint8_t vol1() const { return b.Reg[0][8]; }
  unsigned filter1() const { return (b.Filter >> 6) & 3; }

  // Sends a command and runs one tick.
  void send(std::uint8_t c) {
    b.Command(c);
    b.Tick();
  }
  // Runs ticks until slot 1 frees itself or `limit` ticks pass; returns
  // the number of ticks run (limit + 1 if it never ended).
  int runUntilSlot1Ends(int limit) {
    for (int t = 1; t <= limit; ++t) {
      b.Tick();
      if (cmd(1) == 0) return t;
    }
    return limit + 1;
  }
};

}  // namespace vantor::sound::test
