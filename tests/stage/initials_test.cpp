// Initials entry: letter choice with its repeat rates, buttons, blinking,
// the timeout, and a new game started from the initials screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game.h"
#include "support/romfixture.h"

namespace vantor::game {
namespace {

using testing::RomFixture;

constexpr std::uint8_t kLeft = 0x01, kRight = 0x02, kFire = 0x10;
constexpr std::uint8_t kLetter0 = 0x41;  // letters 'A'.. as tiles 0x41 + i

RomFixture entryRom() {
  RomFixture fx;
  fx.jump(rom::PlayJumps.at, 10, 0x18C3).jump(rom::PlayJumps.at, 11, 0x12E2).jump(rom::PlayJumps.at, 12, 0x15B5);
  for (int i = 0; i < 27; ++i) {
    fx.set(static_cast<std::uint16_t>(rom::Letters.at + i), {static_cast<std::uint8_t>(kLetter0 + i)});
  }
  fx.word(rom::WipeTarget.at, 0xA400);  // a wipe of one ray
  // The texts of the table screen, empty.
  std::uint16_t at = 0x5800;
  for (std::uint8_t n : {0, 12, 19, 20, 21}) {
    fx.text(n, at, 0xA7E0, 16, {});
    at = static_cast<std::uint16_t>(at + 4);
  }
  return fx;
}

// Player 1 has just lost the last life of a one-player game with a score
// that becomes line 2 of the table; the table is on screen and the first
// Frame runs with frame counter 1.
Game entering(const RomFixture& fx) {
  Game g = fx.booted();
  g.wb(0xAD30, 0xFF);
  g.wb(0xA9AB, 3);
  g.wb(0xA9AC, 9);
  for (int k = 0; k < 5; ++k) {
    const std::uint16_t e = static_cast<std::uint16_t>(0xAB08 + 8 * k);
    g.wb(e, static_cast<std::uint8_t>(k));
    g.wb(e + 2, static_cast<std::uint8_t>(0x50 - 0x10 * k));  // 005000, 004000, ... 001000
  }
  g.wb(0xAD34, 0x35);  // 003500: between lines 1 and 2
  EXPECT_FALSE(g.run4cc3());
  g.play08b4();
  EXPECT_EQ(g.rb(0xA9AC), 10);
  g.wb(0xA980, 0);
  return g;
}

// Holds `bits` on player 1's controls for `frames` frames; returns the
// frame counters at which the current letter changed.
std::vector<int> hold(Game& g, std::uint8_t bits, int frames) {
  std::vector<int> at;
  g.In1 = static_cast<std::uint8_t>(~bits);
  for (int f = 0; f < frames; ++f) {
    const std::uint8_t before = g.rb(0xA999);
    g.Frame();
    if (g.rb(0xA999) != before) at.push_back(g.rb(0xA980));
  }
  return at;
}

// One press: one sample held, then two released samples.
void tap(Game& g, std::uint8_t bits, int times = 1) {
  for (int i = 0; i < times; ++i) {
    if (g.rb(0xA980) & 1) hold(g, 0, 1);  // line up on an odd frame
    hold(g, bits, 2);
    hold(g, 0, 4);
  }
}

TEST(Initials, HeldRightRepeatsEvery16FramesAndWraps) {
  const RomFixture fx = entryRom();
  Game g = entering(fx);
  g.wb(0xA999, 25);
  EXPECT_EQ(hold(g, kRight, 60), (std::vector<int>{2, 18, 34, 50}));
  EXPECT_EQ(g.rb(0xA999), 2) << "25 -> 26 -> 0 -> 1 -> 2";
  EXPECT_EQ(g.rb(0xA535), kLetter0 + 2);
  EXPECT_EQ(g.rb(0xA135), 16);
}

TEST(Initials, HeldLeftRepeatsEvery14FramesAndWraps) {
  const RomFixture fx = entryRom();
  Game g = entering(fx);
  g.wb(0xA999, 1);
  EXPECT_EQ(hold(g, kLeft, 50), (std::vector<int>{2, 16, 30, 44}));
  EXPECT_EQ(g.rb(0xA999), 24) << "1 -> 0 -> 26 -> 25 -> 24";
}

TEST(Initials, ButtonWinsOverADirectionInTheSameSample) {
  const RomFixture fx = entryRom();
  Game g = entering(fx);
  g.wb(0xA999, 4);
  EXPECT_EQ(hold(g, kFire | kRight, 10), (std::vector<int>{2}));
  EXPECT_EQ(g.rb(0xA999), 0) << "stored, and the next initial starts at letter 0";
  EXPECT_EQ(g.rb(0xAB08 + 16 + 4), kLetter0 + 4);
  EXPECT_EQ(g.rb(0xAB08 + 16 + 5), 241);
  EXPECT_EQ(g.rw(0xA993), 0xA515);
  // Control bit 5 is a button as well.
  hold(g, 0, 6);
  hold(g, 0x20, 2);
  EXPECT_EQ(g.rb(0xAB08 + 16 + 5), kLetter0);
  EXPECT_EQ(g.rw(0xA993), 0xA4F5);
}

TEST(Initials, ThreeLettersFillTheEntryAndHandOver) {
  const RomFixture fx = entryRom();
  Game g = entering(fx);
  tap(g, kRight, 2);
  tap(g, kFire);  // C
  tap(g, kFire);  // A
  tap(g, kLeft, 8);
  tap(g, kFire);  // T (0 -> 26 -> ... -> 19)
  const std::uint16_t e = 0xAB08 + 16;
  EXPECT_EQ(g.rb(e + 4), kLetter0 + 2);
  EXPECT_EQ(g.rb(e + 5), kLetter0 + 0);
  EXPECT_EQ(g.rb(e + 6), kLetter0 + 19);
  for (std::uint16_t v : {0xA535, 0xA515, 0xA4F5}) EXPECT_EQ(g.rb(v & 0xFBFF), 18) << "line colour";
  EXPECT_EQ(g.rb(0xA4F5), kLetter0 + 19);
  // play12e2 waits 60 frames (the taps above spent some), then play12fb's sub-state.
  EXPECT_EQ(g.rb(0xA9AC), 11);
  hold(g, 0, 60);
  EXPECT_EQ(g.rb(0xA9AC), 12);
}

TEST(Initials, TimesOutAfter2048FramesLeavingTheRestBlank) {
  const RomFixture fx = entryRom();
  Game g = entering(fx);
  tap(g, kRight);
  tap(g, kFire);  // B stored; the second initial is being edited
  int frames = 6 * 2;
  while (g.rb(0xA9AC) == 10 && frames < 4000) {
    hold(g, 0, 1);
    ++frames;
  }
  EXPECT_EQ(frames, 2048);
  EXPECT_EQ(g.rb(0xA9AC), 11);
  EXPECT_EQ(g.rb(0xA9EB), 60);
  EXPECT_EQ(g.rb(0xA515), 241) << "the letter being edited is blanked";
  const std::uint16_t e = 0xAB08 + 16;
  EXPECT_EQ(g.rb(e + 4), kLetter0 + 1);
  EXPECT_EQ(g.rb(e + 5), 241);
  EXPECT_EQ(g.rb(e + 6), 241);
}

TEST(Initials, LetterBlinksEvery32Frames) {
  const RomFixture fx = entryRom();
  Game g = entering(fx);
  std::string colours;
  for (int f = 0; f < 128; ++f) {
    hold(g, 0, 1);
    colours += g.rb(0xA135) == 20 ? 'B' : g.rb(0xA135) == 16 ? '-' : '?';
  }
  EXPECT_EQ(colours, std::string(30, '-') + std::string(32, 'B') + std::string(32, '-') +
                         std::string(32, 'B') + std::string(2, '-'));
}

TEST(Initials, NewGameFromTheInitialsScreen) {
  const RomFixture fx = entryRom();
  enum Outcome { None, One, Two };
  struct Case {
    const char* what;
    std::uint8_t p2Lives, freePlay, credits, buttons;
    Outcome out;
  };
  const Case cases[] = {
      {"other player still has lives", 2, 0, 0x02, 0x08, None},
      {"no credits", 0, 0, 0x00, 0x08, None},
      {"one credit, start 1", 0, 0, 0x01, 0x08, One},
      {"one credit, start 2", 0, 0, 0x01, 0x10, None},
      {"one credit, both", 0, 0, 0x01, 0x18, None},
      {"two credits, none", 0, 0, 0x02, 0x00, None},
      {"two credits, start 1", 0, 0, 0x02, 0x08, One},
      {"two credits, start 2", 0, 0, 0x02, 0x10, Two},
      {"ten credits, both", 0, 0, 0x10, 0x18, Two},
      {"free play, start 2", 0, 0xFF, 0x00, 0x10, Two},
      {"free play, no button", 0, 0xFF, 0x00, 0x00, None},
  };
  for (const Case& c : cases) {
    Game g = entering(fx);
    g.wb(0xAD20, c.p2Lives);
    g.wb(0xA9C0, c.freePlay);
    g.wb(0xA986, c.credits);
    g.wb(0xA9AE, c.buttons);
    g.wb(0xAA41, 50);
    g.wb(0xAA6F, 50);
    g.initialsTail();
    if (c.out == None) {
      EXPECT_EQ(g.rb(0xA9AC), 10) << c.what;
      EXPECT_EQ(g.rb(0xAA6F), 50) << c.what;
      continue;
    }
    EXPECT_EQ(g.rb(0xA9AB), 3) << c.what;
    EXPECT_EQ(g.rb(0xA9AC), 0) << c.what;
    EXPECT_EQ(g.rb(0xAD30), 0xFF) << c.what;
    EXPECT_EQ(g.rb(0xAD31), c.out == Two ? 0xFF : 0) << c.what;
    EXPECT_EQ(g.rb(0xAA41), 0) << c.what;
    EXPECT_EQ(g.rb(0xAA6F), 0) << c.what;
    if (!c.freePlay) {
      const int taken = c.out == Two ? 2 : 1;
      const int left = (c.credits >> 4) * 10 + (c.credits & 15) - taken;
      EXPECT_EQ(g.rb(0xA986), ((left / 10) << 4) | (left % 10)) << c.what;
    }
  }
}

}  // namespace
}  // namespace vantor::game
