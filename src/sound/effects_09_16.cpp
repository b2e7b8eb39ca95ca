// Effect programs 9-16: noise bursts, stepped sweeps and the boss loops
// (12-16 run until the main program stops them). The random figures come
// from pair steps: a <- a + K, then b <- b XOR a.
#include "sound/board.h"
#include "sound/wrap.h"

namespace vantor::sound {

// Effect 9: random periods with a falling volume, one step every second
// tick. 0x305D tick counter, 0x305E steps left (224), 0x305F volume,
// 0x3060/0x3061 the random pair.
void Board::start9() {
  mix(1);
  m(0x305D) = 0;
  m(0x305E) = 0xE0;
  reinit9(0x305E);
}

// Sets the three cells after the step count at addr: volume 13, random
// pair 0x93/0xD5, and period 0xC0.
void Board::reinit9(std::uint16_t addr) {
  m(u16(addr + 1)) = 13;
  vol(13);
  m(u16(addr + 2)) = 0x93;
  m(u16(addr + 3)) = 0xD5;
  tone(0xC0);
}

std::uint8_t Board::step9() {
  m(0x305D) = u8(m(0x305D) - 1);
  if (m(0x305D) & 1) return 0;
  const std::uint8_t v = m(0x305E);
  m(0x305E) = u8(v - 1);
  if (v == 1) return 0xFF;
  if (v == 0xD1) {
    reinit9(0x305E);
    return 0;
  }
  if ((u8(v - 1) & 0x0F) == 0) {
    m(0x305F) = u8(m(0x305F) - 1);
    vol(m(0x305F));
  }
  pairStep(0x3060, 0x3061, 0x53);
  const std::uint8_t y = m(0x3061);
  const std::uint8_t h = y < 0xE0 ? y : 0;
  tone(u16(h << 8 | y));
  return 0;
}

// Effect 10: falling sweeps, volume down by one per sweep, one step every
// second tick. 0x3062 tick counter, 0x3063 steps left (192), 0x3064 volume,
// 0x3065 period word.
void Board::start10() {
  mix(0);
  m(0x3062) = 0;
  m(0x3063) = 0xC0;
  m(0x3064) = 13;
  restart10();
}

void Board::restart10() {
  m(0x3064) = u8(m(0x3064) - 1);
  vol(m(0x3064));
  ww(0x3065, 0x0020);
  tone(0x20);
}

std::uint8_t Board::step10() {
  m(0x3062) = u8(m(0x3062) - 1);
  if (m(0x3062) & 1) return 0;
  const std::uint8_t v = m(0x3063);
  m(0x3063) = u8(v - 1);
  if (v == 1) return 0xFF;
  if ((u8(v - 1) & 0x0F) == 0) {
    restart10();
  } else {
    const std::uint16_t p = u16(rw(0x3065) + 0x40);
    ww(0x3065, p);
    tone(p);
  }
  return 0;
}

// Effect 11: stepped falling sweeps (period + 32 every 4 ticks), restarted
// once. 0x3067 ticks left (184), 0x3068 period byte.
void Board::start11() {
  mix(0);
  vol(12);
  m(0x3067) = 0xB8;
  m(0x3068) = 0x1F;
  tone(0x1F);
}

std::uint8_t Board::step11() {
  const std::uint8_t v = m(0x3067);
  m(0x3067) = u8(v - 1);
  if (v == 1) return 0xFF;
  if (v == 0x61) {
    m(0x3068) = 0x1F;
    tone(0x1F);
  } else if ((u8(v - 1) & 3) == 0) {
    m(0x3068) = u8(m(0x3068) + 0x20);
    tone(m(0x3068));
  }
  return 0;
}

// Effect 12: random periods and random volume, until stopped. 0x3069 tick
// counter, 0x306A random byte, 0x306B volume figure, 0x306C period figure.
void Board::start12() {
  mix(1);
  tone(0xC0);
  vol(15);
  m(0x3069) = 0;
  m(0x306A) = 0x53;
  m(0x306B) = 0x09;
  m(0x306C) = 0x37;
}

std::uint8_t Board::step12() {
  m(0x3069) = u8(m(0x3069) - 1);
  m(0x306A) = u8(m(0x306A) - 43);
  std::uint8_t x = m(0x306A);
  if ((m(0x3069) & 1) == 0) {
    m(0x306B) ^= x;
    x = m(0x306B) & 0xEF;
    vol(x);
  }
  // On every tick, with whichever x the branch above left.
  m(0x306C) ^= x;
  tone(m(0x306C) | 0x80);
  return 0;
}

// Effect 13: random periods near 0x600 with a pulsing volume 8-15, until
// stopped. 0x306D ticks left in the cycle (40), 0x306E/0x306F random pair.
void Board::start13() {
  mix(1);
  restart13();
}

void Board::restart13() {
  m(0x306D) = 0x28;
  m(0x306E) = 5;
  m(0x306F) = 0x30;
  tone(0x600);
  vol(8);
}

std::uint8_t Board::step13() {
  const std::uint8_t v = m(0x306D);
  m(0x306D) = u8(v - 1);
  if (v == 1) {
    restart13();
    return 0;
  }
  vol(u8((u8(v - 1) & 7) + 8));
  pairStep(0x306E, 0x306F, u8(-71));
  tone(u16(0x600 | m(0x306F)));
  return 0;
}

// Effect 14: random periods, volume rising and falling, until stopped.
// 0x3070 tick counter, 0x3071 volume, 0x3072/0x3073 random pair.
void Board::start14() {
  mix(1);
  tone(0x100);
  m(0x3070) = 0;
  m(0x3071) = 15;
  vol(15);
  m(0x3072) = 0;
  m(0x3073) = 0;
}

std::uint8_t Board::step14() {
  m(0x3070) = u8(m(0x3070) - 1);
  if ((m(0x3070) & 1) == 0) {
    m(0x3071) = (m(0x3070) & 0x10) ? u8(m(0x3071) - 1) : u8(m(0x3071) + 1);
    vol(m(0x3071));
  }
  // On every tick.
  pairStep(0x3072, 0x3073, u8(-45));
  const std::uint8_t e = u8((m(0x3073) & 0x7F) - 88);
  tone(u16((e & 7) << 8 | e));
  return 0;
}

// Effect 15: random periods near 0x100, until stopped. 0x3074/0x3075
// random pair.
void Board::start15() {
  mix(1);
  tone(0x100);
  vol(12);
  m(0x3074) = 0;
  m(0x3075) = 0;
}

std::uint8_t Board::step15() {
  pairStep(0x3074, 0x3075, u8(-105));
  tone(u16(0x100 | u8((m(0x3075) & 0x7F) - 64)));
  return 0;
}

// Effect 16: repeated falling sweeps, each starting higher, until stopped.
// 0x3076 ticks left in the cycle (48), 0x3077 sweep speed, 0x3078 sweep
// start, 0x3079 period byte.
void Board::start16() {
  mix(1);
  vol(10);
  restart16();
}

void Board::restart16() {
  m(0x3076) = 0x30;
  m(0x3077) = 2;
  m(0x3078) = 0xE0;
  m(0x3079) = 0xE0;
  tone(0xE0);
}

std::uint8_t Board::step16() {
  const std::uint8_t v = m(0x3076);
  m(0x3076) = u8(v - 1);
  if (v == 1) {
    restart16();
    return 0;
  }
  if ((u8(v - 1) & 0x0F) == 0) {
    m(0x3077) = u8(m(0x3077) + 2);
    m(0x3078) = u8(m(0x3078) - 32);
    m(0x3079) = m(0x3078);
    tone(m(0x3078));
  } else {
    m(0x3079) = u8(m(0x3079) + m(0x3077));
    tone(m(0x3079));
  }
  return 0;
}

}  // namespace vantor::sound
