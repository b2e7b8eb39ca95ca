// The display command queue, text records, number printing and scores.
#include <gtest/gtest.h>

#include <cstring>

#include <vector>

#include "game/game.h"
#include "support/romfixture.h"

namespace vantor::game {
namespace {

using testing::RomFixture;

// Digits 0-15 are tiles 0x30.., the suppressed-zero index is 10 (tile 0x3A).
RomFixture digitRom() {
  RomFixture fx;
  for (int i = 0; i < 16; ++i) fx.set(rom::Digits.at + i, {static_cast<std::uint8_t>(0x30 + i)});
  fx.set(rom::BlankDigit.at, {10});
  return fx;
}

std::vector<std::uint8_t> cells(const Game& g, std::uint16_t v, int n) {
  std::vector<std::uint8_t> out;
  for (int i = 0; i < n; ++i) out.push_back(g.rb(static_cast<std::uint16_t>(v - 0x20 * i)));
  return out;
}

TEST(Queue, RingRunsInOrderAndDropsWhenFull) {
  RomFixture fx = digitRom();
  // Text n (0..32) writes code n at its own cell.
  for (int n = 0; n < 40; ++n) {
    fx.text(static_cast<std::uint8_t>(n), static_cast<std::uint16_t>(0x5000 + 8 * n),
            static_cast<std::uint16_t>(0xA500 + n), 0x07, {static_cast<std::uint8_t>(n)});
  }
  Game g = fx.booted();
  g.vram.fill(0xF1);
  for (int n = 0; n < 33; ++n) g.enq(1, static_cast<std::uint8_t>(n));
  EXPECT_EQ(g.rb(0xA9B2), 0x00);  // wrapped after 32 records
  g.drainQueue();
  for (int n = 0; n < 32; ++n) EXPECT_EQ(g.rb(static_cast<std::uint16_t>(0xA500 + n)), n);
  EXPECT_EQ(g.rb(0xA500 + 32), 0xF1);  // the 33rd was dropped
  EXPECT_EQ(g.rb(0xA100), 0x07);        // colour of the record
  for (int a = 0xAC00; a < 0xAC40; ++a) EXPECT_EQ(g.rb(a), 0xFF);
  EXPECT_EQ(g.rb(0xA9B3), 0x00);
}

TEST(Queue, CommandBitsAboveTheLowNibbleAreIgnored) {
  RomFixture fx = digitRom();
  fx.text(3, 0x5000, 0xA600, 0x05, {0x41, 0x42});
  Game g = fx.booted();
  g.drawTextIdx(3);
  EXPECT_EQ(g.rb(0xA600), 0x41);
  g.enq(0x13, 3);  // runs as command 3: erase
  g.drainQueue();
  EXPECT_EQ(g.rb(0xA600), 0xF1);
  EXPECT_EQ(g.rb(0xA5E0), 0xF1);
  EXPECT_EQ(g.rb(0xA200), 0x05);  // colour unchanged by the erase
}

TEST(Queue, ColourCommands) {
  RomFixture fx = digitRom();
  fx.text(1, 0x5000, 0xA600, 0x05, {0x41});
  Game g = fx.booted();
  g.wb(0xAD0C, 0x1C);
  struct Case {
    std::uint8_t cmd, colour;
  };
  const Case cases[] = {{1, 0x05}, {2, 0x0C}, {10, 0x01}, {11, 0x06}};
  for (const Case& c : cases) {
    g.enq(c.cmd, 1);
    g.drainQueue();
    EXPECT_EQ(g.rb(0xA200), c.colour) << int(c.cmd);
  }
  g.wb(0xA200, 0x33);
  g.enq(0, 1);  // characters only
  g.drainQueue();
  EXPECT_EQ(g.rb(0xA200), 0x33);
}

TEST(Queue, EmptyTextWritesNothing) {
  RomFixture fx = digitRom();
  fx.text(2, 0x5000, 0xA600, 0x05, {});
  Game g = fx.booted();
  const Game before = g;
  g.drawTextIdx(2);
  g.eraseText(2);
  EXPECT_EQ(0, std::memcmp(before.vram.data(), g.vram.data(), 1024));
  EXPECT_EQ(0, std::memcmp(before.cram.data(), g.cram.data(), 1024));
}

TEST(Queue, UnterminatedTextStopsAtItsBound) {
  // Characters from 0x6000 on: unmapped space reads 0xFF and nothing up to
  // the end of the address space holds 0xB9 for long, so only the bound of
  // 65 536 characters ends the run. The video address steps by -0x20 and so
  // revisits 0xA400 every 2048 characters; its last visit, character 63 488,
  // reads the ROM byte at 0x6000 + 63 488 = 0x5800 (wrapped): a run that
  // stopped early would leave the 0xFF of unmapped space there instead.
  RomFixture fx;
  fx.set(0x5800, {0x42});
  Game g = fx.booted();
  EXPECT_EQ(g.drawTextRun(0xA400, 0x6000, 0x01), 0xA400);  // 65 536 steps of -0x20
  EXPECT_EQ(g.rb(0xA400), 0x42);
}

TEST(Numbers, LeadingZeroSuppression) {
  struct Case {
    std::uint8_t lo, mid, hi;
    std::vector<std::uint8_t> want;
  };
  const Case cases[] = {
      {0x00, 0x01, 0x00, {0x3A, 0x3A, 0x3A, 0x31, 0x30, 0x30}},  // 000100
      {0x00, 0x00, 0x00, {0x3A, 0x3A, 0x3A, 0x3A, 0x30, 0x30}},  // 0
      {0x56, 0x34, 0x12, {0x31, 0x32, 0x33, 0x34, 0x35, 0x36}},
      {0x05, 0x00, 0x10, {0x31, 0x30, 0x30, 0x30, 0x30, 0x35}},
  };
  for (const Case& c : cases) {
    Game g = digitRom().booted();
    g.wb(0xAD33, c.lo);
    g.wb(0xAD34, c.mid);
    g.wb(0xAD35, c.hi);
    g.drawNumber(0xA781, 0xAD35, 0x10);
    EXPECT_EQ(cells(g, 0xA781, 6), c.want);
    EXPECT_EQ(g.rb(0xA381), 0x10);
  }
}

TEST(Numbers, DrawByteReturnsTwoCellsOn) {
  Game g = digitRom().booted();
  g.wb(0xA986, 0x42);
  EXPECT_EQ(g.drawByte(0xA47F, 0xA986, 0x10), 0xA43F);
  EXPECT_EQ(g.rb(0xA47F), 0x34);
  EXPECT_EQ(g.rb(0xA45F), 0x32);
}

struct Sink {
  std::vector<Event> events;
  static void on(void* ctx, const Event& e) { static_cast<Sink*>(ctx)->events.push_back(e); }
};

TEST(Score, AddsBcdKeepsHighScoreAndEmits) {
  RomFixture fx = digitRom();
  fx.set(rom::ScoreTable.at + 3 * 2, {0x50, 0x01, 0x00});  // entry 2: 150
  Game g = fx.booted();
  Sink sink;
  g.OnEvent = &Sink::on;
  g.OnEventCtx = &sink;
  g.enq(4, 2);  // attract: nothing
  g.drainQueue();
  EXPECT_EQ(g.rb(0xAD33), 0);
  EXPECT_TRUE(sink.events.empty());
  g.wb(0xAD30, 0xFF);
  g.wb(0xAD04, 3);
  g.wb(0xA98B, 0x00);
  g.wb(0xA98C, 0x01);
  g.wb(0xA98D, 0x00);  // high score 100
  g.enq(4, 2);
  g.drainQueue();
  EXPECT_EQ(g.Score(0), 150);
  EXPECT_EQ(g.HiScore(), 150);
  EXPECT_EQ(cells(g, 0xA641, 6), (std::vector<std::uint8_t>{0x3A, 0x3A, 0x3A, 0x31, 0x35, 0x30}));
  ASSERT_EQ(sink.events.size(), 1u);
  EXPECT_EQ(sink.events[0].Kind, EventScore);
  EXPECT_EQ(sink.events[0].Stage, 3);
  EXPECT_EQ(sink.events[0].N, 2);
  EXPECT_EQ(sink.events[0].Points, 150);
  EXPECT_EQ(g.scoreValue(2), 150);
}

TEST(Score, EqualScoreLeavesHighScoreAlone) {
  RomFixture fx = digitRom();
  fx.set(rom::ScoreTable.at + 3, {0x50, 0x00, 0x00});
  Game g = fx.booted();
  g.wb(0xAD30, 0xFF);
  g.wb(0xA98B, 0x50);
  g.wb(0xA98D, 0x00);
  g.wb(0xA641, 0x77);
  g.addScore(1);
  EXPECT_EQ(g.rb(0xA641), 0x77);  // not redrawn
}

TEST(Score, TopCarryIsDroppedAndPlayerTwoIsDrawnRight) {
  RomFixture fx = digitRom();
  fx.set(rom::ScoreTable.at + 3, {0x20, 0x00, 0x00});
  Game g = fx.booted();
  g.wb(0xAD30, 0xFF);
  g.wb(0xAD33, 0x90);
  g.wb(0xAD34, 0x99);
  g.wb(0xAD35, 0x99);
  g.wb(0xA98D, 0x99);
  g.wb(0xA98C, 0x99);
  g.wb(0xA98B, 0x99);
  g.addScore(1);
  EXPECT_EQ(g.Score(0), 10);
  EXPECT_EQ(g.HiScore(), 999999);
  g.wb(0xAD32, 1);
  g.addScore(1);
  EXPECT_EQ(g.Score(1), 20);
  EXPECT_EQ(cells(g, 0xA501, 6), (std::vector<std::uint8_t>{0x3A, 0x3A, 0x3A, 0x3A, 0x32, 0x30}));
}

TEST(Score, LabelsForOneAndTwoPlayers) {
  RomFixture fx = digitRom();
  fx.text(6, 0x5000, 0xA7A0, 0x01, {0x61});
  fx.text(7, 0x5010, 0xA520, 0x01, {0x62});
  fx.text(9, 0x5020, 0xA7A0, 0x01, {0x63});
  fx.set(rom::OnePlayerLabel.at, {9}).set(rom::TwoPlayerLabel.at, {7});
  Game g = fx.booted();
  g.wb(0xAD30, 0xFF);
  g.wb(0xAD31, 0xFF);
  g.addScore(0);
  EXPECT_EQ(g.rb(0xA7A0), 0x61);
  EXPECT_EQ(g.rb(0xA520), 0x62);
  EXPECT_EQ(g.rb(0xA501), 0x3A);
  g.wb(0xAD31, 0);
  g.addScore(0);
  EXPECT_EQ(g.rb(0xA7A0), 0x63);
  EXPECT_EQ(g.rb(0xA520), 0xF1);
  for (std::uint16_t v : {0xA501, 0xA4E1, 0xA4C1, 0xA4A1, 0xA481, 0xA461}) {
    EXPECT_EQ(g.rb(v), 0xF1);
  }
}

}  // namespace
}  // namespace vantor::game
