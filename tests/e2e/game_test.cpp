// One-player games in the application, flown by the autopilot: with 255
// lives through all five eras and back to the first; with the default
// three lives to a qualifying score, whose initials, entered through the
// key script, reach the table and the attract sequence.
#include <algorithm>
#include <set>

#include "e2e/rig.h"
#include "game/rommap.h"

namespace vantor::e2e {

namespace rom = ::vantor::game::rom;
namespace {

bool startOnePlayer(Rig& r) { return r.idle(200) && r.press(kCoin) && r.idle(60) && r.press(kStart1); }

// What one game to the wrap of the eras showed.
struct WrapRun {
  std::string stop;  // the machine's stop message, if it stopped
  bool wrapped = false, livesUp = false, levelRose = false, beamShot = false;
  int firstClearStage = -1, firstClearEra = -1;
  std::set<int> eras, bosses;  // eras in which play and the boss were pictured
};

// Plays a one-player game with 255 lives until stage 6 begins in era 0,
// asking for pictures of each era, a boss and the transition beam.
WrapRun flyToWrap(Rig& r) {
  WrapRun w;
  int level = -1, lives = -1;
  std::size_t seen = 0;
  for (int f = 0; f < 120000 && !w.wrapped; ++f) {
    if (!r.fly()) {
      w.stop = r.g().StopMessage();
      return w;
    }
    game::Game& g = r.g();
    const int era = g.rb(0xAD04);
    for (; seen < r.m->events.size(); ++seen) {
      const game::Event& e = r.m->events[seen];
      if (e.Kind == game::EventStageClear && w.firstClearStage < 0)
        w.firstClearStage = g.rb(0xAD01) - 1, w.firstClearEra = e.Stage;
      if (e.Kind == game::EventDeath) lives = -1;  // a new turn follows
    }
    if (r.playing()) {
      // Within one turn the level only rises with play time, and lives
      // only change by a bonus life.
      const int lv = g.rb(0xACC0), li = g.rb(0xAD00);
      if (level >= 0 && lv > level) w.levelRose = true;
      if (lives >= 0 && li == static_cast<std::uint8_t>(lives + 1)) w.livesUp = true;
      level = lv, lives = li;
      if (g.rb(0xAD02) < 12 && w.eras.insert(era).second) r.shotNow("era" + std::to_string(era));
      if (g.rb(0xAD0D) && g.rb(0xA8A0) == 255 && g.rb(0xAA24) > 40 && g.rb(0xAA24) < 200 && g.rb(0xAA55) > 60 &&
          g.rb(0xAA55) < 180 && w.bosses.insert(era).second)
        r.shotNow("boss-era" + std::to_string(era));
    } else {
      level = -1;
    }
    // The beam some steps out (0xA9F2 counts down from 255; an even count
    // follows a drawing step).
    if (!w.beamShot && r.sub() == 14 && g.rb(0xA9F0) == 1 && g.rb(0xA9F2) < 236 && (g.rb(0xA9F2) & 1) == 0) {
      w.beamShot = true;
      r.shotNow("beam");
    }
    if (g.rb(0xAD01) == 6 && era == 0) w.wrapped = true;
  }
  return w;
}

TEST(AppGame, AutopilotClearsStagesThroughEveryEraAndWraps) {
  // The autopilot's distance from the boss decides whether it shoots the
  // boss down or rams it; the first distance of these whose game clears
  // stage 1 is the game checked and replayed.
  std::unique_ptr<Rig> rig;
  WrapRun w;
  std::string tried;
  for (double range : {50.0, 70.0, 90.0, 110.0, 140.0, 40.0, 60.0, 80.0, 100.0, 0.0}) {
    rig = std::make_unique<Rig>();
    rig->bossRange = range;
    ASSERT_EQ(rig->start(romsettest::kDsw1Lives255), "");
    ASSERT_TRUE(startOnePlayer(*rig));
    w = flyToWrap(*rig);
    ASSERT_EQ(w.stop, "");
    tried += " " + std::to_string(static_cast<int>(range)) + ": stage " + std::to_string(w.firstClearStage);
    if (w.firstClearStage == 1) break;
  }
  Rig& r = *rig;
  std::printf("boss distance %d, %d frames, score %d;%s\n", static_cast<int>(r.bossRange), r.frame(), r.g().Score(0), tried.c_str());
  ASSERT_TRUE(w.wrapped) << "stage " << int(r.g().rb(0xAD01)) << " era " << int(r.g().rb(0xAD04));
  // Stage 1 (era 0) ends with its boss down and EventStageClear.
  ASSERT_EQ(w.firstClearStage, 1) << "first cleared stage by boss distance:" << tried;
  EXPECT_EQ(w.firstClearEra, 0);
  EXPECT_GT(r.m->count(game::EventBoss), 0);
  for (int k = 1; k <= 8; ++k) EXPECT_GT(r.m->count(k), 0) << "event kind " << k;
  EXPECT_EQ(w.eras.size(), 5u);
  EXPECT_TRUE(w.levelRose) << "the difficulty level never rose during a turn";
  EXPECT_TRUE(w.livesUp) << "no bonus life";
  EXPECT_EQ(w.bosses.size(), 5u);
  EXPECT_TRUE(w.beamShot);

  const AppRun a = replay(r, "wrap");
  expectSameEvents(r, a);
  expectStatsOfGame(r, a, 1);
  // Each era's sky fills its play field in a colour of its own.
  std::set<std::uint32_t> skies;
  for (int era = 0; era < 5; ++era) {
    Picture p;
    ASSERT_TRUE(readPNG(shotPath("era" + std::to_string(era)), p));
    skies.insert(p.commonest(80, 0, 304, 216));
  }
  EXPECT_EQ(skies.size(), 5u);
}

// The player's explosion is drawn in tiles straight into video RAM, and
// a turn after a lost life in the same era starts without a wipe: the
// last explosion picture is all that erases the ones before it, so after
// it the play field around the plane is the era's fill tile again.
TEST(AppGame, ExplosionLeavesNoDebrisForTheNextTurn) {
  Rig r;
  ASSERT_EQ(r.start(), "");
  ASSERT_TRUE(startOnePlayer(r));
  int turns = 0;
  bool inTurn = false;
  for (int f = 0; f < 40000 && turns < 3 && r.state() == 3; ++f) {
    ASSERT_TRUE(r.fly()) << r.g().StopMessage();
    const bool playing = r.playing();
    if (playing && !inTurn) {
      ++turns;
      const game::Game& g = r.g();
      // Tiles of the five pictures other than the fill tile.
      std::set<std::uint8_t> debris;
      for (int i = 0; i < 150; ++i) debris.insert(g.rb(static_cast<std::uint16_t>(rom::Picture0.at + i)));
      debris.erase(g.rb(0xAD0B));
      const int rows = g.rb(rom::PictureRows.at), cols = g.rb(rom::EndWord.at);
      for (int y = 0; y < rows; ++y)
        for (int x = 0; x < cols; ++x) {
          const std::uint16_t v = static_cast<std::uint16_t>(0xA5AF + 32 * y + x);
          EXPECT_FALSE(debris.count(g.rb(v))) << "turn " << turns << ", cell " << std::hex << v << ": tile "
                                              << std::dec << int(g.rb(v));
        }
    }
    inTurn = playing;
  }
  EXPECT_EQ(turns, 3);
  EXPECT_GE(r.m->count(game::EventDeath), 2);
}

// Three initials as tile codes; the table line of entry k shows them at
// 0xA531 + 2k and the two cells after it (32 apart).
struct Initials {
  std::uint8_t code[3];
};

int tableEntry(const game::Game& g, const Initials& in) {
  for (int k = 0; k < 5; ++k) {
    const std::uint16_t e = static_cast<std::uint16_t>(0xAB08 + 8 * k);
    if (g.rb(e + 4) == in.code[0] && g.rb(e + 5) == in.code[1] && g.rb(e + 6) == in.code[2]) return k;
  }
  return -1;
}

bool tableShows(const std::uint8_t* vram, int entry, const Initials& in) {
  const int v = 0x711 + 2 * entry - 0x400;  // offset of the rank label in video RAM
  return vram[v - 480] == in.code[0] && vram[v - 512] == in.code[1] && vram[v - 544] == in.code[2];
}

TEST(AppGame, InitialsFromTheKeyScriptReachTheTableAndTheAttract) {
  Rig r;
  ASSERT_EQ(r.start(), "");
  ASSERT_TRUE(startOnePlayer(r));
  int p2Blank = -1, lives = -1, bonusAt = -1;
  for (int f = 0; f < 100000 && !(r.state() == 3 && r.sub() == 10); ++f) {
    ASSERT_TRUE(r.fly()) << r.g().StopMessage();
    ASSERT_FALSE(r.state() == 1) << "game over without a qualifying score, " << r.g().Score(0);
    // Three lives and a bonus life at 10000 points: the lives go up once
    // the score's top byte reaches 0x01.
    if (r.playing()) {
      const int li = r.g().rb(0xAD00);
      if (lives >= 0 && li == lives + 1 && bonusAt < 0) bonusAt = r.g().rb(0xAD35);
      lives = li;
    } else {
      lives = -1;
    }
    if (p2Blank < 0 && r.playing() && r.g().rb(0xAD02) < 10) {
      p2Blank = r.frame() - 1;
      r.shotAt(p2Blank, "one-player");
    }
  }
  ASSERT_EQ(r.sub(), 10) << "no initials entry";
  EXPECT_EQ(bonusAt, 0x01) << "no bonus life at 10000 points";
  const std::uint8_t before = r.g().rb(0xAB0C);
  r.shotAt(r.frame() + 30, "initials-entry");
  ASSERT_TRUE(r.idle(40));
  // Each initial starts at the first letter: right twice and fire gives
  // the third; left twice (wrapping) and fire the second to last; right
  // and fire the second.
  ASSERT_TRUE(r.tap(kRight));
  ASSERT_TRUE(r.tap(kRight));
  ASSERT_TRUE(r.tap(kFire));
  ASSERT_TRUE(r.tap(kLeft));
  ASSERT_TRUE(r.tap(kLeft));
  ASSERT_TRUE(r.tap(kFire));
  ASSERT_TRUE(r.tap(kRight));
  r.shotNow("initials-typed");
  ASSERT_TRUE(r.tap(kFire));
  const Initials want = {{r.g().rb(rom::Letters.at + 2), r.g().rb(rom::Letters.at + 25), r.g().rb(rom::Letters.at + 1)}};
  const int entry = tableEntry(r.g(), want);
  ASSERT_GE(entry, 0) << "initials not in the table (first entry's were " << int(before) << ")";
  // On to the attract sequence's table, which shows them.
  int shownAt = -1;
  for (int i = 0; i < 4000 && shownAt < 0; ++i) {
    ASSERT_TRUE(r.step());
    if (r.state() == 1 && r.m->sub() == 6 && tableShows(r.g().vram.data(), entry, want)) shownAt = r.frame() - 1;
  }
  ASSERT_GE(shownAt, 0) << "the attract table does not show the initials";
  ASSERT_TRUE(r.idle(40));
  r.shotNow("highscores-with-initials");

  const AppRun a = replay(r, "initials", true);
  expectSameEvents(r, a);
  // The application's last frame: the same memory as the in-process
  // machine's, with the initials in the table and on the screen.
  ASSERT_EQ(a.trace.size(), r.in0.size() * headless::kTraceRecord);
  const auto* last = reinterpret_cast<const std::uint8_t*>(a.trace.data()) + (r.in0.size() - 1) * headless::kTraceRecord;
  EXPECT_TRUE(std::equal(last, last + 2048, r.g().ram.begin())) << "work RAM differs";
  EXPECT_TRUE(std::equal(last + 2048, last + 3072, r.g().vram.begin())) << "video RAM differs";
  const std::uint8_t* e = last + 0x308 + 8 * entry;  // 0xAB08 in work RAM
  EXPECT_EQ(e[4], want.code[0]);
  EXPECT_EQ(e[5], want.code[1]);
  EXPECT_EQ(e[6], want.code[2]);
  EXPECT_TRUE(tableShows(last + 2048, entry, want));

  // A one-player game's frame has player 1's block drawn and player 2's
  // empty.
  Picture p;
  ASSERT_TRUE(readPNG(shotPath("one-player"), p));
  EXPECT_GT(p.lit(kP1X0, kBlockY0, kP1X1, kBlockY1), 100);
  EXPECT_EQ(p.lit(kP2X0, kBlockY0, kP2X1, kBlockY1), 0);
}

}  // namespace
}  // namespace vantor::e2e
