// Era-0 dropped objects and the rescue object: entry, drift, collection,
// the rising bonus and when no rescue object comes.
#include <gtest/gtest.h>

#include "enemies/enemyfix.h"

namespace vantor::game {
namespace {

using namespace enemytest;

RomFixture rescueRom() {
  RomFixture f;
  f.set(rom::BonusScores.at, {21, 22, 23, 24});      // score entries of rescues 1-4
  f.set(rom::BonusCodes.at, {140, 141, 142, 139});  // their bonus pictures
  f.set(rom::SndRescue.at, {0x66});
  for (std::uint8_t k = 0; k < 32; ++k) f.set(rom::RescueEntry.at + k, {static_cast<std::uint8_t>(0x30 + k)});
  return f;
}

// Collects the rescue object in record 15 and runs it until it is gone.
void collect(Game& g, std::uint8_t state) {
  put(g, 15, state, 100, 100);
  for (int i = 0; i < 80 && g.rb(cell::Rescue) != 0; ++i) g.bonusPlane();
}

TEST(Rescue, RisingBonusThenEntry15) {
  Recorder r;
  Game g = inPlay(rescueRom(), &r);
  std::vector<int> pictures;
  for (int n = 0; n < 6; ++n) {
    put(g, 15, 240, 100, 100);
    g.bonusPlane();
    EXPECT_EQ(g.rb(cell::Rescue), 59);
    pictures.push_back(g.rb(0xAA2F));
    EXPECT_EQ(g.rb(0xAA5E), 108);
    collect(g, 59);
    EXPECT_EQ(g.rb(0xA8FE), 240);  // the next appearance waits 240 odd frames
  }
  EXPECT_EQ(pictures, (std::vector<int>{140, 141, 142, 139, 143, 143}));
  EXPECT_EQ(scores(g), (std::vector<int>{21, 22, 23, 24, 15, 15}));
  EXPECT_EQ(r.numbers(EventRescue), (std::vector<int>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(g.rb(cell::RescueCount), 6);
  EXPECT_EQ(g.rb(cell::Objects), 255);  // the player flies on
}

TEST(Rescue, ScoredWhenTheCountReaches16) {
  Game g = inPlay(rescueRom());
  put(g, 15, 240, 100, 100);
  int frames = 0;
  while (scores(g).empty() && frames < 100) {
    g.bonusPlane();
    ++frames;
  }
  EXPECT_EQ(frames, 1 + (59 - 16) + 1);
  EXPECT_EQ(g.rb(cell::Rescue), 15);
}

TEST(Rescue, CollectedByTheBossDestruction) {
  Recorder r;
  Game g = inPlay(rescueRom(), &r);
  g.wb(cell::BossPhase, 255);
  g.wb(cell::BossHits, 0);
  put(g, 10, 239, 80, 80);
  put(g, 15, 255, 100, 100);
  g.stageBoss();
  EXPECT_EQ(g.rb(cell::Rescue), 160);
  for (int i = 0; i < 60; ++i) g.bonusPlane();
  EXPECT_EQ(scores(g), (std::vector<int>{2, 21}));
  EXPECT_EQ(r.numbers(EventRescue), std::vector<int>{1});
}

TEST(Rescue, EntersOnOddFramesOutsideTheBossPhase) {
  struct Case {
    const char* name;
    std::uint8_t era, boss, frame;
    bool enters;
  } cases[] = {
      {"era 0, odd frame", 0, 0, 1, true},   {"era 3", 3, 0, 7, true},
      {"even frame", 0, 0, 2, false},        {"boss phase", 0, 255, 1, false},
      {"era 4: never", 4, 0, 1, false},
  };
  for (const Case& c : cases) {
    Game g = inPlay(rescueRom());
    g.wb(cell::Era, c.era);
    g.wb(cell::BossPhase, c.boss);
    g.wb(cell::FrameCount, c.frame);
    g.wb(cell::PlayerHeading, 40);  // 2 * ((40 + 8) / 16) = 6
    g.wb(cell::RescueDelay, 1);
    g.bonusPlane();
    EXPECT_EQ(g.rb(cell::Rescue) == 255, c.enters) << c.name;
    if (!c.enters) continue;
    EXPECT_EQ(g.rb(0xAA5F), 0x36);
    EXPECT_EQ(g.rb(0xAA2E), 0x37);
    EXPECT_EQ(g.rw(0xA8FA), 0);
    EXPECT_EQ(g.rw(0xA8FC), 0x0040);
  }
  // In the boss phase the delay does not even count.
  Game g = inPlay(rescueRom());
  g.wb(cell::BossPhase, 255);
  g.wb(cell::FrameCount, 1);
  g.wb(cell::RescueDelay, 5);
  g.bonusPlane();
  EXPECT_EQ(g.rb(cell::RescueDelay), 5);
}

TEST(Rescue, DriftsAndLeavesAtTheBand) {
  Game g = inPlay(rescueRom());
  put(g, 15, 255, 100, 2);
  g.ww(0xA8FC, 0x0040);
  g.ww(cell::ScrollX, 0x0100);
  g.bonusPlane();
  EXPECT_EQ(g.rb(0xAA2E), 0);  // reached X 3, off screen: parked
  EXPECT_EQ(g.rb(cell::Rescue), 0);
  EXPECT_EQ(g.rb(cell::RescueDelay), 240);
}

TEST(Parachutes, DriftFallAndBurst) {
  RomFixture f;
  for (std::uint8_t i = 0; i < 16; ++i) f.set(rom::DropBurst.at + i, {static_cast<std::uint8_t>(0x90 + i)});
  f.set(rom::SndBurst.at, {0x71});
  Game g = inPlay(f);
  put(g, 12, 255, 150, 100);
  g.setX(1, 1);  // started below the player's line: drifts toward decreasing Y
  g.setX(3, 0);
  g.setX(5, 0);
  g.ww(0xA8C7, 0xFF00);
  g.parachutes();
  EXPECT_EQ(g.rb(0xAA59), 148);
  EXPECT_EQ(g.rb(0xA8C3), 0x80);
  EXPECT_EQ(g.rw(0xA8C7), 0xFF09);
  EXPECT_EQ(g.rb(0xAA28), 99);  // 100 - 1 + 9/256
  // Any value other than 0 in +1 drifts the same way.
  put(g, 13, 255, 150, 100);
  g.setX(1, 7);
  g.ww(0xA8D7, 0);
  g.parachutes();
  EXPECT_EQ(g.rb(0xAA5B), 148);
  // Freed in the frame X reaches 248.
  put(g, 14, 255, 100, 247);
  g.ww(0xA8E7, 0x0100);
  g.parachutes();
  EXPECT_EQ(g.rb(0xA8E0), 0);
  // Hit: 59 with its sound, pictures while 28 or more.
  put(g, 13, 240, 100, 100);
  g.parachutes();
  EXPECT_EQ(g.rb(0xA8D0), 58);
  EXPECT_EQ(g.rb(0xAA2B), 0x90 + ((58 / 4 - 7) & 15));
  EXPECT_EQ(g.rb(0xAA5A), 14);
  EXPECT_EQ(sounds(g), std::vector<int>{0x71});
  // Only in era 0.
  g.wb(cell::Era, 2);
  g.parachutes();
  EXPECT_EQ(g.rb(0xA8D0), 58);
}

}  // namespace
}  // namespace vantor::game
