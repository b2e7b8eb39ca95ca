// The sound command queue, the sprite copy and the tile fix-up lists.
#include <gtest/gtest.h>

#include "game/game.h"
#include "support/romfixture.h"

namespace vantor::game {
namespace {

using testing::RomFixture;

TEST(SoundQueue, OneCommandPerFrameInPushOrder) {
  Game g = RomFixture().booted();
  const std::uint32_t irq = g.SoundIRQ;
  g.sndPush(7);
  g.sndPush(8);
  g.sndPush(9);
  for (std::uint8_t want : {7, 8, 9}) {
    g.soundPump();
    EXPECT_EQ(g.SoundLatch, want);
  }
  EXPECT_EQ(g.SoundIRQ, irq + 3);
  EXPECT_FALSE(g.soundIRQLast);
  g.soundPump();  // empty: nothing changes
  EXPECT_EQ(g.SoundLatch, 9);
  EXPECT_EQ(g.SoundIRQ, irq + 3);
}

TEST(SoundQueue, ConditionalPushes) {
  Game g = RomFixture().booted(0xFF, 0xCB);  // demo sounds off
  ASSERT_EQ(g.rb(0xA9C6), 0);
  g.sndPushGame(1);
  g.sndPushLoud(2);
  EXPECT_EQ(g.rb(0xAC43), 0);
  g.sndPush(3);
  EXPECT_EQ(g.rb(0xAC43), 1);
  g.wb(0xA9C6, 1);
  g.sndPushLoud(4);
  g.sndPushGame(5);
  EXPECT_EQ(g.rb(0xAC43), 2);
  g.wb(0xAD30, 0xFF);
  g.sndPushGame(6);
  EXPECT_EQ(g.rb(0xAC43), 3);
  EXPECT_EQ(g.rb(0xAC46), 6);
}

TEST(SoundQueue, FullQueueDropsTheNewest) {
  Game g = RomFixture().booted();
  for (int i = 0; i < 40; ++i) g.sndPush(static_cast<std::uint8_t>(i));
  EXPECT_EQ(g.rb(0xAC43), 32);
  EXPECT_EQ(g.rb(0xAC63), 31);
  EXPECT_EQ(g.rb(0xAC64), 0);  // aim points untouched
  g.soundPump();
  EXPECT_EQ(g.SoundLatch, 0);
  EXPECT_EQ(g.rb(0xAC44), 1);
  EXPECT_EQ(g.rb(0xAC43), 31);
}

TEST(Sprites, FlushOrderAndOrientation) {
  Game g;
  for (int k = 0; k < 24; ++k) {
    g.wb(static_cast<std::uint16_t>(0xAA10 + 2 * k), static_cast<std::uint8_t>(k));        // X
    g.wb(static_cast<std::uint16_t>(0xAA11 + 2 * k), static_cast<std::uint8_t>(0x40 + k)); // code
    g.wb(static_cast<std::uint16_t>(0xAA40 + 2 * k), static_cast<std::uint8_t>(0x80 + k)); // attr
    g.wb(static_cast<std::uint16_t>(0xAA41 + 2 * k), static_cast<std::uint8_t>(0x10 + k)); // Y
  }
  g.wb(0xA987, 1);
  g.flushSprites();
  // Slot 8 holds entry 16, slot 11 entry 0, slot 27 entry 19, slot 31 entry 23.
  struct Case {
    int slot, entry;
  };
  for (Case c : {Case{8, 16}, Case{10, 18}, Case{11, 0}, Case{26, 15}, Case{27, 19}, Case{31, 23}}) {
    EXPECT_EQ(g.spr[2 * c.slot], c.entry) << c.slot;
    EXPECT_EQ(g.spr[2 * c.slot + 1], 0x40 + c.entry);
    EXPECT_EQ(g.spr2[2 * c.slot], 0x80 + c.entry);
    EXPECT_EQ(g.spr2[2 * c.slot + 1], static_cast<std::uint8_t>(241 - (0x10 + c.entry)));
  }
  g.wb(0xA987, 0);
  g.flushSprites();
  EXPECT_EQ(g.spr[2 * 11], 240);            // entry 0 at X 0 lands at 240
  EXPECT_EQ(g.spr2[2 * 11], 0x80 ^ 0xC0);   // both mirror bits inverted
  EXPECT_EQ(g.spr2[2 * 11 + 1], 0x11);      // Y + 1
  EXPECT_EQ(g.spr[2 * 11 + 1], 0x40);
}

// A booted machine with plain (non-priority) colour cells.
Game plain() {
  Game g = RomFixture().booted();
  g.cram.fill(0);
  g.vram.fill(0xF1);
  return g;
}

TEST(Fixups, ApplyThenUndo) {
  Game g = plain();
  g.wb(0xAD0C, 0x13);
  g.fixupAdd(0xA100, 0x90, 1);
  g.fixupAdd(0xA101, 0x91, 2);
  g.fixupAdd(0xA102, 0x92, 0);
  g.wb(0xA102, 0x10);  // priority tile: left alone
  g.wb(0xA502, 0x55);
  g.tileFixups();
  EXPECT_EQ(g.rb(0xA500), 0x90);
  EXPECT_EQ(g.rb(0xA100), 0x04);
  EXPECT_EQ(g.rb(0xA501), 0x91);
  EXPECT_EQ(g.rb(0xA101), 0x05);
  EXPECT_EQ(g.rb(0xA502), 0x55);
  EXPECT_EQ(g.rb(0xA102), 0x10);
  EXPECT_EQ(g.rw(0xAE00), 0xAE04);
  EXPECT_EQ(g.rw(0xAE80), 0xAE90);
  // Next frame without new records: tiles erased to 0x20, lists empty.
  g.tileFixups();
  EXPECT_EQ(g.rb(0xA500), 0x20);
  EXPECT_EQ(g.rb(0xA501), 0x20);
  EXPECT_EQ(g.rb(0xA100), 0x04);  // colour unchanged
  EXPECT_EQ(g.rb(0xA502), 0x55);
  EXPECT_EQ(g.rw(0xAE00), 0xAE04);
  EXPECT_EQ(g.rw(0xAE80), 0xAE84);
}

TEST(Fixups, ApplyListHoldsAtMost31) {
  Game g = plain();
  for (int i = 0; i < 40; ++i) g.fixupAdd(static_cast<std::uint16_t>(0xA100 + i), 0x90, 0);
  EXPECT_EQ(g.rb(0xAE00), 0x80);
  g.tileFixups();
  EXPECT_EQ(g.rb(0xA500 + 30), 0x90);
  EXPECT_EQ(g.rb(0xA500 + 31), 0xF1);
  EXPECT_EQ(g.rb(0xAE80), 0x00);  // 0x80 + 0x80: 31 records to undo
  g.tileFixups();
  EXPECT_EQ(g.rb(0xA500), 0x20);
  EXPECT_EQ(g.rb(0xA500 + 30), 0x20);
}

// End pointers damaged by a loaded state: neither pass reads colour
// addresses from beyond its half of page 0xAE00, and the hand-over copy
// does not write past 0xAEFF into the work RAM above it.
TEST(Fixups, DamagedEndPointersStayInsideTheListPage) {
  Game g = plain();
  // Undo end 0x83: (0x83 - 0x84) / 4 = 63 by the arithmetic; record 31
  // would sit at 0xAF00.
  g.wb(0xAE80, 0x83);
  g.ww(0xAF00, 0xA123);
  // Apply end 0xF0, past the 31 records.
  g.wb(0xAE00, 0xF0);
  g.ww(0xAE80 + 0x7C, 0xA124);  // undo record 30 in its own half
  g.wb(0xAF10, 0x5A);
  g.tileFixups();
  EXPECT_EQ(g.rb(0xA523), 0xF1) << "record 31 of the undo list is never read";
  EXPECT_EQ(g.rb(0xA524), 0x20) << "the 31 records of the undo half are undone";
  EXPECT_EQ(g.rb(0xAF10), 0x5A) << "the hand-over copy stops at 0xAEFF";
  EXPECT_EQ(g.rb(0xAE80), 0x70);  // end low byte + 0x80, as for any list
  EXPECT_EQ(g.rw(0xAE00), 0xAE04);
}

}  // namespace
}  // namespace vantor::game
