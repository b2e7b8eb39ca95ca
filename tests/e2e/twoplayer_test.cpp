// A two-player game in the application: the players take turns at every
// lost life, and the landscape frame shows both players' blocks.
#include "e2e/rig.h"

namespace vantor::e2e {
namespace {

TEST(AppTwoPlayers, TurnsAlternateOnDeathsAndBothBlocksAreDrawn) {
  Rig r;
  ASSERT_EQ(r.start(), "");
  ASSERT_TRUE(r.idle(200));
  ASSERT_TRUE(r.press(kCoin));
  ASSERT_TRUE(r.press(kCoin));
  ASSERT_TRUE(r.idle(60));
  ASSERT_TRUE(r.press(kStart2));
  ASSERT_NE(r.g().rb(0xAD31), 0) << "not a two-player game";
  // The current player at the start of each turn, and for each lost life
  // the player who takes the next turn: the other one while that player
  // has lives left, else the same one.
  std::vector<int> turns, nextTurn;
  bool inTurn = false;
  std::size_t seen = 0;
  for (int f = 0; f < 100000 && r.state() == 3 && r.g().rb(0xAD30); ++f) {
    ASSERT_TRUE(r.fly()) << r.g().StopMessage();
    for (; seen < r.m->events.size(); ++seen) {
      const game::Event& e = r.m->events[seen];
      if (e.Kind != game::EventDeath) continue;
      const bool otherLives = r.g().rb(e.Player ? 0xAD10 : 0xAD20) != 0;
      nextTurn.push_back(otherLives ? 1 - e.Player : e.Player);
    }
    const bool playing = r.playing();
    // A turn begins at the start of play after a lost life (a cleared
    // stage goes on with the same turn).
    if (playing && !inTurn && nextTurn.size() + 1 > turns.size()) {
      turns.push_back(r.g().rb(0xAD32));
      if (turns.size() == 3) r.shotAt(r.frame() + 120, "landscape-two-players");
    }
    inTurn = playing;
  }
  EXPECT_EQ(r.g().rb(0xAD30), 0) << "the game did not end";
  ASSERT_GE(turns.size(), 4u);
  EXPECT_EQ(turns[0], 0);
  int switches = 0;
  for (std::size_t i = 1; i < turns.size(); ++i) {
    ASSERT_LE(i, nextTurn.size()) << "a turn began without a lost life";
    EXPECT_EQ(turns[i], nextTurn[i - 1]) << "turn " << i;
    switches += turns[i] != turns[i - 1];
  }
  EXPECT_GE(switches, 4);

  const AppRun a = replay(r, "twoplayers");
  expectSameEvents(r, a);
  expectStatsOfGame(r, a, 2);
  Picture p;
  ASSERT_TRUE(readPNG(shotPath("landscape-two-players"), p));
  EXPECT_GT(p.lit(kP1X0, kBlockY0, kP1X1, kBlockY1), 100);
  EXPECT_GT(p.lit(kP2X0, kBlockY0, kP2X1, kBlockY1), 100);
}

}  // namespace
}  // namespace vantor::e2e
