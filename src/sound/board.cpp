// Sound board: command intake, the slot loop and the PSG register helpers.
#include "sound/board.h"

#include <algorithm>

namespace vantor::sound {

namespace {

using StartFn = void (Board::*)();
using StepFn = std::uint8_t (Board::*)();

// Effect programs 1..25, indexed by command - 1.
constexpr std::array<StartFn, 25> kStarts = {
    &Board::start1,  &Board::start2,  &Board::start3,  &Board::start4,  &Board::start5,
    &Board::start6,  &Board::start7,  &Board::start8,  &Board::start9,  &Board::start10,
    &Board::start11, &Board::start12, &Board::start13, &Board::start14, &Board::start15,
    &Board::start16, &Board::start17, &Board::start18, &Board::start19, &Board::start20,
    &Board::start21, &Board::start22, &Board::start23, &Board::start24, &Board::start25,
};
constexpr std::array<StepFn, 25> kSteps = {
    &Board::step1,  &Board::step2,  &Board::step3,  &Board::step4,  &Board::step5,
    &Board::step6,  &Board::step7,  &Board::step8,  &Board::step9,  &Board::step10,
    &Board::step11, &Board::step12, &Board::step13, &Board::step14, &Board::step15,
    &Board::step16, &Board::step17, &Board::step18, &Board::step19, &Board::step20,
    &Board::step21, &Board::step22, &Board::step23, &Board::step24, &Board::step25,
};

// Position of each channel's 2-bit filter field in the filter word,
// channels 1..6 (index 0 serves any other value of the current-slot cell).
constexpr std::array<std::uint8_t, 7> kFilterShift = {0, 6, 8, 10, 0, 2, 4};

constexpr std::uint16_t slotCmd(int i) { return static_cast<std::uint16_t>(scell::Slots + 2 * (i - 1)); }
constexpr std::uint16_t slotState(int i) { return static_cast<std::uint16_t>(slotCmd(i) + 1); }

}  // namespace

Board::Board() { pending.reserve(64); }

Board::Board(std::span<const std::uint8_t> image) : Board() {
  std::copy_n(image.begin(), std::min<std::size_t>(image.size(), rom.size()), rom.begin());
}

void Board::Command(std::uint8_t b) { pending.push_back(b); }

void Board::ayw(int chip, std::uint8_t reg, std::uint8_t value) {
  Reg[chip & 1][reg & 0x0F] = value;
  if (OnAY) OnAY(chip, reg, value);
}

// Amplitude register of channel 1..6: registers 8..10 of the first PSG for
// channels 1..3, of the second PSG for 4..6.
void Board::volv(std::uint8_t channel, std::uint8_t v) {
  if (channel >= 1 && channel <= 3) {
    ayw(0, static_cast<std::uint8_t>(channel + 7), v);
  } else if (channel >= 4 && channel <= 6) {
    ayw(1, static_cast<std::uint8_t>(channel + 4), v);
  }
}

void Board::vol(std::uint8_t v) { volv(m(scell::Current), v); }

// Period of the current channel: fine register first, then coarse (the
// whole high byte; the PSG uses its low 4 bits).
void Board::tone(std::uint16_t p) {
  const std::uint8_t ch = m(scell::Current);
  const auto lo = static_cast<std::uint8_t>(p);
  const auto hi = static_cast<std::uint8_t>(p >> 8);
  if (ch >= 1 && ch <= 3) {
    ayw(0, static_cast<std::uint8_t>(2 * ch - 2), lo);
    ayw(0, static_cast<std::uint8_t>(2 * ch - 1), hi);
  } else if (ch >= 4 && ch <= 6) {
    ayw(1, static_cast<std::uint8_t>(2 * ch - 8), lo);
    ayw(1, static_cast<std::uint8_t>(2 * ch - 7), hi);
  }
}

// Filter code 0 none, 1 light (field value 2, 0.047 uF), 2 heavy (field
// value 1, 0.22 uF): the code's two bits are stored swapped.
void Board::mix(std::uint8_t code) {
  const std::uint8_t ch = m(scell::Current);
  const std::uint8_t shift = ch < kFilterShift.size() ? kFilterShift[ch] : 0;
  const unsigned field = ((code << 1) & 2u) | ((code >> 1) & 1u);
  const unsigned word = (field << shift) | (rw(scell::FilterWord) & ~(3u << shift) & 0xFFFFu);
  filterWrite(static_cast<std::uint16_t>(word));
}

void Board::filterWrite(std::uint16_t word) {
  ww(scell::FilterWord, word);
  Filter = word & 0x0FFF;
  if (OnFilter) OnFilter(word);
}

void Board::reset() {
  ram.fill(0);
  for (auto& r : Reg) r.fill(0);
  m(scell::FilterWord) = 0x00;
  m(scell::FilterWord + 1) = 0x80;
  Filter = 0;
  if (OnFilter) OnFilter(0x8000);
  for (std::uint8_t n = 6; n >= 1; --n) volv(n, 0);
  ayw(0, 7, 0x38);  // mixer: tones on, noise off, on every channel
  ayw(1, 7, 0x38);
}

void Board::takeCommand(std::uint8_t b) {
  if (b == 0) {  // stop everything
    for (std::uint16_t a = scell::Slots; a < scell::Slots + 12; ++a) m(a) = 0;
    return;
  }
  const std::uint8_t n = b & 0x7F;
  if (n > 32) return;
  if (b & 0x80) {  // stop request: first slot holding n
    for (int i = 1; i <= 6; ++i) {
      if (m(slotCmd(i)) == n) {
        m(slotCmd(i)) = 0;
        m(slotState(i)) = 0;
        return;
      }
    }
    return;
  }
  for (int i = 1; i <= 6; ++i) {  // already present: restart it in place
    if (m(slotCmd(i)) == b) {
      m(slotState(i)) = 0;
      return;
    }
  }
  for (int i = 1; i <= 6; ++i) {  // first free slot
    if (m(slotCmd(i)) == 0) {
      m(slotCmd(i)) = b;
      m(slotState(i)) = 0;
      return;
    }
  }
  // All busy: the lowest command gives way to a higher one.
  int low = 1;
  for (int i = 2; i <= 6; ++i) {
    if (m(slotCmd(i)) < m(slotCmd(low))) low = i;
  }
  if (b <= m(slotCmd(low))) return;
  m(slotCmd(low)) = b;
  m(slotState(low)) = 0;
}

bool Board::start(std::uint8_t c) {
  if (c == 0) {
    vol(0);
  } else if (c <= 25) {
    (this->*kStarts[c - 1])();
  } else if (c <= 27) {
    musicStart(static_cast<std::uint8_t>(c - 26));
    return true;
  } else {
    mix(0);  // music channel: it runs through step
  }
  return false;
}

std::uint8_t Board::step(std::uint8_t c) {
  if (c >= 1 && c <= 25) return (this->*kSteps[c - 1])();
  if (c >= 28 && c <= 32) return musicStep(static_cast<std::uint16_t>(c - 28));
  return 0;
}

void Board::Tick() {
  for (std::uint8_t b : pending) takeCommand(b);
  pending.clear();
  for (int i = 1; i <= 6; ++i) {
    m(scell::Current) = static_cast<std::uint8_t>(i);
    const std::uint8_t c = m(slotCmd(i));
    if (m(slotState(i)) == 0) {
      if (start(c)) return;  // the slot table has just been replaced
      m(slotState(i)) = 1;
    } else if (c != 0) {
      if (step(c) != 0) {
        m(slotCmd(i)) = 0;
        m(slotState(i)) = 0;
      }
    }
  }
}

void Board::pairStep(std::uint16_t a, std::uint16_t b, std::uint8_t k) {
  m(a) = static_cast<std::uint8_t>(m(a) + k);
  m(b) ^= m(a);
}

}  // namespace vantor::sound
