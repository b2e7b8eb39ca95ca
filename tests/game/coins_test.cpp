// Coin debounce, coinage, credit saturation, free play and the meters.
#include <gtest/gtest.h>

#include <string>

#include "game/game.h"
#include "support/romfixture.h"

namespace vantor::game {
namespace {

using testing::RomFixture;

// Runs coinHandling once per character: '1' coin 1 pressed, '.' released.
void feed(Game& g, const std::string& samples, std::uint8_t mask = 0x01) {
  for (char c : samples) {
    g.wb(0xA9AE, c == '1' ? mask : 0);
    g.coinHandling();
  }
}

Game coinGame(std::uint8_t coinage) {
  RomFixture fx;
  fx.set(rom::SndCoin.at, {0x05});  // coin sound
  Game g = fx.booted();
  g.wb(0xA9C9, coinage);
  g.wb(0xA9CC, coinage);
  return g;
}

TEST(Coins, DebounceCountsOnePressPerHold) {
  Game g = coinGame(0x01);
  feed(g, "..1111111111");
  EXPECT_EQ(g.rb(0xA986), 0x01);
  // A press after one released frame is not counted at all.
  feed(g, ".1");
  EXPECT_EQ(g.rb(0xA986), 0x01);
  feed(g, "..1");
  EXPECT_EQ(g.rb(0xA986), 0x02);
  // The very first sample after boot counts as a press (history was 0).
  Game h = coinGame(0x01);
  feed(h, "1");
  EXPECT_EQ(h.rb(0xA986), 0x01);
}

TEST(Coins, Coinage) {
  struct Case {
    std::uint8_t coinage;
    int coins;
    std::uint8_t credits;
  };
  const Case cases[] = {
      {0x01, 3, 0x03}, {0x11, 1, 0x00}, {0x11, 2, 0x01}, {0x11, 3, 0x01}, {0x11, 4, 0x02},
      {0x12, 1, 0x00}, {0x12, 2, 0x02}, {0x12, 4, 0x04}, {0x21, 3, 0x01}, {0x03, 2, 0x06},
  };
  for (const Case& c : cases) {
    Game g = coinGame(c.coinage);
    for (int i = 0; i < c.coins; ++i) feed(g, "..1");
    EXPECT_EQ(g.rb(0xA986), c.credits) << std::hex << int(c.coinage) << " x" << c.coins;
  }
}

TEST(Coins, CoinTwoAndService) {
  Game g = coinGame(0x01);
  feed(g, "..1", 0x02);
  EXPECT_EQ(g.rb(0xA986), 0x01);
  EXPECT_EQ(g.rb(0xA982), 1);
  feed(g, "..1", 0x04);  // service adds one credit
  EXPECT_EQ(g.rb(0xA986), 0x02);
  EXPECT_EQ(g.rb(0xAC43), 2);  // two coin sounds queued
  EXPECT_EQ(g.rb(0xAC44), 0x05);
}

TEST(Coins, CreditsSaturateAt99) {
  Game g = coinGame(0x02);
  g.wb(0xA986, 0x98);
  feed(g, "..1");
  EXPECT_EQ(g.rb(0xA986), 0x99);
  feed(g, "..1");
  EXPECT_EQ(g.rb(0xA986), 0x99);
  EXPECT_EQ(g.rb(0xA981), 2);  // still metered
}

TEST(Coins, FreePlaySoundsAndMetersButKeepsCredits) {
  RomFixture fx;
  fx.set(rom::SndCoin.at, {0x05});
  for (int i = 0; i < 16; ++i) fx.set(rom::Coinage.at + i, {0x01});
  Game g = fx.booted(0xF0);
  ASSERT_NE(g.rb(0xA9C0), 0);
  g.wb(0xA47F, 0x77);
  feed(g, "..1");
  EXPECT_EQ(g.rb(0xA986), 0);
  EXPECT_EQ(g.rb(0xA47F), 0x77);  // not reprinted
  EXPECT_EQ(g.rb(0xAC43), 1);
  EXPECT_EQ(g.rb(0xA981), 1);
}

TEST(Coins, MeterPulseIsOn24FramesAndOff24) {
  Game g = coinGame(0x11);  // first coin gives no credit: one pulse per frame
  feed(g, "..1");
  // The coin frame itself started the pulse: timer 48.
  EXPECT_EQ(g.rb(0xA984), 48);
  int frames = 1;
  while (g.rb(0xA981) != 0 && frames < 200) {
    feed(g, ".");
    ++frames;
  }
  EXPECT_EQ(frames, 49);  // 48 decrements after the start
  EXPECT_EQ(g.rb(0xA984), 0);
}

TEST(Coins, CreditFrameAdvancesMeterOneTwice) {
  Game g = coinGame(0x01);
  g.wb(0xA981, 1);
  g.wb(0xA984, 10);
  feed(g, "..");
  const std::uint8_t before = g.rb(0xA984);
  feed(g, "1");  // coin: meter +1, addCredits pulses once more, then the frame's pulse
  EXPECT_EQ(g.rb(0xA984), before - 2);
}

}  // namespace
}  // namespace vantor::game
