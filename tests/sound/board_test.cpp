// Sound board: power-on state, register helpers, command intake and the
// slot loop.
#include <gtest/gtest.h>

#include <vector>

#include "soundrom.h"

namespace vantor::sound::test {
namespace {

TEST(SoundBoard, ResetSilencesSixChannelsThenEnablesTones) {
  Board b;
  std::vector<AYWrite> writes;
  std::vector<std::uint16_t> filters;
  b.OnAY = [&](int c, std::uint8_t r, std::uint8_t v) { writes.push_back({c, r, v}); };
  b.OnFilter = [&](std::uint16_t w) { filters.push_back(w); };
  b.ram.fill(0x55);
  b.Reg[0].fill(0x55);
  b.reset();
  const std::vector<AYWrite> want = {{1, 10, 0}, {1, 9, 0}, {1, 8, 0}, {0, 10, 0},
                                     {0, 9, 0},  {0, 8, 0}, {0, 7, 0x38}, {1, 7, 0x38}};
  EXPECT_EQ(writes, want);
  EXPECT_EQ(filters, std::vector<std::uint16_t>{0x8000});
  EXPECT_EQ(b.rw(0x300C), 0x8000);
  EXPECT_EQ(b.Filter, 0);
  EXPECT_EQ(b.Reg[0][0], 0);
  EXPECT_EQ(b.RAM()[0x0A0], 0);
}

// Each slot's channel: the registers tone and vol write and the position
// of its filter field.
TEST(SoundBoard, SlotsMapOntoBothChipsChannels) {
  struct Case {
    std::uint8_t slot;
    int chip;
    std::uint8_t fine, coarse, amp;
    unsigned shift;
  };
  const Case cases[] = {{1, 0, 0, 1, 8, 6},  {2, 0, 2, 3, 9, 8},  {3, 0, 4, 5, 10, 10},
                        {4, 1, 0, 1, 8, 0},  {5, 1, 2, 3, 9, 2},  {6, 1, 4, 5, 10, 4}};
  for (const Case& c : cases) {
    Probe p;
    p.writes.clear();
    p.b.m(0x300E) = c.slot;
    p.b.tone(0x0ABC);
    p.b.vol(7);
    p.b.mix(2);
    const std::vector<AYWrite> want = {{c.chip, c.fine, 0xBC}, {c.chip, c.coarse, 0x0A},
                                       {c.chip, c.amp, 7}};
    EXPECT_EQ(p.writes, want) << "slot " << int(c.slot);
    EXPECT_EQ(p.b.Filter, 1u << c.shift) << "slot " << int(c.slot);
  }
}

// Filter codes are stored with their two bits swapped; the other channels'
// fields and bit 15 of the word stay.
TEST(SoundBoard, MixSwapsTheFilterCodeBits) {
  const std::pair<std::uint8_t, unsigned> cases[] = {{0, 0}, {1, 2}, {2, 1}, {3, 3}};
  for (auto [code, field] : cases) {
    Probe p;
    std::uint16_t seen = 0;
    p.b.OnFilter = [&](std::uint16_t w) { seen = w; };
    p.b.filterWrite(0x8FFF);
    p.b.m(0x300E) = 2;  // field at bits 8-9
    p.b.mix(code);
    const std::uint16_t want = static_cast<std::uint16_t>(0x8CFF | field << 8);
    EXPECT_EQ(seen, want) << "code " << int(code);
    EXPECT_EQ(p.b.rw(0x300C), want);
    EXPECT_EQ(p.b.Filter, want & 0x0FFF);
  }
}

TEST(SoundBoard, DuplicateStartInOneTickTakesOneSlot) {
  Probe p;
  p.b.Command(5);
  p.b.Command(5);
  p.b.Tick();
  EXPECT_EQ(p.cmd(1), 5);
  EXPECT_EQ(p.cmd(2), 0);
  EXPECT_EQ(p.state(1), 1);
}

TEST(SoundBoard, StartOfARunningEffectRestartsItInPlace) {
  Probe p;
  p.send(7);  // unrelated effect in slot 1
  p.send(2);  // slot 2
  for (int i = 0; i < 30; ++i) p.b.Tick();
  EXPECT_NE(p.b.m(0x3044), 0x80);
  p.send(2);
  EXPECT_EQ(p.cmd(2), 2);
  EXPECT_EQ(p.cmd(3), 0);
  EXPECT_EQ(p.b.m(0x3044), 0x80);  // started again from its beginning
}

// The seventh command with all slots busy replaces the first slot holding
// the lowest command, and only when it is higher than that; a command
// already present restarts in its slot.
TEST(SoundBoard, FullSlotTableGivesWayToHigherCommands) {
  struct Case {
    std::uint8_t b;
    int slot;  // slot that takes it, 0 = dropped
  };
  const Case cases[] = {{5, 2}, {4, 2}, {3, 0}, {26, 2}, {30, 2}, {12, 5}};
  for (const Case& c : cases) {
    Probe p;
    const std::uint8_t busy[] = {7, 4, 9, 4, 12, 20};
    for (int i = 1; i <= 6; ++i) p.setSlot(i, busy[i - 1], 1);
    p.b.takeCommand(c.b);
    for (int i = 1; i <= 6; ++i) {
      const bool taken = i == c.slot;
      EXPECT_EQ(p.cmd(i), taken ? c.b : busy[i - 1]) << "command " << int(c.b) << " slot " << i;
      EXPECT_EQ(p.state(i), taken ? 0 : 1) << "command " << int(c.b) << " slot " << i;
    }
  }
}

TEST(SoundBoard, StopRequests) {
  Probe p;
  p.setSlot(1, 3, 1);
  p.setSlot(2, 9, 1);
  p.setSlot(3, 28, 1);
  p.b.takeCommand(0x85);  // absent: nothing changes
  EXPECT_EQ(p.cmd(1), 3);
  EXPECT_EQ(p.cmd(2), 9);
  EXPECT_EQ(p.cmd(3), 28);
  EXPECT_EQ(p.state(4), 0);
  p.b.takeCommand(0x89);
  EXPECT_EQ(p.cmd(2), 0);
  EXPECT_EQ(p.state(2), 0);
  p.b.takeCommand(0x80 + 28);  // music channels stop the same way
  EXPECT_EQ(p.cmd(3), 0);
  // 128 frees the first free slot again; bytes above 32 are ignored.
  p.setSlot(2, 0, 1);
  p.b.takeCommand(0x80);
  EXPECT_EQ(p.state(2), 0);
  p.b.takeCommand(33);
  p.b.takeCommand(0xA1);
  EXPECT_EQ(p.cmd(2), 0);
  EXPECT_EQ(p.cmd(1), 3);
}

TEST(SoundBoard, ClearThenStartInOneTick) {
  Probe p;
  p.send(2);
  p.send(5);
  p.send(8);
  p.b.Command(0);
  p.b.Command(9);
  p.writes.clear();
  p.b.Tick();
  EXPECT_EQ(p.cmd(1), 9);
  EXPECT_EQ(p.state(1), 1);
  for (int i = 2; i <= 6; ++i) {
    EXPECT_EQ(p.cmd(i), 0);
    EXPECT_EQ(p.state(i), 1);
  }
  EXPECT_EQ(p.vol1(), 13);     // effect 9 started on slot 1
  EXPECT_EQ(p.b.Reg[0][9], 0);  // slots 2 and 3 silenced
  EXPECT_EQ(p.b.Reg[0][10], 0);
}

// When an effect ends its slot frees itself; the channel keeps its volume
// until the next tick runs start(0).
TEST(SoundBoard, ChannelSilencedOneTickAfterAnEffectEnds) {
  Probe p;
  p.send(2);  // 128 ticks
  for (int t = 1; t < 128; ++t) p.b.Tick();
  EXPECT_EQ(p.cmd(1), 2);
  p.b.Tick();
  EXPECT_EQ(p.cmd(1), 0);
  EXPECT_EQ(p.state(1), 0);
  EXPECT_EQ(p.vol1(), 10);
  const std::uint16_t period = p.period1();
  p.b.Tick();
  EXPECT_EQ(p.vol1(), 0);
  EXPECT_EQ(p.state(1), 1);
  EXPECT_EQ(p.period1(), period);  // period and filter stay
  p.writes.clear();
  p.b.Tick();
  EXPECT_TRUE(p.writes.empty());  // idle from now on
}

TEST(SoundBoard, StopSilencesOnTheNextTick) {
  Probe p;
  p.send(25);
  p.b.Command(0x80 + 25);
  p.b.Tick();
  EXPECT_EQ(p.cmd(1), 0);
  EXPECT_EQ(p.vol1(), 0);
}

}  // namespace
}  // namespace vantor::sound::test
