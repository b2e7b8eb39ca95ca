// Effect programs 1-8: the ROM-period figure and the short pitch sweeps.
// Each start sets the channel up through mix/vol/tone on the current slot;
// each step runs once per board tick and returns 0xFF when the sound ends.
#include "sound/board.h"
#include "sound/wrap.h"

namespace vantor::sound {

// Effect 1: a repeating figure of ROM periods. 0x3041 tick counter (every
// 4th tick), 0x3042 steps left (71), 0x3043 volume.
void Board::start1() {
  mix(0);
  tone(0x6B);
  m(0x3041) = 0;
  m(0x3042) = 0x47;
  m(0x3043) = 9;
  vol(9);
}

std::uint8_t Board::step1() {
  m(0x3041) = u8(m(0x3041) - 1);
  if (m(0x3041) & 3) return 0;
  const std::uint8_t v = m(0x3042);
  m(0x3042) = u8(v - 1);
  if (v == 1) return 0xFF;
  const std::uint8_t n = u8(v - 1);
  if ((n & 7) == 0) {
    m(0x3043) = u8(m(0x3043) - 1);
    vol(m(0x3043));
  } else {
    // Periods at 0x042F, 0x0430, 0x0431 for n AND 3 = 1, 2, 3; the index
    // wraps to 0x052E for n AND 3 = 0.
    tone(rb(u16(0x042F + u8((n & 3) - 1))));
  }
  return 0;
}

// Effect 2: falling sweep, restarted once. 0x3044 ticks left (128),
// 0x3045 period word.
void Board::start2() {
  mix(0);
  vol(10);
  m(0x3044) = 0x80;
  ww(0x3045, 0x0004);
  tone(4);
}

std::uint8_t Board::step2() {
  const std::uint8_t v = m(0x3044);
  m(0x3044) = u8(v - 1);
  if (v == 1) return 0xFF;
  const std::uint16_t p = v == 0x6E ? 4 : u16(rw(0x3045) + 24);
  ww(0x3045, p);
  tone(p);
  return 0;
}

// Effect 3: slow falling sweep that stops short of 0x0C00. 0x3047 period
// word, 0x3049 tick counter (every 8th tick).
void Board::start3() {
  mix(0);
  ww(0x3047, 0x00C0);
  tone(0xC0);
  vol(9);
  m(0x3049) = 0;
}

std::uint8_t Board::step3() {
  m(0x3049) = u8(m(0x3049) - 1);
  if (m(0x3049) & 7) return 0;
  const std::uint16_t p = u16(rw(0x3047) + 0x40);
  if ((p >> 8) == 0x0C) return 0xFF;
  ww(0x3047, p);
  tone(p);
  return 0;
}

// Effect 4: warble with falling volume. 0x304A tick counter, 0x304B volume,
// 0x304C period word (base 0x0060, not written until the first step).
void Board::start4() {
  mix(1);
  m(0x304A) = 0;
  m(0x304B) = 15;
  vol(15);
  ww(0x304C, 0x0060);
}

std::uint8_t Board::step4() {
  m(0x304A) = u8(m(0x304A) - 1);
  const std::uint8_t k = m(0x304A) & 0x0F;
  if (k != 0) {
    const std::uint16_t p = k >= 12 ? u16(rw(0x304C) + 16) : u16(rw(0x304C) - 48);
    ww(0x304C, p);
    tone(p);
    return 0;
  }
  const std::uint8_t v = m(0x304B);
  m(0x304B) = u8(v - 1);
  if (v == 1) return 0xFF;
  vol(u8(v - 1));
  ww(0x304C, 0x0060);
  return 0;
}

// Effect 5: eleven 16-tick sweeps. 0x304E ticks left (176), 0x304F volume,
// 0x3050 period byte.
void Board::start5() {
  mix(0);
  m(0x304E) = 0xB0;
  m(0x304F) = 12;
  vol(12);
  m(0x3050) = 0x20;
  tone(0x20);
}

std::uint8_t Board::step5() {
  const std::uint8_t v = m(0x304E);
  m(0x304E) = u8(v - 1);
  if (v == 1) return 0xFF;
  if (u8(v - 1) & 0x0F) {
    m(0x3050) = u8(m(0x3050) + 1);
    tone(m(0x3050));
  } else {
    m(0x304F) = u8(m(0x304F) - 1);
    vol(m(0x304F));
    m(0x3050) = 0x20;
    tone(0x20);
  }
  return 0;
}

// Effect 6: random periods 0x50-0x8F with a swelling volume, until stopped.
// 0x3051 ticks left in the cycle (64), 0x3052 volume, 0x3053/0x3054 the
// random pair (0x3054 is the period).
void Board::start6() {
  mix(0);
  tone(0x50);
  reinit6();
}

void Board::reinit6() {
  m(0x3051) = 0x40;
  m(0x3052) = 5;
  vol(5);
  m(0x3053) = 0x17;
  m(0x3054) = 0x50;
}

std::uint8_t Board::step6() {
  const std::uint8_t v = m(0x3051);
  m(0x3051) = u8(v - 1);
  if (v == 1) {
    reinit6();
    return 0;
  }
  if ((u8(v - 1) & 0x0F) == 0) {
    m(0x3052) = u8(m(0x3052) + 1);
    vol(m(0x3052));
  }
  m(0x3053) = u8(m(0x3053) + 0x29);
  m(0x3054) = u8(((m(0x3053) ^ m(0x3054)) & 0x3F) + 0x50);
  tone(m(0x3054));
  return 0;
}

// Effect 7: seven falling 44-tick sweeps, volume 7 down to 1. 0x3055 ticks
// left in the sweep, 0x3056 volume + 1, 0x3057 period word.
void Board::start7() {
  mix(0);
  m(0x3056) = 8;
  m(0x3055) = 0x2C;
  step7b();
}

std::uint8_t Board::step7b() {
  const std::uint8_t v = m(0x3056);
  m(0x3056) = u8(v - 1);
  if (v == 1) return 0xFF;
  vol(u8(v - 1));
  ww(0x3057, 0);
  tone(0);
  return 0;
}

std::uint8_t Board::step7() {
  const std::uint8_t v = m(0x3055);
  m(0x3055) = u8(v - 1);
  if (v == 1) {
    m(0x3055) = 0x2C;
    return step7b();
  }
  const std::uint16_t p = v == 0x17 ? 0 : u16(rw(0x3057) + 16);
  ww(0x3057, p);
  tone(p);
  return 0;
}

// Effect 8: accelerating falling sweep in three 89-tick rounds at volumes
// 12, 8, 4. 0x3059 period word, 0x305B tick in the round, 0x305C volume.
void Board::start8() {
  mix(1);
  m(0x305C) = 12;
  vol(12);
  m(0x305B) = 0;
  ww(0x3059, 0x0080);
  tone(0x80);
}

std::uint8_t Board::step8() {
  const std::uint8_t c = m(0x305B);
  m(0x305B) = u8(c + 1);
  if (c != 0x58) {
    const std::uint16_t p = u16(rw(0x3059) + u8(c + 1));
    ww(0x3059, p);
    tone(p);
    return 0;
  }
  if (m(0x305C) == 4) return 0xFF;
  m(0x305C) = u8(m(0x305C) - 4);
  vol(m(0x305C));
  m(0x305B) = 0;
  ww(0x3059, 0x0080);
  tone(0x80);
  return 0;
}

}  // namespace vantor::sound
