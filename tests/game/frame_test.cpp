// Boot's derived cells, the per-frame counters and timers, the state
// handlers and the stop on a routine the table does not hold.
#include <iterator>

#include <gtest/gtest.h>

#include "game/game.h"
#include "support/romfixture.h"

namespace vantor::game {
namespace {

using testing::RomFixture;

// A fixture whose four jump tables all name nextSub (0x17FB) or the empty
// play sub-state 0x15B5, so frames run without leaving the core.
RomFixture idleRom() {
  RomFixture fx;
  for (int i = 0; i < 8; ++i) fx.jump(rom::BootJumps.at, i, 0x17FB);
  // The attract sub-state in 0xA9AC is a byte, so 256 entries give every value it can hold a
  // routine that changes nothing.
  for (int i = 0; i < 256; ++i) fx.jump(rom::AttractJumps.at, i, 0x15B5);
  for (int i = 0; i < 16; ++i) fx.jump(rom::PlayJumps.at, i, 0x15B5);
  return fx;
}

// Fills RAM with junk first, so that a cell found zero after Boot was cleared by Boot and not
// merely untouched. The ROM tables get a different value in each byte, so checking both ends of a
// copy also proves its start and length: 17 bytes from 0x40 end with 0x50 at 0xAB40.
TEST(Boot, ClearsMemoryAndCopiesRomTables) {
  RomFixture fx = idleRom();
  for (int i = 0; i < 17; ++i) fx.set(rom::RandomSeed.at + i, {static_cast<std::uint8_t>(0x40 + i)});
  for (int i = 0; i < 40; ++i) fx.set(rom::HiScoreInit.at + i, {static_cast<std::uint8_t>(0x80 + i)});
  fx.set(rom::HiScoreTop.at, {0x02}).set(rom::KillsPerStage.at, {0x19});
  Game g = fx.machine();
  g.ram.fill(0x55);
  g.spr.fill(0x55);
  g.Boot();
  EXPECT_EQ(g.rb(0xAB30), 0x40);
  EXPECT_EQ(g.rb(0xAB40), 0x50);
  EXPECT_EQ(g.rb(0xAB08), 0x80);
  EXPECT_EQ(g.rb(0xAB2F), 0x80 + 39);
  EXPECT_EQ(g.rb(0xA98D), 0x02);
  EXPECT_EQ(g.rb(0xA9CD), 0x19);
  // Each of these words, low byte first, holds the address four bytes past itself.
  EXPECT_EQ(g.rw(0xAE00), 0xAE04);
  EXPECT_EQ(g.rw(0xAE80), 0xAE84);
  for (int a = 0xAC00; a < 0xAC40; ++a) EXPECT_EQ(g.rb(a), 0xFF);
  EXPECT_EQ(g.spr[5], 0);
  EXPECT_EQ(g.cram[100], 0x10);
  // Start-up pattern covers 0xA440-0xA7BF; line 0-1 stay blank.
  EXPECT_EQ(g.rb(0xA400), 0xF1);
  EXPECT_EQ(g.rb(0xA440), 0x56);
  EXPECT_EQ(g.rb(0xA441), 0x83);
  EXPECT_EQ(g.rb(0xA460), 0xC7);
  EXPECT_EQ(g.rb(0xA461), 0xEF);
  EXPECT_EQ(g.rb(0xA7BF), 0xEF);
  EXPECT_EQ(g.rb(0xA7C0), 0xF1);
  // Every other work-RAM byte is zero.
  int nonzero = 0;
  for (int a = 0xA800; a < 0xB000; ++a) {
    // Exempts the cells Boot fills: the 0xFF block, the score table and random seed, which lie end
    // to end from 0xAB08 to 0xAB40, both bytes of the two pointers, and the decoded switch cells
    // up to the kills per stage at 0xA9CD. A new nonzero cell in Boot has to be added here.
    const bool table = (a >= 0xAC00 && a < 0xAC40) || (a >= 0xAB08 && a <= 0xAB40) ||
                       a == 0xAE00 || a == 0xAE01 || a == 0xAE80 || a == 0xAE81 ||
                       (a >= 0xA9B1 && a <= 0xA9CD) || a == 0xA98D;
    if (!table && g.rb(a) != 0) ++nonzero;
  }
  EXPECT_EQ(nonzero, 0);
  // One sound interrupt with latch 0.
  EXPECT_EQ(g.SoundLatch, 0);
  // SoundIRQ is a running count, so 1 means Boot itself raised one interrupt.
  EXPECT_EQ(g.SoundIRQ, 1u);
  EXPECT_FALSE(g.soundIRQLast);
}

TEST(Boot, DecodesDipSwitches) {
  RomFixture fx = idleRom();
  // Each entry carries its own index in the low nibble, so the coinage cell shows which entry was
  // picked.
  for (int i = 0; i < 16; ++i) fx.set(rom::Coinage.at + i, {static_cast<std::uint8_t>(0xA0 + i)});
  struct Case {
    std::uint8_t dsw0, dsw1;
    // The switches are read inverted. DSW0 0xED becomes 0x12: low nibble 2 picks 0xA2 for coin 1,
    // high nibble 1 picks 0xA1 for coin 2. DSW1 0x4B becomes 0xB4: bits 0-1 are 0 for 3 lives, bit
    // 2 gives upright 1, bit 3 bonus 0, bits 4-6 difficulty 3, bit 7 demo 1. Inverted lives bits
    // of 1, 2 and 3 give 4, 5 and 0xFF.
    std::uint8_t freePlay, coin1, coin2, lives, upright, bonus, diff, demo;
  };
  const Case cases[] = {
      {0xFF, 0x4B, 0x00, 0xA0, 0xA0, 3, 1, 0, 3, 1},
      {0xF0, 0x4B, 0xFF, 0xAF, 0xA0, 3, 1, 0, 3, 1},  // coin 1 nibble 0: free play
      {0x0F, 0xFF, 0xFF, 0xA0, 0xAF, 3, 0, 0, 0, 0},  // coin 2 nibble 0
      {0xED, 0x00, 0x00, 0xA2, 0xA1, 0xFF, 1, 1, 7, 1},
      {0xFF, 0xFE, 0x00, 0xA0, 0xA0, 4, 0, 0, 0, 0},
      {0xFF, 0xFD, 0x00, 0xA0, 0xA0, 5, 0, 0, 0, 0},
      {0xFF, 0xF7, 0x00, 0xA0, 0xA0, 3, 0, 1, 0, 0},
  };
  for (const Case& c : cases) {
    Game g = fx.booted(c.dsw0, c.dsw1);
    SCOPED_TRACE(::testing::Message() << std::hex << int(c.dsw0) << "/" << int(c.dsw1));
    EXPECT_EQ(g.rb(0xA9B1), static_cast<std::uint8_t>(~c.dsw0));
    EXPECT_EQ(g.rb(0xA9C0), c.freePlay);
    EXPECT_EQ(g.rb(0xA9C9), c.coin1);
    EXPECT_EQ(g.rb(0xA9CC), c.coin2);
    EXPECT_EQ(g.rb(0xA9C1), c.lives);
    EXPECT_EQ(g.rb(0xA9C2), c.upright);
    EXPECT_EQ(g.rb(0xA9C3), c.bonus);
    EXPECT_EQ(g.rb(0xA9C4), c.diff);
    EXPECT_EQ(g.rb(0xA9C6), c.demo);
  }
}

TEST(Frame, CountersTimersAndPortCopies) {
  Game g = idleRom().booted();
  // Each start value sits next to an edge: 0x08 reaches the BCD carry on the second frame, 0xFF
  // wraps a plain byte counter, and the timers at 2, 1 and 0 show the countdown and its stop at
  // zero.
  g.wb(0xA9CE, 0x08);
  g.wb(0xA980, 0xFF);
  g.wb(0xA817, 2);
  g.wb(0xA812, 1);
  g.wb(0xA8F4, 0);
  // The ports are active low and their copies are inverted: 0xFE, with bit 0 pressed, is stored as
  // 0x01.
  g.In0 = 0xFE;
  g.In1 = 0xEF;
  g.In2 = 0xFD;
  ASSERT_TRUE(g.Frame());
  EXPECT_EQ(g.rb(0xA980), 0x00);
  EXPECT_EQ(g.rb(0xA9CE), 0x09);
  EXPECT_EQ(g.rb(0xA817), 1);
  EXPECT_EQ(g.rb(0xA812), 0);
  EXPECT_EQ(g.rb(0xA8F4), 0);  // stays at 0
  EXPECT_EQ(g.rb(0xA9AE), 0x01);
  EXPECT_EQ(g.rb(0xA9AF), 0x10);
  EXPECT_EQ(g.rb(0xA9B0), 0x02);
  EXPECT_EQ(g.rb(0xA9AD), static_cast<std::uint8_t>(~0x4B));
  ASSERT_TRUE(g.Frame());
  EXPECT_EQ(g.rb(0xA9CE), 0x10);  // BCD
  EXPECT_EQ(g.rb(0xA812), 0);
  // 99 is the largest BCD value; the next frame drops the carry and starts again from 00.
  g.wb(0xA9CE, 0x99);
  ASSERT_TRUE(g.Frame());
  EXPECT_EQ(g.rb(0xA9CE), 0x00);
}

TEST(Frame, OrientationFollowsPlayerTwoOnCocktail) {
  Game g = idleRom().booted(0xFF, 0x4F);  // DSW1 bit 2 set: cocktail
  ASSERT_EQ(g.rb(0xA9C2), 0);
  ASSERT_TRUE(g.Frame());
  EXPECT_EQ(g.rb(0xA987), 1);
  EXPECT_TRUE(g.FlipScreen);  // bit 0 of 0xA987
  // A nonzero 0xAD32 selects player 2. FlipScreen is true in the ordinary position, so turning the
  // picture for player 2 makes it false.
  g.wb(0xAD32, 1);
  ASSERT_TRUE(g.Frame());
  EXPECT_EQ(g.rb(0xA987), 0);
  EXPECT_FALSE(g.FlipScreen);
  Game u = idleRom().booted();  // upright: never flipped
  u.wb(0xAD32, 1);
  ASSERT_TRUE(u.Frame());
  EXPECT_EQ(u.rb(0xA987), 1);
  EXPECT_TRUE(u.FlipScreen);
}

TEST(States, BootTableIsIndexedModulo8) {
  RomFixture fx = idleRom();
  Game g = fx.booted();
  // Only the table index is reduced (9 modulo 8 is 1). The cell keeps its full value, which is why
  // nextSub leaves 10 and not 2.
  g.wb(0xA9AC, 9);  // index 1
  ASSERT_TRUE(g.Frame());
  EXPECT_EQ(g.rb(0xA9AC), 10);  // nextSub ran
}

TEST(States, AttractMovesToReadyWithCredits) {
  Game g = idleRom().booted();
  g.wb(0xA9AB, 1);
  ASSERT_TRUE(g.Frame());
  EXPECT_EQ(g.rb(0xA9AB), 1);
  g.wb(0xA986, 0x01);
  // A nonzero sub-state makes the reset visible: the next state must begin at its own sub-state 0,
  // not at entry 5.
  g.wb(0xA9AC, 5);
  ASSERT_TRUE(g.Frame());
  EXPECT_EQ(g.rb(0xA9AB), 2);
  EXPECT_EQ(g.rb(0xA9AC), 0);
}

TEST(States, FreePlayStartFromAttract) {
  struct Case {
    std::uint8_t in0;
    // Start 1 is bit 3 of IN0 and start 2 is bit 4, both active low, hence 0xF7 and 0xEF. A start
    // goes from state 1 directly to play state 3, past the ready state 2, and the 3 lives come
    // from the default DSW1.
    std::uint8_t active, two, p1, p2, state;
  };
  const Case cases[] = {
      {0xF7, 0xFF, 0x00, 3, 0, 3},     // start 1
      {0xEF, 0xFF, 0xFF, 3, 3, 3},     // start 2
      {0xE7, 0xFF, 0xFF, 3, 3, 3},     // both: start 2 wins
      {0xFF, 0x00, 0x00, 0, 0, 1},     // none
  };
  for (const Case& c : cases) {
    Game g = idleRom().booted(0xF0);  // free play
    g.wb(0xA9AB, 1);
    // The 7s are leftovers: a start must zero the first two cells and leave 0xAA40 alone, and
    // without a start nothing here is cleared.
    g.wb(0xAA41, 7);
    g.wb(0xAA6F, 7);
    g.wb(0xAA40, 7);
    g.In0 = c.in0;
    ASSERT_TRUE(g.Frame());
    SCOPED_TRACE(int(c.in0));
    EXPECT_EQ(g.rb(0xAD30), c.active);
    EXPECT_EQ(g.rb(0xAD31), c.two);
    EXPECT_EQ(g.rb(0xAD10), c.p1);
    EXPECT_EQ(g.rb(0xAD20), c.p2);
    EXPECT_EQ(g.rb(0xA9AB), c.state);
    if (c.active) {
      EXPECT_EQ(g.rb(0xAA41), 0);
      EXPECT_EQ(g.rb(0xAA6F), 0);
      EXPECT_EQ(g.rb(0xAA40), 7);  // only the Y bytes
    }
  }
}

TEST(States, PlayWithoutGameReturnsToCreditState) {
  RomFixture fx = idleRom();
  // The state number expected at the end, 2, is the byte planted here.
  fx.set(rom::ReadyState.at, {0x02});
  Game g = fx.booted();
  g.wb(0xA9AB, 3);
  g.wb(0xA9AC, 4);
  g.wb(0xA986, 0x02);
  g.wb(0xAD30, 0xFF);
  ASSERT_TRUE(g.Frame());
  EXPECT_EQ(g.rb(0xA9AB), 3);  // a game is running: no test
  // With credits present, the end of the game is the one thing that changes between the two
  // frames, so it alone causes the return.
  g.wb(0xAD30, 0);
  ASSERT_TRUE(g.Frame());
  EXPECT_EQ(g.rb(0xA9AB), 2);
  EXPECT_EQ(g.rb(0xA9AC), 0);
}

// A demonstration (play state, no game) in free play: a start button
// begins a game at once, from play sub-state 0, with the one-player start
// clearing player 2's lives left over from an earlier game.
TEST(States, FreePlayStartDuringTheDemonstration) {
  struct Case {
    std::uint8_t in0;
    std::uint8_t two, p2;
  };
  const Case cases[] = {{0xF7, 0x00, 0}, {0xEF, 0xFF, 3}};
  for (const Case& c : cases) {
    Game g = idleRom().booted(0xF0);  // free play
    g.wb(0xA9AB, 3);
    g.wb(0xA9AC, 7);
    // Leftovers of an earlier two-player game. Start 1 must clear both cells, while start 2
    // overwrites them with 3 lives and 0xFF.
    g.wb(0xAD20, 5);
    g.wb(0xAD31, 0x55);
    g.wb(0xAA59, 9);
    g.In0 = c.in0;
    ASSERT_TRUE(g.Frame());
    SCOPED_TRACE(int(c.in0));
    EXPECT_EQ(g.rb(0xAD30), 0xFF);
    EXPECT_EQ(g.rb(0xAD31), c.two);
    EXPECT_EQ(g.rb(0xAD10), 3);
    EXPECT_EQ(g.rb(0xAD20), c.p2);
    EXPECT_EQ(g.rb(0xA9AB), 3);
    EXPECT_EQ(g.rb(0xA9AC), 0);
    EXPECT_EQ(g.rb(0xAA59), 0);
  }
  // Without a start button the demonstration goes on.
  Game g = idleRom().booted(0xF0);
  // Boot left 0xAD30 at 0, so play state 3 counts as the demonstration here. Sub-state 7 runs the
  // empty routine and must still be 7 afterwards.
  g.wb(0xA9AB, 3);
  g.wb(0xA9AC, 7);
  ASSERT_TRUE(g.Frame());
  EXPECT_EQ(g.rb(0xAD30), 0);
  EXPECT_EQ(g.rb(0xA9AC), 7);
}

TEST(States, UnportedRoutineStopsTheMachine) {
  RomFixture fx = idleRom();
  // No routine has address 0x1234, so the lookup fails on the first frame that reaches attract
  // entry 3. The stop message gives that address, then 0xA9AB and 0xA9AC, in hex.
  fx.jump(rom::AttractJumps.at, 3, 0x1234);
  Game g = fx.booted();
  g.wb(0xA9AB, 1);
  g.wb(0xA9AC, 3);
  EXPECT_FALSE(g.Frame());
  EXPECT_EQ(g.StopMessage(), "unported routine 1234 (state 01/03)");
  EXPECT_FALSE(g.Frame());  // stays stopped
}

TEST(Routines, TableIsFixedWithUniqueAddresses) {
  auto table = Game::routines();
  for (std::size_t i = 0; i < table.size(); ++i) {
    EXPECT_NE(table[i].fn, nullptr);
    // Routines are looked up by address, so a repeated address would leave one of the two out of
    // reach.
    for (std::size_t j = i + 1; j < table.size(); ++j) EXPECT_NE(table[i].addr, table[j].addr);
  }
  EXPECT_NE(Game::findRoutine(0x17FB), nullptr);
  // A blank table entry would name address 0, which must find nothing.
  EXPECT_EQ(Game::findRoutine(0x0000), nullptr);
}

// The jump tables of the boot, attract, ready and play states name exactly
// these 36 routines; each address must reach its own method and no other
// address may be present.
TEST(Routines, TableHoldsExactlyTheJumpTableRoutines) {
  const RoutineEntry want[] = {
      {0x15E2, &Game::boot15e2}, {0x15FE, &Game::boot15fe}, {0x074B, &Game::att074b},
      {0x1734, &Game::att1734},  {0x2D3F, &Game::att2d3f},  {0x083E, &Game::att083e},
      {0x1748, &Game::att1748},  {0x176A, &Game::att176a},  {0x178C, &Game::att178c},
      {0x17B9, &Game::att17b9},  {0x3252, &Game::att3252},  {0x17E2, &Game::att17e2},
      {0x4B19, &Game::att4b19},  {0x17FB, &Game::nextSub},  {0x2730, &Game::att2730},
      {0x27B1, &Game::play27b1}, {0x335E, &Game::play335e}, {0x5BD7, &Game::play5bd7},
      {0x4C75, &Game::run4c75},  {0x0774, &Game::play0774}, {0x16AF, &Game::play16af},
      {0x5694, &Game::play5694}, {0x1199, &Game::playFrame}, {0x330B, &Game::play330b},
      {0x08B4, &Game::play08b4}, {0x18C3, &Game::play18c3}, {0x12E2, &Game::play12e2},
      {0x12FB, &Game::play12fb}, {0x4A0F, &Game::play4a0f}, {0x1323, &Game::play1323},
      {0x15B5, &Game::play15b5}, {0x181E, &Game::rdy181e},  {0x2CDB, &Game::rdy2cdb},
      {0x1830, &Game::rdy1830},  {0x07E6, &Game::rdy07e6},  {0x188A, &Game::rdy188a},
  };
  // The size check and the loop below catch a missing or misdirected routine; the second loop
  // names any address that is not in the list. A newly ported routine therefore needs an entry in
  // both tables.
  EXPECT_EQ(Game::routines().size(), std::size(want));
  for (const RoutineEntry& e : want) {
    SCOPED_TRACE(e.addr);
    EXPECT_TRUE(Game::findRoutine(e.addr) == e.fn);
  }
  for (const RoutineEntry& e : Game::routines()) {
    bool listed = false;
    for (const RoutineEntry& w : want) listed = listed || w.addr == e.addr;
    EXPECT_TRUE(listed) << std::hex << e.addr;
  }
}

}  // namespace
}  // namespace vantor::game
