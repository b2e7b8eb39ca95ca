// Address decode, 16-bit access, BCD addition and the public accessors.
#include <gtest/gtest.h>

#include <cstring>

#include "game/game.h"
#include "support/romfixture.h"

namespace vantor::game {
namespace {

// Drives the machine's address decode through rb and wb and checks the result against the plain
// arrays, port fields and latches of Game, so a wrong mapping shows on one side or the other. Word
// access, the index registers, decimal addition and the public accessors are then tested on top of
// that decode. Each test builds its own Game and shares nothing with the next. Tests that need
// known ROM bytes get their machine from RomFixture, the others start from a default Game.
TEST(MemoryMap, UnmappedSpaceReadsFFAndIgnoresWrites) {
  testing::RomFixture fx;
  fx.set(0x0000, {0x12});
  Game g = fx.machine();
  EXPECT_EQ(g.rb(0x0000), 0x12);
  EXPECT_EQ(g.rb(0x6000), 0xFF);
  EXPECT_EQ(g.rb(0x9FFF), 0xFF);
  const Game before = g;
  g.wb(0x0000, 0x99);  // ROM
  g.wb(0x6000, 0x99);
  g.wb(0x9FFF, 0x99);
  EXPECT_EQ(g.rb(0x0000), 0x12);
  EXPECT_EQ(0, std::memcmp(&before.ram, &g.ram, sizeof g.ram));
  EXPECT_EQ(0, std::memcmp(&before.vram, &g.vram, sizeof g.vram));
}

// Both ends of each region are written, each with its own value, so a region that is swapped,
// shifted or one byte short fails: 0x400 bytes of colour, 0x400 of video, 0x800 of work RAM.
TEST(MemoryMap, RamRegionsAreWhereTheBoardPutsThem) {
  Game g;
  g.wb(0xA000, 1);
  g.wb(0xA3FF, 2);
  g.wb(0xA400, 3);
  g.wb(0xA7FF, 4);
  g.wb(0xA800, 5);
  g.wb(0xAFFF, 6);
  EXPECT_EQ(g.cram[0], 1);
  EXPECT_EQ(g.cram[0x3FF], 2);
  EXPECT_EQ(g.vram[0], 3);
  EXPECT_EQ(g.vram[0x3FF], 4);
  EXPECT_EQ(g.ram[0], 5);
  EXPECT_EQ(g.ram[0x7FF], 6);
}

// Bit 10 is 0x0400. It is clear in 0xB823, 0xB123 and 0xB323, which reach spr, and set in 0xBF23
// and 0xB723, which reach spr2. The low byte 0x23 is the index in either bank.
TEST(MemoryMap, SpriteBanksAreSelectedByBit10AndMirrored) {
  Game g;
  g.spr2[0x23] = 0x77;
  g.wb(0xB823, 5);
  EXPECT_EQ(g.spr[0x23], 5);
  EXPECT_EQ(g.rb(0xBF23), 0x77);  // bank 2, not the byte just written
  EXPECT_EQ(g.rb(0xB123), 5);
  EXPECT_EQ(g.rb(0xB323), 5);
  EXPECT_EQ(g.rb(0xB723), 0x77);
}

TEST(MemoryMap, InputPortsAndMirrors) {
  Game g;
  g.In0 = 0x01;
  g.In1 = 0x02;
  g.In2 = 0x03;
  g.Dsw0 = 0x04;
  g.Dsw1 = 0x05;
  struct Case {
    std::uint16_t addr;
    std::uint8_t want;
  };
  // 0xD360 and 0xF360 differ from 0xC360 only in bits 12 and 13, which the decode ignores. 0xFF60
  // also has bits 10 and 11 set and so reads as unmapped. 0xC370 shows that the low four bits do
  // not matter either.
  const Case cases[] = {
      {0xC000, 0x00}, {0xC200, 0x05}, {0xC300, 0x01}, {0xC320, 0x02}, {0xC340, 0x03},
      {0xC360, 0x04}, {0xD360, 0x04}, {0xC370, 0x04}, {0xC380, 0xFF}, {0xC100, 0xFF},
      {0xF360, 0x04}, {0xFF60, 0xFF}, {0xC2FF, 0x05},
  };
  for (const Case& c : cases) EXPECT_EQ(g.rb(c.addr), c.want) << std::hex << c.addr;
}

TEST(MemoryMap, OutputLatches) {
  Game g;
  g.wb(0xC000, 0x42);
  EXPECT_EQ(g.SoundLatch, 0x42);
  g.wb(0xC302, 1);
  EXPECT_TRUE(g.FlipScreen);
  g.wb(0xC302, 0xFE);  // only bit 0 counts
  EXPECT_FALSE(g.FlipScreen);
  g.wb(0xC300, 1);
  EXPECT_TRUE(g.NMIEnabled);
  // Rising edges on the sound interrupt line.
  g.wb(0xC304, 1);
  // The line is already high here, so this write is no edge. SoundIRQ counts edges, not writes,
  // and has to go through 0 before it can rise again.
  g.wb(0xC304, 1);
  EXPECT_EQ(g.SoundIRQ, 1u);
  g.wb(0xC304, 0);
  g.wb(0xC304, 1);
  EXPECT_EQ(g.SoundIRQ, 2u);
  // Coin counter outputs and bank 0x200 are ignored.
  const Game before = g;
  g.wb(0xC30A, 1);
  g.wb(0xC30C, 1);
  g.wb(0xC200, 1);
  EXPECT_EQ(0, std::memcmp(&before, &g, sizeof g));
}

TEST(MemoryMap, WordAccessIsLittleEndianAndWraps) {
  testing::RomFixture fx;
  fx.set(0x0000, {0xCD});
  Game g = fx.machine();
  g.wb(0xA900, 0x34);
  g.wb(0xA901, 0x12);
  EXPECT_EQ(g.rw(0xA900), 0x1234);
  g.ww(0xA902, 0xBEEF);
  EXPECT_EQ(g.rb(0xA902), 0xEF);
  EXPECT_EQ(g.rb(0xA903), 0xBE);
  // The high byte of a read at 0xFFFF comes from address 0x0000 (ROM).
  EXPECT_EQ(g.rw(0xFFFF) >> 8, 0xCD);
}

TEST(MemoryMap, IndexRegistersWrap) {
  Game g;
  g.ix = 0xFFFF;
  g.wb(0x0001, 0);  // ROM: ignored; reads go through rb
  g.iy = 0xA800;
  g.setY(3, 9);
  EXPECT_EQ(g.ram[3], 9);
  EXPECT_EQ(g.Y(3), 9);
  // The offset is added before the address is decoded: 0xA7FF + 1 = 0xA800 leaves video RAM and
  // lands on the first byte of work RAM.
  g.ix = 0xA7FF;
  g.setX(1, 7);
  EXPECT_EQ(g.ram[0], 7);
}

TEST(Bcd, DecimalAdjustedAdd) {
  struct Case {
    std::uint8_t a, b, c, v, carry;
  };
  // Columns are both addends, carry in, sum and carry out. 0x45 + 0x38 has 5 + 8 = 13 in the low
  // digit, so 3 stays and 1 moves up: 0x83. 0x99 + 0x99 + 1 is 199, kept as 0x99 with carry 1.
  const Case cases[] = {
      {0x99, 0x01, 0, 0x00, 1}, {0x45, 0x38, 0, 0x83, 0}, {0x99, 0x99, 1, 0x99, 1},
      {0x09, 0x01, 0, 0x10, 0}, {0x00, 0x00, 1, 0x01, 0}, {0x50, 0x50, 0, 0x00, 1},
      {0x19, 0x28, 0, 0x47, 0}, {0x98, 0x02, 0, 0x00, 1},
  };
  for (const Case& c : cases) {
    const Bcd r = Game::bcdAdd8(c.a, c.b, c.c);
    EXPECT_EQ(r.v, c.v) << std::hex << int(c.a) << "+" << int(c.b);
    EXPECT_EQ(r.carry, c.carry) << std::hex << int(c.a) << "+" << int(c.b);
  }
}

TEST(Accessors, ScoresLivesAndState) {
  Game g;
  g.wb(0xA98B, 0x56);
  g.wb(0xA98C, 0x34);
  g.wb(0xA98D, 0x12);
  EXPECT_EQ(g.HiScore(), 123456);
  g.wb(0xAD33, 0x10);
  g.wb(0xAD36, 0x20);
  EXPECT_EQ(g.Score(0), 10);
  EXPECT_EQ(g.Score(1), 20);
  EXPECT_EQ(g.Score(7), 10);
  // Three records with different counts tell which one Lives reads. The player whose turn it is
  // comes from 0xAD00, a waiting player 1 from 0xAD10 and a waiting player 2 from 0xAD20. Changing
  // 0xAD32 therefore turns 4 and 3 into 2 and 4 without any record being moved.
  g.wb(0xAD00, 4);
  g.wb(0xAD10, 2);
  g.wb(0xAD20, 3);
  EXPECT_EQ(g.Lives(0), 0);  // no game
  g.wb(0xAD30, 0xFF);
  EXPECT_TRUE(g.ActiveGame());
  EXPECT_EQ(g.Lives(0), 4);  // player 1's turn: the current record
  EXPECT_EQ(g.Lives(1), 3);
  g.wb(0xAD32, 1);
  EXPECT_EQ(g.CurrentPlayer(), 1);
  EXPECT_EQ(g.Lives(0), 2);
  EXPECT_EQ(g.Lives(1), 4);
  g.wb(0xAD04, 3);
  EXPECT_EQ(g.Stage(), 3);
}

TEST(Accessors, EnemyArtReadsTheRomAndWraps) {
  testing::RomFixture fx;
  fx.set(rom::Codes01.at, {0xF8}).set(rom::Attrs01.at, {0xE0}).set(rom::Frames2.at, {0x33, 0x44}).set(rom::Codes3.at, {0x55});
  fx.set(rom::Attrs3.at, {0x66});
  Game g = fx.machine();
  std::array<std::uint8_t, 5> codes{}, attrs{};
  g.EnemyArt(codes, attrs);
  // Entries 0, 2 and 3 are bytes placed in the ROM above; entries 1 and 4 match none of them.
  // 0x08, for one, is what 0xF8 + 0x10 leaves in eight bits.
  EXPECT_EQ(codes, (std::array<std::uint8_t, 5>{0xF8, 0x08, 0x33, 0x55, 0xD8}));
  EXPECT_EQ(attrs, (std::array<std::uint8_t, 5>{0xE0, 0x15, 0x44, 0x66, 0x61}));
}

TEST(Accessors, PeekAndLoadState) {
  Game g;
  std::vector<std::uint8_t> work(10, 0xAB), video(2000, 0x11);
  g.LoadState(work, video, {}, {}, {});
  EXPECT_EQ(g.ram[9], 0xAB);
  EXPECT_EQ(g.ram[10], 0);
  EXPECT_EQ(g.vram[1023], 0x11);  // longer buffers fill only the region
  std::array<std::uint8_t, 3> out{};
  // The length of the output sets how much is read. From 0xA807 it covers ram[7] to ram[9], all
  // loaded; one byte further on it includes ram[10], which the ten-byte buffer did not reach.
  g.Peek(0xA807, out);
  EXPECT_EQ(out, (std::array<std::uint8_t, 3>{0xAB, 0xAB, 0xAB}));
  g.Peek(0xA808, out);
  EXPECT_EQ(out, (std::array<std::uint8_t, 3>{0xAB, 0xAB, 0x00}));
  EXPECT_EQ(g.Work().size(), 2048u);
  EXPECT_EQ(g.Video().data(), g.vram.data());
}

}  // namespace
}  // namespace vantor::game
