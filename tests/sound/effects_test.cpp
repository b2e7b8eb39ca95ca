// Effect programs 1-25: start states, lifetimes, own cells, the turning
// points of each step, and the edge rules of effects 1, 3 and 4.
#include <gtest/gtest.h>

#include <vector>

#include "soundrom.h"

namespace vantor::sound::test {
namespace {

constexpr int kUntilStopped = -1;

struct EffectCase {
  std::uint8_t cmd;
  unsigned field;       // filter field of slot 1 after start (code bits swapped)
  std::uint8_t volume;  // amplitude register after start
  int period;           // period registers after start, -1: not written
  std::uint16_t first, last;  // the effect's own working cells
  int ends;             // tick of the step that ends it, or kUntilStopped
};

// Filter code 0 -> field 0, 1 -> field 2, 2 -> field 1.
const EffectCase kEffects[] = {
    {1, 0, 9, 0x006B, 0x3041, 0x3043, 284},   {2, 0, 10, 0x0004, 0x3044, 0x3046, 128},
    {3, 0, 9, 0x00C0, 0x3047, 0x3049, 360},   {4, 2, 15, -1, 0x304A, 0x304D, 240},
    {5, 0, 12, 0x0020, 0x304E, 0x3050, 176},  {6, 0, 5, 0x0050, 0x3051, 0x3054, kUntilStopped},
    {7, 0, 7, 0x0000, 0x3055, 0x3058, 308},   {8, 2, 12, 0x0080, 0x3059, 0x305C, 267},
    {9, 2, 13, 0x00C0, 0x305D, 0x3061, 448},  {10, 0, 12, 0x0020, 0x3062, 0x3066, 384},
    {11, 0, 12, 0x001F, 0x3067, 0x3068, 184}, {12, 2, 15, 0x00C0, 0x3069, 0x306C, kUntilStopped},
    {13, 2, 8, 0x0600, 0x306D, 0x306F, kUntilStopped},
    {14, 2, 15, 0x0100, 0x3070, 0x3073, kUntilStopped},
    {15, 2, 12, 0x0100, 0x3074, 0x3075, kUntilStopped},
    {16, 2, 10, 0x00E0, 0x3076, 0x3079, kUntilStopped},
    {17, 2, 15, 0x0000, 0x307A, 0x307D, 960}, {18, 2, 15, 0x0000, 0x307E, 0x3082, 480},
    {19, 1, 15, 0x0000, 0x3083, 0x308A, 0},   {20, 1, 15, 0x0000, 0x308B, 0x3092, 0},
    {21, 2, 13, 0x00C0, 0x3093, 0x3097, 832}, {22, 0, 9, 0x0030, 0x3098, 0x3099, 437},
    {23, 2, 15, 0x0038, 0x309A, 0x309B, 406}, {24, 0, 10, 0x00C0, 0x309C, 0x309E, 1204},
    {25, 0, 15, 0x00C0, 0x309F, 0x30A2, 1024},
};

TEST(SoundEffects, StartStates) {
  for (const EffectCase& e : kEffects) {
    Probe p;
    p.b.Reg[0][0] = 0x23;  // a period the effect must overwrite (or keep)
    p.b.Reg[0][1] = 0x01;
    p.b.Reg[0][8] = 3;
    p.send(e.cmd);
    EXPECT_EQ(p.cmd(1), e.cmd);
    EXPECT_EQ(p.state(1), 1);
    EXPECT_EQ(p.filter1(), e.field) << "effect " << int(e.cmd);
    EXPECT_EQ(p.vol1(), e.volume) << "effect " << int(e.cmd);
    EXPECT_EQ(p.period1(), e.period < 0 ? 0x0123 : e.period) << "effect " << int(e.cmd);
  }
}

// Each effect writes only its own working cells, ends after the
// documented number of steps (or never, until stopped), and its channel
// is silent one tick after the end.
TEST(SoundEffects, LifetimesAndOwnCells) {
  for (const EffectCase& e : kEffects) {
    Probe p;
    for (std::uint16_t a = 0x3041; a <= 0x30A2; ++a) p.b.m(a) = 0xA5;
    const auto before = p.b.ram;
    p.send(e.cmd);
    const int t = p.runUntilSlot1Ends(3000);
    if (e.ends == kUntilStopped) {
      EXPECT_EQ(t, 3001) << "effect " << int(e.cmd);
    } else if (e.ends == 0) {
      // Effects 19 and 20: 15 cycles of 48 to 111 ticks, the first 48.
      EXPECT_GE(t, 15 * 48) << "effect " << int(e.cmd);
      EXPECT_LE(t, 48 + 14 * 111) << "effect " << int(e.cmd);
    } else {
      EXPECT_EQ(t, e.ends) << "effect " << int(e.cmd);
    }
    if (e.ends != kUntilStopped) {  // silenced one tick after its end
      p.b.Tick();
      EXPECT_EQ(p.vol1(), 0) << "effect " << int(e.cmd);
    }
    for (std::uint16_t a = 0x3041; a <= 0x33FF; ++a) {
      if (a >= e.first && a <= e.last) continue;
      EXPECT_EQ(p.b.m(a), before[a & 0x3FF]) << "effect " << int(e.cmd) << " wrote " << std::hex << a;
    }
  }
}

// The noise-like effects build their periods from random bytes in fixed
// forms: each period written after the start must have its effect's form.
TEST(SoundEffects, RandomPeriodsKeepTheirForm) {
  struct Case {
    std::uint8_t cmd;
    const char* form;
    bool (*ok)(std::uint8_t fine, std::uint8_t coarse);
  };
  const Case cases[] = {
      {6, "0x50-0x8F", [](std::uint8_t f, std::uint8_t c) { return c == 0 && f >= 0x50 && f <= 0x8F; }},
      {9, "y y below 0xE0, else 00 y",
       [](std::uint8_t f, std::uint8_t c) { return f < 0xE0 ? c == f : c == 0; }},
      {12, "00 8x-Fx", [](std::uint8_t f, std::uint8_t c) { return c == 0 && f >= 0x80; }},
      {13, "06 y", [](std::uint8_t, std::uint8_t c) { return c == 6; }},
      {14, "e AND 7, e", [](std::uint8_t f, std::uint8_t c) { return c == (f & 7); }},
      {15, "01 y", [](std::uint8_t, std::uint8_t c) { return c == 1; }},
      {17, "y y", [](std::uint8_t f, std::uint8_t c) { return c == f; }},
      {18, "y y from 0x80, else 01 y",
       [](std::uint8_t f, std::uint8_t c) { return f >= 0x80 ? c == f : c == 1; }},
      {21, "y y below 0xE0, else 00 y",
       [](std::uint8_t f, std::uint8_t c) { return f < 0xE0 ? c == f : c == 0; }},
  };
  for (const Case& e : cases) {
    Probe p;
    p.send(e.cmd);
    const std::uint16_t start = p.period1();
    int checked = 0;
    for (int t = 0; t < 800 && p.cmd(1) == e.cmd; ++t) {
      p.writes.clear();
      p.b.Tick();
      bool wrote = false;
      for (const AYWrite& w : p.writes) wrote |= w.reg == 1;
      if (!wrote || p.period1() == start) continue;  // reinit writes the start period
      ++checked;
      ASSERT_TRUE(e.ok(p.b.Reg[0][0], p.b.Reg[0][1]))
          << "effect " << int(e.cmd) << " wrote " << std::hex << p.period1() << ", form " << e.form;
    }
    EXPECT_GT(checked, 100) << "effect " << int(e.cmd);
  }
}

TEST(SoundEffects, UntilStoppedEffectsEndOnStop) {
  for (std::uint8_t c : {6, 12, 13, 14, 15, 16}) {
    Probe p;
    p.send(c);
    for (int i = 0; i < 500; ++i) p.b.Tick();
    p.send(static_cast<std::uint8_t>(0x80 | c));
    EXPECT_EQ(p.cmd(1), 0);
    EXPECT_EQ(p.vol1(), 0);
  }
}

// Effect 1 plays ROM periods from 0x042F-0x0431 and, when the step count
// minus one is 4 mod 8, from 0x052E; every eighth step lowers the volume.
TEST(SoundEffects, Effect1ReadsItsPeriodsFromRomIncluding052E) {
  SoundRom rom;
  rom.set(0x042F, {0x11, 0x22, 0x33}).set(0x052E, {0x44});
  Probe p(rom);
  p.send(1);
  p.writes.clear();
  for (int i = 0; i < 32; ++i) p.b.Tick();
  // Fine, coarse pairs for tones; single writes for volume.
  const std::vector<AYWrite> want = {
      {0, 0, 0x22}, {0, 1, 0}, {0, 0, 0x11}, {0, 1, 0}, {0, 0, 0x44}, {0, 1, 0},
      {0, 0, 0x33}, {0, 1, 0}, {0, 0, 0x22}, {0, 1, 0}, {0, 0, 0x11}, {0, 1, 0},
      {0, 8, 8},    {0, 0, 0x33}, {0, 1, 0}};
  EXPECT_EQ(p.writes, want);
}

// The last period effect 3 writes is 0x0BC0; it ends instead of writing
// 0x0C00.
TEST(SoundEffects, Effect3EndsBefore0C00) {
  Probe p;
  p.send(3);
  std::uint16_t last = 0;
  int t = 0;
  while (p.cmd(1) == 3 && t < 1000) {
    p.b.Tick();
    ++t;
    if (p.cmd(1) == 3) last = p.period1();
  }
  EXPECT_EQ(last, 0x0BC0);
  EXPECT_EQ(p.period1(), 0x0BC0);
}

// Effect 4's counter starts at 0, so its first step sees k = 15 and writes
// 0x0060 + 16; then 0x80, 0x90, 0xA0 and down by 48.
TEST(SoundEffects, Effect4FirstWriteIs0070) {
  Probe p;
  p.send(4);
  std::vector<std::uint16_t> periods;
  for (int i = 0; i < 5; ++i) {
    p.b.Tick();
    periods.push_back(p.period1());
  }
  EXPECT_EQ(periods, (std::vector<std::uint16_t>{0x0070, 0x0080, 0x0090, 0x00A0, 0x0070}));
}

// Period and amplitude registers of slot 1 at chosen ticks after the
// start (tick 1 runs the first step): the turning points of each step
// rule, where a wrong constant, a cell read after instead of before its
// write, or a test of the old instead of the new counter value shows.
TEST(SoundEffects, StepCheckpoints) {
  struct Check {
    std::uint8_t cmd;
    int tick;
    std::uint16_t period;
    std::uint8_t volume;
    const char* why;
  };
  const Check checks[] = {
      {2, 18, 0x01B4, 10, "4 + 18 * 24"},
      {2, 19, 0x0004, 10, "count 0x6E restarts the sweep"},
      {2, 20, 0x001C, 10, "then + 24 again"},
      {3, 7, 0x00C0, 9, "every 8th tick only"},
      {3, 8, 0x0100, 9, "first step + 0x40"},
      {5, 15, 0x002F, 12, "0x20 + 15"},
      {5, 16, 0x0020, 11, "(count - 1) AND 15 = 0: next sweep, volume down"},
      {6, 1, 0x0060, 5, "((0x17 + 0x29) XOR 0x50) AND 0x3F + 0x50"},
      {6, 16, 0x0050, 6, "volume up when (count - 1) AND 15 = 0"},
      {7, 21, 0x0150, 7, "21 * 16"},
      {7, 22, 0x0000, 7, "count 0x17 resets the period"},
      {7, 23, 0x0010, 7, "then + 16"},
      {7, 44, 0x0000, 6, "end of the 44-tick cycle: next volume, period 0"},
      {8, 88, 0x0FCC, 12, "0x80 + 1 + 2 + ... + 88"},
      {8, 89, 0x0080, 8, "count 0x58: next round 4 lower"},
      {8, 90, 0x0081, 8, "the increment starts at 1 again"},
      {9, 1, 0x00C0, 13, "odd counter: no step"},
      {9, 2, 0x3333, 13, "0x93 + 0x53 = 0xE6, 0xD5 XOR 0xE6 = 0x33, high = low"},
      {9, 4, 0x0A0A, 13, "0xE6 + 0x53 = 0x39, 0x33 XOR 0x39 = 0x0A"},
      {9, 32, 0x00C0, 13, "count 0xD1 reinitialises before the volume test"},
      {9, 64, 0x8585, 12, "first volume step at count 0xC1"},
      {10, 2, 0x0060, 12, "0x20 + 0x40 on the first (even) step"},
      {10, 32, 0x0020, 11, "(count - 1) AND 15 = 0: restart10"},
      {11, 4, 0x003F, 12, "+ 0x20 when (count - 1) AND 3 = 0"},
      {11, 28, 0x00FF, 12, "0x1F + 7 * 0x20"},
      {11, 32, 0x001F, 12, "the period byte wraps"},
      {11, 88, 0x001F, 12, "count 0x61 restarts the sweep"},
      {11, 92, 0x003F, 12, "and it climbs again"},
      {12, 1, 0x009F, 15, "odd counter: tone only, 0x37 XOR 0x28 OR 0x80"},
      {12, 2, 0x00FB, 0xE4, "even: (0x09 XOR 0xFD) AND 0xEF as volume, then the tone"},
      {13, 1, 0x068E, 15, "((0x27 AND 7) + 8); 0x30 XOR (5 - 71)"},
      {14, 1, 0x03FB, 15, "odd counter: tone only, e = 0x53 - 88 = -5"},
      {14, 2, 0x051D, 14, "counter 0xFE has bit 4: volume down; e = 29"},
      {15, 1, 0x01D7, 12, "(0x97 AND 0x7F) - 64 = -41"},
      {16, 15, 0x00FE, 10, "0xE0 + 15 * 2"},
      {16, 16, 0x00C0, 10, "(count - 1) AND 15 = 0: start 32 higher, speed 4"},
      {16, 17, 0x00C4, 10, "+ 4"},
      {16, 48, 0x00E0, 10, "restart16 at the end of the cycle"},
      {17, 1, 0x0000, 15, "odd counter: no step"},
      {17, 2, 0x8181, 15, "0x45 - 45 = 0x18, 0x99 XOR 0x18 = 0x81 in both bytes"},
      {17, 64, 0xF9F9, 14, "counter 0xC0: volume down"},
      {18, 1, 0x013A, 15, "0xFF XOR 0xC5 XOR 0 = 0x3A below 0x80: high byte 1"},
      {18, 2, 0x014E, 15, "0xFE XOR 0x8A XOR 0x3A (the old period byte)"},
      {18, 32, 0x0160, 14, "counter 0xE0: volume down"},
      {19, 1, 0x0163, 15, "0x3D XOR (0x95 - 55)"},
      {19, 33, 0x0072, 15, "count 16: the closing sweep starts, + 2"},
      {19, 34, 0x0076, 15, "+ 4"},
      {19, 47, 0x0160, 15, "0x70 + 2 * (1 + ... + 15)"},
      {19, 48, 0x0160, 14, "cycle end: volume down, the new base not written"},
      {20, 1, 0x0155, 15, "0x3D XOR (0x95 - 45)"},
      {20, 33, 0x0068, 15, "0x38 + 0x30"},
      {20, 47, 0x0308, 15, "0x38 + 15 * 0x30"},
      {20, 48, 0x0308, 14, "cycle end"},
      {21, 4, 0x3333, 13, "every 4th tick, effect 9's figure"},
      {21, 64, 0x8585, 12, "volume step at count 0xC1"},
      {21, 224, 0x00C0, 13, "count 0x99: second burst"},
      {21, 320, 0x00C0, 13, "count 0x81: third burst"},
      {22, 31, 0x00EA, 9, "0x30 + 31 * 6"},
      {22, 32, 0x0030, 9, "limit 0xF0 reached: next sweep"},
      {22, 63, 0x0030, 9, "the second sweep stops 6 lower"},
      {23, 1, 0x0036, 15, "2 * 0x1B"},
      {23, 27, 0x0002, 15, "2 * 1"},
      {23, 28, 0x0036, 15, "step23b: the next sweep starts one shorter"},
      {23, 29, 0x0034, 15, "2 * 0x1A"},
      {24, 1, 0x0060, 10, "odd counter: the octave above, 0xC0 SHR 1"},
      {24, 2, 0x00BF, 10, "even: 0xC0 - 1"},
      {24, 3, 0x005F, 10, "0xBF SHR 1"},
      {24, 127, 0x0040, 10, "0x81 SHR 1"},
      {24, 128, 0x00C0, 10, "0x80 reached: restart at 0xC0"},
      {25, 3, 0x00C0, 15, "counter not a multiple of 4: nothing"},
      {25, 4, 0x00C0, 13, "(3 + 5) XOR 5 = 13, below the ceiling 16"},
      {25, 8, 0x00C0, 0, "(8 + 5) XOR 13 = 0"},
      {25, 64, 0x00C0, 5, "ceiling 15 from here"},
  };
  for (const Check& c : checks) {
    Probe p;
    p.send(c.cmd);
    for (int t = 1; t <= c.tick; ++t) p.b.Tick();
    EXPECT_EQ(p.period1(), c.period) << "effect " << int(c.cmd) << " tick " << c.tick << ": " << c.why;
    EXPECT_EQ(p.vol1(), c.volume) << "effect " << int(c.cmd) << " tick " << c.tick << ": " << c.why;
  }
}

// Two effects sound on two channels at once and keep to their own
// registers.
TEST(SoundEffects, EffectsOnOtherSlotsUseTheirChannels) {
  Probe p;
  p.setSlot(1, 28, 1);  // busy slots: music channel programs with no records
  p.setSlot(2, 29, 1);
  p.setSlot(3, 30, 1);
  p.setSlot(4, 31, 1);
  p.send(22);  // slot 5: chip 1, channel B
  EXPECT_EQ(p.cmd(5), 22);
  EXPECT_EQ(p.b.Reg[1][9], 9);
  EXPECT_EQ(p.b.Reg[1][2], 0x30);
  EXPECT_EQ(p.b.Reg[1][3], 0);
  p.b.Tick();
  EXPECT_EQ(p.b.Reg[1][2], 0x36);
}

}  // namespace
}  // namespace vantor::sound::test
