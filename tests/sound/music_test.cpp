// Music sequencer: tune start, event kinds, lengths, tempo, slide, jumps,
// and sequences that run off the ROM or loop without a note.
#include <gtest/gtest.h>

#include <vector>

#include "soundrom.h"

namespace vantor::sound::test {
namespace {

constexpr std::uint16_t kRec = 0x300F;      // channel record 0
constexpr std::uint16_t kNotes = 0x0800;    // note table 0: note n -> 0x100 + n
constexpr std::uint16_t kNotes1 = 0x0900;   // note table 1: note n -> 0x200 + n

std::uint8_t note(std::uint8_t n, std::uint8_t h) { return static_cast<std::uint8_t>(h << 5 | n); }

// A sound ROM with two note tables, tempos, initial records, two tunes
// and a slot table that puts channels 0 and 1 in slots 1 and 2.
SoundRom musicRom() {
  SoundRom r;
  for (std::uint8_t n = 1; n <= 30; ++n) {
    r.word(static_cast<std::uint16_t>(kNotes + 2 * (n - 1)), static_cast<std::uint16_t>(0x100 + n));
    r.word(static_cast<std::uint16_t>(kNotes1 + 2 * (n - 1)), static_cast<std::uint16_t>(0x200 + n));
  }
  r.word(0x02CE, kNotes).word(0x02D0, kNotes1);
  r.set(0x0366, {0, 3, 1});
  for (int c = 0; c < 5; ++c) {
    // duration 1, tempo counter 1, pointer (set per tune), note table 0,
    // start volume 12, volume 0, tempo 1, no slide
    r.set(static_cast<std::uint16_t>(0x03B5 + 10 * c), {1, 1, 0, 0, 0x00, 0x08, 12, 0, 1, 0});
    r.word(static_cast<std::uint16_t>(0x0B6E + 2 * c), static_cast<std::uint16_t>(0x0100 + 0x20 * c));
    r.word(static_cast<std::uint16_t>(0x0B78 + 2 * c), static_cast<std::uint16_t>(0x0600 + 0x20 * c));
  }
  r.set(0x0B2F, {28, 0, 29, 1, 0, 1, 0, 1, 0, 1, 0, 1});
  // tune 0: channel 0 plays note 1 then note 2; channel 1 note 3 and ends.
  r.set(0x0100, {note(1, 2), note(2, 2), 0x9F, 0});
  r.set(0x0120, {note(3, 1), 0xFF, 0});
  // tune 1: channel 0 note 4.
  r.set(0x0600, {note(4, 3), 0x9F, 0});
  return r;
}

// Record 0 set by hand: next musicStep reads the event at `ptr`.
void record(Board& b, std::uint16_t ptr, std::uint8_t tempo = 1, std::uint8_t startVol = 12,
            std::uint8_t slide = 0, std::uint16_t notes = kNotes) {
  b.m(kRec) = 1;
  b.m(kRec + 1) = 1;
  b.ww(kRec + 2, ptr);
  b.ww(kRec + 4, notes);
  b.m(kRec + 6) = startVol;
  b.m(kRec + 7) = 0;
  b.m(kRec + 8) = tempo;
  b.m(kRec + 9) = slide;
  b.m(0x300E) = 1;
}

// Ticks until the next tone write on slot 1's channel.
int ticksToNextTone(Probe& p, int limit) {
  for (int t = 1; t <= limit; ++t) {
    p.writes.clear();
    p.b.musicStep(0);
    for (const AYWrite& w : p.writes) {
      if (w.chip == 0 && w.reg == 0) return t;
    }
  }
  return limit + 1;
}

TEST(SoundMusic, LengthCodes) {
  const std::uint8_t lengths[8] = {128, 1, 2, 4, 8, 16, 32, 64};
  for (std::uint8_t h = 0; h < 8; ++h) {
    for (std::uint8_t kind : {0, 5}) {  // rest and note
      SoundRom rom = musicRom();
      rom.set(0x0400, {note(kind, h)});
      Probe p(rom);
      record(p.b, 0x0400);
      EXPECT_EQ(p.b.musicStep(0), 0);
      EXPECT_EQ(p.b.m(kRec), lengths[h]) << "code " << int(h) << " kind " << int(kind);
      EXPECT_EQ(p.b.rw(kRec + 2), 0x0401);
    }
  }
}

TEST(SoundMusic, NoteSetsPeriodAndVolumeRestKeepsThem) {
  SoundRom rom = musicRom();
  rom.set(0x0400, {note(7, 1), note(0, 1)});
  Probe p(rom);
  record(p.b, 0x0400, 1, 11);
  p.b.musicStep(0);
  EXPECT_EQ(p.period1(), 0x107);
  EXPECT_EQ(p.vol1(), 11);
  EXPECT_EQ(p.b.m(kRec + 7), 11);
  p.writes.clear();
  p.b.musicStep(0);  // the rest
  EXPECT_TRUE(p.writes.empty());
  EXPECT_EQ(p.b.rw(kRec + 2), 0x0402);
}

// A note lasts length x tempo ticks; tempo 0 acts as 256.
TEST(SoundMusic, NoteLastsLengthTimesTempo) {
  struct Case {
    std::uint8_t tempoIndex;  // tempo byte at 0x0366 + index
    std::uint8_t code;
    int ticks;
  };
  const Case cases[] = {{1, 2, 6}, {2, 1, 1}, {1, 0, 384}, {0, 1, 256}, {0, 2, 512}};
  for (const Case& c : cases) {
    SoundRom rom = musicRom();
    rom.set(0x0400, {0x3F, c.tempoIndex, note(1, c.code), note(2, 1)});
    Probe p(rom);
    record(p.b, 0x0400);
    p.b.musicStep(0);  // tempo, then the first note
    EXPECT_EQ(p.period1(), 0x101);
    EXPECT_EQ(ticksToNextTone(p, 1000), c.ticks) << "tempo " << int(c.tempoIndex);
    EXPECT_EQ(p.period1(), 0x102);
  }
}

TEST(SoundMusic, JumpThenNoteInTheSameTick) {
  SoundRom rom = musicRom();
  rom.set(0x0400, {0xDF, 0x34, 0x05}).set(0x0534, {note(3, 1)});
  Probe p(rom);
  record(p.b, 0x0400);
  EXPECT_EQ(p.b.musicStep(0), 0);
  EXPECT_EQ(p.period1(), 0x103);
  EXPECT_EQ(p.b.rw(kRec + 2), 0x0535);
}

TEST(SoundMusic, ControlEventsSetTableVolumeAndSlide) {
  SoundRom rom = musicRom();
  rom.set(0x0400, {0x1F, 1, 0x5F, 9, 0x7F, 0x02, note(5, 1)});
  Probe p(rom);
  record(p.b, 0x0400);
  p.b.musicStep(0);
  EXPECT_EQ(p.b.rw(kRec + 4), kNotes1);
  EXPECT_EQ(p.period1(), 0x205);
  EXPECT_EQ(p.vol1(), 9);
  EXPECT_EQ(p.b.m(kRec + 9), 2);
}

// The slide step is added on every second tempo period of a note, and
// the volume neither goes below 0 nor past 127.
TEST(SoundMusic, SlideStopsAtTheLimits) {
  struct Case {
    std::uint8_t start, slide;
    std::vector<std::uint8_t> vols;
  };
  const Case cases[] = {{3, 0xFF, {3, 2, 1, 0}}, {125, 1, {125, 126, 127}}, {10, 0xFD, {10, 7, 4, 1}}};
  for (const Case& c : cases) {
    SoundRom rom = musicRom();
    rom.set(0x0400, {note(1, 0)});  // 128 tempo periods
    Probe p(rom);
    record(p.b, 0x0400, 1, c.start, c.slide);
    std::vector<std::uint8_t> vols;
    p.b.OnAY = [&](int chip, std::uint8_t reg, std::uint8_t v) {
      if (chip == 0 && reg == 8) vols.push_back(v);
    };
    for (int t = 0; t < 40; ++t) EXPECT_EQ(p.b.musicStep(0), 0);
    EXPECT_EQ(vols, c.vols) << "slide " << int(c.slide);
    EXPECT_EQ(p.b.m(kRec + 7), c.vols.back());
  }
}

TEST(SoundMusic, EndEventEndsTheChannelAndItIsSilenced) {
  SoundRom rom = musicRom();
  Probe p(rom);
  p.send(26);
  EXPECT_EQ(p.state(1), 0);  // the tick ended at the tune start
  p.b.Tick();                // slot 1 starts 28, slot 2 plays note 3 at once
  EXPECT_EQ(p.b.Reg[0][2], 0x03);
  EXPECT_EQ(p.b.Reg[0][3], 0x01);
  EXPECT_EQ(p.b.Reg[0][9], 12);
  p.b.Tick();                // slot 1: note 1; slot 2: end event
  EXPECT_EQ(p.period1(), 0x101);
  EXPECT_EQ(p.cmd(2), 0);
  EXPECT_EQ(p.b.rw(kRec + 10 + 2), 0x0123);  // pointer moved by 2
  p.b.Tick();
  EXPECT_EQ(p.b.Reg[0][9], 0);
  EXPECT_EQ(p.cmd(1), 28);
}

TEST(SoundMusic, TuneStartLoadsRecordsAndSlotTable) {
  SoundRom rom = musicRom();
  Probe p(rom);
  p.send(5);
  p.send(26);  // slot 2
  for (int c = 0; c < 5; ++c) {
    const std::uint16_t r = static_cast<std::uint16_t>(kRec + 10 * c);
    EXPECT_EQ(p.b.rw(static_cast<std::uint16_t>(r + 2)), 0x0100 + 0x20 * c);
    EXPECT_EQ(p.b.m(static_cast<std::uint16_t>(r + 6)), 12);
  }
  EXPECT_EQ(p.cmd(1), 28);
  EXPECT_EQ(p.cmd(2), 29);
  EXPECT_EQ(p.cmd(3), 0);
  EXPECT_EQ(p.state(2), 1);
}

// The slot table decides which channels keep their filter field: a slot
// marked start-pending runs start(28 + c), which clears the field; a slot
// marked running goes straight to musicStep and keeps the field the effect
// before it set.
TEST(SoundMusic, SlotTableStateDecidesTheFilterField) {
  SoundRom rom = musicRom();  // slot 1: 28 pending, slot 2: 29 running
  Probe p(rom);
  p.send(4);  // filter code 1 on slot 1 (field value 2)
  p.send(8);  // and on slot 2
  ASSERT_EQ(p.b.Filter, 2u << 6 | 2u << 8);
  p.send(26);
  EXPECT_EQ(p.b.Filter, 2u << 6 | 2u << 8);  // the tick ended at the tune start
  p.b.Tick();
  EXPECT_EQ((p.b.Filter >> 6) & 3, 0u);
  EXPECT_EQ((p.b.Filter >> 8) & 3, 2u);
  EXPECT_EQ(p.b.Reg[0][2], 0x03);  // slot 2 played its first note at once
}

// Starting tune 1 while tune 0 plays replaces all slots and all records,
// effects included.
TEST(SoundMusic, TuneReplacement) {
  SoundRom rom = musicRom();
  Probe p(rom);
  p.send(26);
  for (int t = 0; t < 5; ++t) p.b.Tick();
  EXPECT_EQ(p.cmd(2), 0);  // channel 1 has ended
  p.send(7);               // an effect in the free slot
  EXPECT_EQ(p.cmd(2), 7);
  p.b.m(kRec + 10 * 4 + 6) = 99;
  p.send(27);
  EXPECT_EQ(p.cmd(2), 29);
  EXPECT_EQ(p.cmd(3), 0);
  for (int c = 0; c < 5; ++c) {
    const std::uint16_t r = static_cast<std::uint16_t>(kRec + 10 * c);
    EXPECT_EQ(p.b.rw(static_cast<std::uint16_t>(r + 2)), 0x0600 + 0x20 * c);
    EXPECT_EQ(p.b.m(static_cast<std::uint16_t>(r + 6)), 12);
  }
  p.b.Tick();
  p.b.Tick();
  EXPECT_EQ(p.period1(), 0x104);
}

// An event that needs a byte past 0x0FFF is not carried out: the channel
// ends and its record stays as it was.
TEST(SoundMusic, EventsPastTheRomEndTheChannel) {
  struct Case {
    const char* name;
    std::uint16_t ptr, notes;
    std::uint16_t at;
    std::vector<std::uint8_t> bytes;
    bool ends;
  };
  const Case cases[] = {
      {"pointer outside", 0x1000, kNotes, 0x0000, {}, true},
      {"pointer wrapped high", 0xF100, kNotes, 0x0000, {}, true},
      {"argument outside", 0x0FFF, kNotes, 0x0FFF, {0x5F}, true},
      {"end event without argument", 0x0FFF, kNotes, 0x0FFF, {0x9F}, true},
      {"jump high byte outside", 0x0FFE, kNotes, 0x0FFE, {0xDF, 0x00}, true},
      {"note period outside", 0x0400, 0x0FFE, 0x0400, {note(2, 1)}, true},
      {"note period half outside", 0x0400, 0x0FFF, 0x0400, {note(1, 1)}, true},
      {"note period last word", 0x0400, 0x0FFE, 0x0400, {note(1, 1)}, false},
      {"rest at the last byte", 0x0FFF, kNotes, 0x0FFF, {note(0, 1)}, false},
  };
  for (const Case& c : cases) {
    SoundRom rom = musicRom();
    for (std::size_t i = 0; i < c.bytes.size(); ++i) rom.bytes[c.at + i] = c.bytes[i];
    Probe p(rom);
    record(p.b, c.ptr, 1, 12, 0, c.notes);
    std::array<std::uint8_t, 8> before;
    for (int i = 0; i < 8; ++i) before[i] = p.b.m(static_cast<std::uint16_t>(kRec + 2 + i));
    p.writes.clear();
    EXPECT_EQ(p.b.musicStep(0), c.ends ? 0xFF : 0) << c.name;
    if (!c.ends) continue;
    EXPECT_TRUE(p.writes.empty()) << c.name;
    for (int i = 0; i < 8; ++i) {
      EXPECT_EQ(p.b.m(static_cast<std::uint16_t>(kRec + 2 + i)), before[i]) << c.name << " +" << i + 2;
    }
  }
}

// At most 256 control events are carried out in one step.
TEST(SoundMusic, ControlEventBound) {
  for (int controls : {255, 256, 257}) {
    SoundRom rom = musicRom();
    std::uint16_t a = 0x0C00;
    for (int i = 0; i < controls; ++i) {
      rom.set(a, {0x5F, static_cast<std::uint8_t>(i)});
      a = static_cast<std::uint16_t>(a + 2);
    }
    rom.set(a, {note(1, 1)});
    Probe p(rom);
    record(p.b, 0x0C00);
    const std::uint8_t r = p.b.musicStep(0);
    if (controls <= 256) {
      EXPECT_EQ(r, 0) << controls;
      EXPECT_EQ(p.period1(), 0x101) << controls;
      EXPECT_EQ(p.b.rw(kRec + 2), a + 1) << controls;
    } else {
      EXPECT_EQ(r, 0xFF);
      EXPECT_EQ(p.b.rw(kRec + 2), 0x0C00 + 2 * 256);  // the 257th is not taken
      EXPECT_EQ(p.b.m(kRec + 6), 255);
    }
  }
  // A jump to itself ends the channel instead of hanging.
  SoundRom rom = musicRom();
  rom.set(0x0C00, {0xDF, 0x00, 0x0C});
  Probe p(rom);
  record(p.b, 0x0C00);
  EXPECT_EQ(p.b.musicStep(0), 0xFF);
  EXPECT_EQ(p.b.rw(kRec + 2), 0x0C00);
}

}  // namespace
}  // namespace vantor::sound::test
