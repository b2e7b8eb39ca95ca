// Game-over pause, high-score insertion at every rank, and the drawing of
// the table lines.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "game/game.h"
#include "support/romfixture.h"

namespace vantor::game {
namespace {

using testing::RomFixture;

constexpr std::uint8_t kMissSub = 11;  // ROM 0x0843: straight to play12e2's sub-state

// Digit tiles 0x30 + d, rank labels 0x60 + 3r + i, letters 0x41 + i;
// a one-ray wipe ending at once; texts used by the screen.
RomFixture hiRom() {
  RomFixture fx;
  // Each table gets its own run of byte values (digits 0x30 to 0x3F, letters 0x41 to 0x5B, labels
  // 0x60 to 0x6E), so a tile read back from the screen tells both the table and the index it came
  // from.
  const auto fill = [&fx](std::uint16_t at, int n, std::uint8_t first) {
    for (int i = 0; i < n; ++i) {
      fx.set(static_cast<std::uint16_t>(at + i), {static_cast<std::uint8_t>(first + i)});
    }
  };
  fill(rom::Digits.at, 16, 0x30);
  fill(rom::RankLabels.at, 15, 0x60);
  fill(rom::Letters.at, 27, 0x41);
  fx.set(rom::MissSub.at, {kMissSub});
  fx.set(rom::SndHiScore.at, {0x44});
  fx.set(rom::NextTurnSub.at, {1});  // the next turn's set-up
  fx.word(rom::WipeTarget.at, 0xA400);
  return fx;
}

// Scores are written as six BCD digits, e.g. 0x040001.
void putScore(Game& g, std::uint16_t low, std::uint32_t bcd) {
  // The low byte goes first: 0x040001 is stored as 01, 00, 04 from `low` upwards, and getScore
  // reads it back in the same order.
  g.wb(low, static_cast<std::uint8_t>(bcd));
  g.wb(low + 1, static_cast<std::uint8_t>(bcd >> 8));
  g.wb(low + 2, static_cast<std::uint8_t>(bcd >> 16));
}
std::uint32_t getScore(const Game& g, std::uint16_t low) {
  return g.rb(low) | (g.rb(low + 1) << 8) | (g.rb(low + 2) << 16);
}

// Must stay in descending order. The odd 040001 lets the cases tell an equal score from one just
// below it.
constexpr std::array<std::uint32_t, 5> kTable = {0x050000, 0x040001, 0x030000, 0x020000, 0x010000};

// Entry k: rank k, the score above, initials 'k','k','k' as 0x70 + k, spare 0xE0 + k.
Game withTable(const RomFixture& fx, std::uint8_t player, std::uint32_t score) {
  Game g = fx.booted();
  for (std::uint16_t k = 0; k < 5; ++k) {
    // An entry takes 8 bytes: rank, three score bytes, three initials and the spare byte.
    const std::uint16_t e = 0xAB08 + 8 * k;
    g.wb(e, static_cast<std::uint8_t>(k));
    putScore(g, e + 1, kTable[k]);
    for (int i = 4; i < 7; ++i) g.wb(e + i, static_cast<std::uint8_t>(0x70 + k));
    g.wb(e + 7, static_cast<std::uint8_t>(0xE0 + k));
  }
  g.wb(0xAD30, 0xFF);
  g.wb(0xAD32, player);
  putScore(g, player ? 0xAD36 : 0xAD33, score);
  // 999999 would rank first in any table here, so reading the wrong player's score cannot pass
  // unnoticed.
  putScore(g, player ? 0xAD33 : 0xAD36, 0x999999);  // the other player's score is ignored
  return g;
}

TEST(HiScore, InsertsAtEachRankEqualScoresAbove) {
  const RomFixture fx = hiRom();
  struct Case {
    std::uint32_t score;
    int rank;  // -1: does not qualify
  };
  // An equal score goes above the old one: 040001 takes rank 1, while 040000 falls to rank 2. At
  // the bottom, 010000 still replaces the last line and 009999 misses.
  const Case cases[] = {
      {0x990000, 0}, {0x050000, 0}, {0x045000, 1}, {0x040001, 1}, {0x040000, 2},
      {0x030000, 2}, {0x020001, 3}, {0x010001, 4}, {0x010000, 4}, {0x009999, -1},
  };
  for (std::uint8_t player : {0, 1}) {
    for (const Case& c : cases) {
      // run4cc3 shifts the table in place, so each case needs a freshly filled one.
      Game g = withTable(fx, player, c.score);
      const bool missed = g.run4cc3();
      ASSERT_EQ(missed, c.rank < 0) << std::hex << c.score;
      std::vector<std::uint32_t> want(kTable.begin(), kTable.end());
      std::vector<int> owner = {0, 1, 2, 3, 4};  // whose initials each line holds
      // Models the insertion: 045000 at rank 1 gives 050000, 045000, 040001, 030000, 020000 with
      // owners 0, -1, 1, 2, 3. The old last line drops out, and -1 marks the new entry.
      if (c.rank >= 0) {
        want.insert(want.begin() + c.rank, c.score);
        want.pop_back();
        owner.insert(owner.begin() + c.rank, -1);
        owner.pop_back();
      }
      for (std::uint16_t k = 0; k < 5; ++k) {
        const std::uint16_t e = 0xAB08 + 8 * k;
        EXPECT_EQ(g.rb(e), k) << "ranks renumbered";
        EXPECT_EQ(getScore(g, e + 1), want[k]) << std::hex << c.score << " line " << k;
        const std::uint8_t initial =
            owner[k] < 0 ? 241 : static_cast<std::uint8_t>(0x70 + owner[k]);
        for (int i = 4; i < 7; ++i) EXPECT_EQ(g.rb(e + i), initial);
        // The spare byte of the new entry is left unchecked; only those of the moved entries are
        // compared.
        if (owner[k] >= 0) {
          EXPECT_EQ(g.rb(e + 7), 0xE0 + owner[k]) << "spare byte moves along";
        }
      }
      if (c.rank >= 0) {
        // The insertion leaves two pointers for the initials entry: the first initial in the table
        // and its screen cell. Rank 1 gives 0xAB14 and 0xA533.
        EXPECT_EQ(g.rw(0xA991), 0xAB08 + 8 * c.rank + 4);
        EXPECT_EQ(g.rw(0xA993), 0xA531 + 2 * c.rank);
      }
    }
  }
}

TEST(HiScore, LineDrawsLabelScoreWithBlankLeadingZerosAndInitials) {
  const RomFixture fx = hiRom();
  struct Case {
    std::uint32_t score;
    std::array<std::uint8_t, 6> digits;
  };
  // Only the first four digits can be blanked, so a score of 0 still shows 00. After the first
  // nonzero digit zeros are drawn, as in 010203.
  const Case cases[] = {
      {0x000000, {241, 241, 241, 241, 0x30, 0x30}},
      {0x000100, {241, 241, 241, 0x31, 0x30, 0x30}},
      {0x000001, {241, 241, 241, 241, 0x30, 0x31}},
      {0x010203, {241, 0x31, 0x30, 0x32, 0x30, 0x33}},
      {0x123456, {0x31, 0x32, 0x33, 0x34, 0x35, 0x36}},
  };
  for (const Case& c : cases) {
    Game g = withTable(fx, 0, 0);
    const std::uint16_t e = 0xAB08 + 8 * 2;  // rank 2
    putScore(g, e + 1, c.score);
    g.wb(e + 4, 0x41);
    g.wb(e + 5, 0x42);
    g.wb(e + 6, 0x43);
    g.hiScoreLine(e, 0xA715, 18);
    // The next character of a line lies 32 bytes lower in memory, so character 6 of this line is
    // at 0xA655.
    const auto cellAt = [](int n) { return static_cast<std::uint16_t>(0xA715 - 32 * n); };
    const std::vector<std::pair<int, std::uint8_t>> want = {
        {0, 0x66}, {1, 0x67}, {2, 0x68},
        {6, c.digits[0]}, {7, c.digits[1]}, {8, c.digits[2]},
        {9, c.digits[3]}, {10, c.digits[4]}, {11, c.digits[5]},
        {15, 0x41}, {16, 0x42}, {17, 0x43}};
    for (auto [n, tile] : want) {
      EXPECT_EQ(g.rb(cellAt(n)), tile) << std::hex << c.score << " char " << std::dec << n;
      // Clearing bit 10 turns a tile address into that of its colour cell, 0x400 lower: 0xA715
      // becomes 0xA315.
      EXPECT_EQ(g.rb(cellAt(n) & 0xFBFF), 18);
    }
    // The gaps between label, score and initials must not be painted in the line's colour.
    for (int n : {3, 4, 5, 12, 13, 14}) EXPECT_NE(g.rb(cellAt(n) & 0xFBFF), 18) << "gap " << n;
  }
}

TEST(HiScore, TableLinesAndColours) {
  const RomFixture fx = hiRom();
  Game g = withTable(fx, 0, 0);
  g.run4bdc();
  const std::pair<std::uint16_t, std::uint8_t> lines[5] = {
      {0xA711, 20}, {0xA713, 22}, {0xA715, 18}, {0xA717, 21}, {0xA719, 19}};
  for (int k = 0; k < 5; ++k) {
    const auto [v, colour] = lines[k];
    EXPECT_EQ(g.rb(v), 0x60 + 3 * k) << "rank label of line " << k;
    EXPECT_EQ(g.rb(v & 0xFBFF), colour);
    EXPECT_EQ(g.rb(static_cast<std::uint16_t>(v - 32 * 7)), 0x30 + (5 - k)) << "score digit";
    EXPECT_EQ(g.rb(static_cast<std::uint16_t>(v - 32 * 15)), 0x70 + k) << "first initial";
  }
}

TEST(GameOver, PauseThenMissGoesToTheNextPlayer) {
  const RomFixture fx = hiRom();
  // 000500 is below the last entry, so both runs miss; player 2's lives alone decide where the
  // game goes next.
  for (std::uint8_t otherLives : {0, 3}) {
    Game g = withTable(fx, 0, 0x000500);
    g.wb(0xAD20, otherLives);
    g.wb(0xA9AC, 8);
    g.wb(0xA9EB, 180);
    // The countdown starts at 180, so 179 calls must change neither the sub-state nor the empty
    // command queue, and the next call does all the work.
    for (int f = 0; f < 179; ++f) g.play330b();
    EXPECT_EQ(g.rb(0xA9AC), 8);
    EXPECT_EQ(g.rb(0xAC00), 0xFF);
    g.play330b();
    EXPECT_EQ(g.rb(0xAC00), 3);
    EXPECT_EQ(g.rb(0xAC01), 9);
    EXPECT_EQ(g.rb(0xAC02), 3);
    EXPECT_EQ(g.rb(0xAC03), 11);
    if (otherLives) {
      EXPECT_EQ(g.rb(0xAD32), 1);
      EXPECT_EQ(g.rb(0xA9AC), 1) << "the other player's next turn";
    } else {
      // The byte from the ROM is stored and then stepped by one, hence the + 1; the other player's
      // turn uses its ROM byte as it is.
      EXPECT_EQ(g.rb(0xA9AC), kMissSub + 1);
    }
    EXPECT_EQ(getScore(g, 0xAB08 + 8 * 4 + 1), 0x010000) << "table unchanged";
  }
}

TEST(GameOver, QualifyingScoreWipesThenShowsTheTable) {
  const RomFixture fx = hiRom();
  Game g = withTable(fx, 0, 0x035000);
  g.wb(0xA9AC, 8);
  g.wb(0xA9EB, 1);
  // A nonzero start value makes the later check for 0 prove that the wipe's set-up wrote this
  // cell.
  g.wb(0xA9E2, 7);
  g.play330b();
  EXPECT_EQ(g.rb(0xA9AC), 9);
  EXPECT_EQ(g.rb(0xA9EB), 0) << "the initials timeout starts from here";
  EXPECT_EQ(g.rb(0xAD0B), 241);
  EXPECT_EQ(g.rb(0xAD0C), 0);
  EXPECT_EQ(g.rb(0xA9E2), 0) << "wipe prepared";
  EXPECT_EQ(g.rb(0xAC43), 1);
  EXPECT_EQ(g.rb(0xAC44), 0x44);

  // Filled with 0x55 so that the zeros expected below must come from play08b4. Its one-ray wipe
  // ends within this single call, which therefore also sets up the table screen.
  for (std::uint16_t a = 0xA995; a <= 0xA999; ++a) g.wb(a, 0x55);
  g.play08b4();
  EXPECT_EQ(g.rb(0xA9AC), 10);
  // The order matters: the texts are queued as pairs of command 1 and text number, from 0xAC00 to
  // 0xAC09.
  const std::uint8_t texts[5] = {19, 0, 20, 21, 12};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(g.rb(0xAC00 + 2 * i), 1);
    EXPECT_EQ(g.rb(0xAC01 + 2 * i), texts[i]);
  }
  for (std::uint16_t a = 0xA995; a <= 0xA999; ++a) EXPECT_EQ(g.rb(a), 0);
  EXPECT_EQ(g.rb(0xA99A), 3);
  // The new entry is line 2: its first initial cell shows letter 0.
  EXPECT_EQ(g.rw(0xA993), 0xA535);
  EXPECT_EQ(g.rb(0xA535), 0x41);
  // The same cell reached from the start of the line: 0xA715 - 0x1E0 = 0xA535, which ties the
  // stored pointer to the line's layout.
  EXPECT_EQ(g.rb(0xA715 - 32 * 15), 0x41);
  EXPECT_EQ(g.rb(0xA990), 18);
}

}  // namespace
}  // namespace vantor::game
