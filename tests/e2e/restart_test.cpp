// New games started from the initials screen, with credits and in free
// play, in the application.
#include "e2e/rig.h"
#include "game/rommap.h"

namespace vantor::e2e {

namespace rom = ::vantor::game::rom;
namespace {

constexpr std::uint8_t kBlank = 241;
constexpr std::uint8_t kDsw0FreePlay = 0xF0;  // coin slot 1 switches all on

// Flies the autopilot until the initials entry (state 3, sub-state 10).
bool flyToInitials(Rig& r) {
  for (int f = 0; f < 100000; ++f) {
    if (r.state() == 3 && r.sub() == 10) return true;
    if (!r.fly()) return false;
  }
  return false;
}

// The table entry whose initials are these three codes, or -1.
int entryWith(const game::Game& g, std::uint8_t a, std::uint8_t b, std::uint8_t c) {
  for (int k = 0; k < 5; ++k) {
    const std::uint16_t e = static_cast<std::uint16_t>(0xAB08 + 8 * k);
    if (g.rb(e + 4) == a && g.rb(e + 5) == b && g.rb(e + 6) == c) return k;
  }
  return -1;
}

bool reachesPlay(Rig& r, int frames) {
  for (int f = 0; f < frames; ++f) {
    if (r.playing()) return true;
    if (!r.step()) return false;
  }
  return false;
}

TEST(AppRestart, CoinAndStartAtTheInitialsBeginANewGameAtOnce) {
  Rig r;
  ASSERT_EQ(r.start(), "");
  ASSERT_TRUE(r.idle(200) && r.press(kCoin) && r.idle(60) && r.press(kStart1));
  ASSERT_TRUE(flyToInitials(r)) << r.g().StopMessage();
  const int score = r.g().Score(0);
  ASSERT_TRUE(r.idle(40));
  ASSERT_TRUE(r.tap(kRight));
  ASSERT_TRUE(r.tap(kFire));  // the first initial: the second letter
  const std::uint8_t first = r.g().rb(rom::Letters.at + 1);
  // A coin alone changes nothing on the entry screen.
  ASSERT_TRUE(r.press(kCoin));
  EXPECT_EQ(r.g().rb(0xA986), 1);
  ASSERT_EQ(r.sub(), 10);
  ASSERT_TRUE(r.press(kStart1));
  EXPECT_EQ(r.g().rb(0xA986), 0) << "the credit is not taken";
  EXPECT_NE(r.g().rb(0xAD30), 0);
  EXPECT_NE(r.sub(), 10);
  // The entry keeps the initial entered and blanks for the rest.
  EXPECT_GE(entryWith(r.g(), first, kBlank, kBlank), 0) << "score " << score;
  ASSERT_TRUE(reachesPlay(r, 2000));
  EXPECT_EQ(r.g().Score(0), 0);
  EXPECT_EQ(r.g().rb(0xAD31), 0);  // one player
  ASSERT_TRUE(r.idle(60));
  r.shotNow("restart-from-initials");
  const AppRun a = replay(r, "restart");
  expectSameEvents(r, a);
}

TEST(AppRestart, FreePlayStartsFromTheAttractAndTheInitialsWithoutCredits) {
  Rig r;
  ASSERT_EQ(r.start(romsettest::kDsw1Default, kDsw0FreePlay), "");
  ASSERT_TRUE(r.idle(300));
  EXPECT_NE(r.g().rb(0xA9C0), 0) << "free play is off";
  ASSERT_TRUE(r.press(kCoin));
  EXPECT_EQ(r.g().rb(0xA986), 0) << "a coin counted in free play";
  EXPECT_EQ(r.state(), 1) << "a coin left the attract sequence in free play";
  ASSERT_TRUE(r.press(kStart1));
  EXPECT_NE(r.g().rb(0xAD30), 0) << "start in free play did not begin a game";
  EXPECT_EQ(r.g().rb(0xAD31), 0);
  ASSERT_TRUE(flyToInitials(r)) << r.g().StopMessage();
  ASSERT_TRUE(r.idle(40));
  // Player 2's start on the entry screen: a two-player game at once.
  ASSERT_TRUE(r.press(kStart2));
  EXPECT_NE(r.g().rb(0xAD30), 0);
  EXPECT_NE(r.g().rb(0xAD31), 0) << "not a two-player game";
  EXPECT_EQ(r.g().rb(0xA986), 0);
  EXPECT_GE(entryWith(r.g(), kBlank, kBlank, kBlank), 0) << "the abandoned entry is not blank";
  ASSERT_TRUE(reachesPlay(r, 2000));
  const AppRun a = replay(r, "freeplay");
  expectSameEvents(r, a);
}

TEST(AppRestart, NoNewGameFromTheInitialsWhileTheOtherPlayerHasLives) {
  Rig r;
  ASSERT_EQ(r.start(), "");
  ASSERT_TRUE(r.idle(200) && r.press(kCoin) && r.press(kCoin) && r.idle(60) && r.press(kStart2));
  ASSERT_TRUE(flyToInitials(r)) << r.g().StopMessage();
  const int out = r.g().rb(0xAD32);
  ASSERT_NE(r.g().rb(out ? 0xAD10 : 0xAD20), 0) << "the other player has no lives left";
  ASSERT_TRUE(r.idle(40));
  ASSERT_TRUE(r.press(kCoin));
  ASSERT_TRUE(r.press(kStart1));
  ASSERT_TRUE(r.press(kStart2));
  EXPECT_EQ(r.g().rb(0xA986), 1) << "a credit was taken";
  EXPECT_EQ(r.sub(), 10) << "the entry was abandoned";
  EXPECT_NE(r.g().rb(0xAD31), 0);
  // The entry runs out, and the other player's turn follows in the same
  // game.
  bool next = false;
  for (int f = 0; f < 4000 && !next; ++f) {
    ASSERT_TRUE(r.step());
    next = r.playing();
  }
  ASSERT_TRUE(next);
  EXPECT_EQ(r.g().rb(0xAD32), 1 - out);
  const AppRun a = replay(r, "twoplayer-initials");
  expectSameEvents(r, a);
}

}  // namespace
}  // namespace vantor::e2e
