// Effect programs 1-25: start states, lifetimes, own cells, and the
// edge rules of effects 1, 3 and 4.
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
