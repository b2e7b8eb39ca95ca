// Effect programs 17-25: the long decaying noises, the heavy-filter hiss
// pair, the noise bursts and the sweep figures.
#include "sound/board.h"
#include "sound/wrap.h"

namespace vantor::sound {

// Effect 17: random periods with a slow decay, 15 volume steps of 64 ticks;
// one step every second tick. 0x307A tick counter, 0x307B volume,
// 0x307C/0x307D random pair (both period bytes).
void Board::start17() {
  mix(1);
  tone(0);
  m(0x307A) = 0;
  m(0x307B) = 15;
  vol(15);
  m(0x307C) = 0x45;
  m(0x307D) = 0x99;
}

std::uint8_t Board::step17() {
  m(0x307A) = u8(m(0x307A) - 1);
  if (m(0x307A) & 1) return 0;
  if ((m(0x307A) & 0x3F) == 0) {
    const std::uint8_t w = m(0x307B);
    m(0x307B) = u8(w - 1);
    if (w == 1) return 0xFF;
    vol(u8(w - 1));
  }
  // On every step.
  pairStep(0x307C, 0x307D, u8(-45));
  tone(u16(m(0x307D) * 257));
  return 0;
}

// Effect 18: random periods with a decay, 15 volume steps of 32 ticks.
// 0x307E tick counter, 0x307F volume, 0x3080 random byte, 0x3081/0x3082
// period word.
void Board::start18() {
  mix(1);
  ww(0x3081, 0);
  tone(0);
  m(0x307E) = 0;
  m(0x307F) = 15;
  vol(15);
  m(0x3080) = 0;
}

std::uint8_t Board::step18() {
  const std::uint8_t n = u8(m(0x307E) - 1);
  m(0x307E) = n;
  if ((n & 0x1F) == 0) {
    const std::uint8_t w = m(0x307F);
    m(0x307F) = u8(w - 1);
    if (w == 1) return 0xFF;
    vol(u8(w - 1));
  }
  // On every tick.
  m(0x3080) = u8(m(0x3080) - 59);
  const std::uint8_t y = n ^ m(0x3080) ^ m(0x3081);
  const std::uint8_t h = y >= 0x80 ? y : 1;
  m(0x3081) = y;
  m(0x3082) = h;
  tone(u16(h << 8 | y));
  return 0;
}

// Effect 19: random hiss with a short sweep at the end of each cycle of
// 48-111 ticks, heavy filter. 0x3083 volume, 0x3084 ticks left in the
// cycle, 0x3085/0x3086 random pair, 0x3087 base word, 0x3089 period word.
void Board::start19() {
  mix(2);
  tone(0);
  m(0x3083) = 15;
  vol(15);
  m(0x3084) = 0x30;
  m(0x3085) = 0x95;
  m(0x3086) = 0x3D;
  ww(0x3087, 0x0070);
  ww(0x3089, 0x0070);
}

std::uint8_t Board::step19() {
  const std::uint8_t v = m(0x3084);
  m(0x3084) = u8(v - 1);
  if (v == 1) {
    const std::uint8_t w = m(0x3083);
    m(0x3083) = u8(w - 1);
    if (w == 1) return 0xFF;
    vol(u8(w - 1));
    m(0x3084) = u8((m(0x3085) & 0x3F) + 0x30);
    ww(0x3087, u16(rw(0x3087) + 0x60));
    ww(0x3089, rw(0x3087));
  } else if (u8(v - 1) >= 16) {
    pairStep(0x3085, 0x3086, u8(-55));
    tone(u16(0x100 | m(0x3086)));
  } else {  // the last 15 ticks of the cycle: v = 2..16
    const std::uint16_t p = u16(rw(0x3089) + 2 * (17 - v));
    ww(0x3089, p);
    tone(p);
  }
  return 0;
}

// Effect 20: effect 19's program on its own cells with a lower base that
// grows by 6, pair constant -45 and a faster closing sweep. 0x308B volume,
// 0x308C ticks left in the cycle, 0x308D/0x308E random pair, 0x308F base
// word, 0x3091 period word.
void Board::start20() {
  mix(2);
  tone(0);
  m(0x308B) = 15;
  vol(15);
  m(0x308C) = 0x30;
  m(0x308D) = 0x95;
  m(0x308E) = 0x3D;
  ww(0x308F, 0x0038);
  ww(0x3091, 0x0038);
}

std::uint8_t Board::step20() {
  const std::uint8_t v = m(0x308C);
  m(0x308C) = u8(v - 1);
  if (v == 1) {
    const std::uint8_t w = m(0x308B);
    m(0x308B) = u8(w - 1);
    if (w == 1) return 0xFF;
    vol(u8(w - 1));
    m(0x308C) = u8((m(0x308D) & 0x3F) + 0x30);
    ww(0x308F, u16(rw(0x308F) + 6));
    ww(0x3091, rw(0x308F));
  } else if (u8(v - 1) >= 16) {
    pairStep(0x308D, 0x308E, u8(-45));
    tone(u16(0x100 | m(0x308E)));
  } else {
    const std::uint16_t p = u16(rw(0x3091) + 0x30);
    ww(0x3091, p);
    tone(p);
  }
  return 0;
}

// Effect 21: three noise bursts, one step every fourth tick. 0x3093 tick
// counter, 0x3094 steps left (208), 0x3095 volume, 0x3096/0x3097 random
// pair.
void Board::start21() {
  mix(1);
  m(0x3093) = 0;
  reinit21(0x3094);
}

// Sets the step count at addr to 208, then the three cells after it as
// effect 9's reinit does.
void Board::reinit21(std::uint16_t addr) {
  m(addr) = 0xD0;
  reinit9(addr);
}

std::uint8_t Board::step21() {
  m(0x3093) = u8(m(0x3093) - 1);
  if (m(0x3093) & 3) return 0;
  const std::uint8_t v = m(0x3094);
  m(0x3094) = u8(v - 1);
  if (v == 1) return 0xFF;
  if (v == 0x99 || v == 0x81) {  // the next burst
    reinit9(0x3094);
    return 0;
  }
  if ((u8(v - 1) & 0x0F) == 0) {
    m(0x3095) = u8(m(0x3095) - 1);
    vol(m(0x3095));
  }
  pairStep(0x3096, 0x3097, 0x53);
  const std::uint8_t y = m(0x3097);
  const std::uint8_t h = y < 0xE0 ? y : 0;
  tone(u16(h << 8 | y));
  return 0;
}

// Effect 22: 19 falling sweeps from 0x30 by 6 per tick, each to a limit 6
// below the last (0xF0 down to 0x84). 0x3098 period byte, 0x3099 limit.
void Board::start22() {
  mix(0);
  vol(9);
  m(0x3099) = 0xF0;
  m(0x3098) = 0x30;
  tone(0x30);
}

std::uint8_t Board::step22() {
  const std::uint8_t x = m(0x3098);
  const std::uint8_t next = u8(x + 6);
  m(0x3098) = next;
  if (m(0x3099) != next) {
    tone(next);
    return 0;
  }
  m(0x3099) = x;
  if (x == 0x7E) return 0xFF;
  m(0x3098) = 0x30;
  tone(0x30);
  return 0;
}

// Effect 23: 28 rising sweeps, each shorter. 0x309A sweeps left + 1,
// 0x309B ticks left in the sweep (the period is twice it).
void Board::start23() {
  mix(1);
  vol(15);
  m(0x309A) = 0x1D;
  step23b();
}

std::uint8_t Board::step23b() {
  const std::uint8_t v = m(0x309A);
  m(0x309A) = u8(v - 1);
  if (v == 1) return 0xFF;
  m(0x309B) = u8(v - 1);
  tone(u8(2 * u8(v - 1)));
  return 0;
}

std::uint8_t Board::step23() {
  const std::uint8_t v = m(0x309B);
  m(0x309B) = u8(v - 1);
  if (v == 1) return step23b();
  tone(u16(2 * u8(v - 1)));
  return 0;
}

// Effect 24: rising sweeps alternating with the octave above, restarting
// at 0xC0 until the period counts down through 0x21. 0x309C tick counter,
// 0x309D period byte, 0x309E restart point.
void Board::start24() {
  mix(0);
  vol(10);
  m(0x309E) = 0x80;
  m(0x309C) = 0;
  m(0x309D) = 0xC0;
  tone(0xC0);
}

std::uint8_t Board::step24() {
  m(0x309C) = u8(m(0x309C) - 1);
  const std::uint8_t d = m(0x309D);
  if (m(0x309C) & 1) {
    tone(u8(d >> 1));
    return 0;
  }
  m(0x309D) = u8(d - 1);
  if (d == 0x21) return 0xFF;
  if (m(0x309E) == u8(d - 1)) {
    m(0x309E) = u8(d + 4);
    m(0x309D) = 0xC0;
    tone(0xC0);
  } else {
    tone(u8(d - 1));
  }
  return 0;
}

// Effect 25: steady tone with a flickering volume under a ceiling that
// falls every 64 ticks, 16 ceiling steps. 0x309F tick counter, 0x30A0
// ceiling, 0x30A1/0x30A2 flicker figure.
void Board::start25() {
  mix(0);
  tone(0xC0);
  vol(15);
  m(0x309F) = 0;
  m(0x30A0) = 0x10;
  m(0x30A1) = 3;
  m(0x30A2) = 5;
}

std::uint8_t Board::step25() {
  const std::uint8_t n = u8(m(0x309F) - 1);
  m(0x309F) = n;
  if ((n & 0x3F) == 0) {
    const std::uint8_t v = m(0x30A0);
    m(0x30A0) = u8(v - 1);
    if (v == 1) return 0xFF;
  }
  if (n & 3) return 0;
  m(0x30A1) = u8(m(0x30A1) + 5);
  m(0x30A2) = (m(0x30A1) ^ m(0x30A2)) & 0x0F;
  vol(m(0x30A2) < m(0x30A0) ? m(0x30A2) : 0);
  return 0;
}

}  // namespace vantor::sound
