// Lifetime figures that are never lost: counters stop at the int maximum,
// damaged files are kept as stats.json.bad, and sessions sharing one file
// add up instead of overwriting each other.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <memory>

#include "game/cells.h"
#include "game/game.h"
#include "stats/tracker.h"
#include "support/romfixture.h"

namespace vantor::stats {
namespace {

namespace fs = std::filesystem;

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

game::Event ev(int kind, int n = 0) {
  game::Event e;
  e.Kind = kind;
  e.Player = 0;
  e.N = n;
  return e;
}

TEST(Counters, StopAtTheIntMaximum) {
  auto g = std::make_unique<game::Game>();
  auto t = std::make_unique<Tracker>();
  t->Rebind(g.get());
  Counts full;
  for (auto f : {&Counts::Games, &Counts::Shots, &Counts::Hits, &Counts::Kills, &Counts::Bosses,
                 &Counts::Rescued, &Counts::Deaths, &Counts::Cleared})
    full.*f = INT_MAX;
  full.Stage.fill(INT_MAX);
  t->LifeP = {full, full};
  g->wb(game::cell::GameActive, 0xFF);
  g->wb(game::cell::Player2Saved, 3);  // a two-player game starts: both Games
  t->Frame();
  t->GameP = {full, full};
  for (int kind : {game::EventShot, game::EventHit, game::EventKill, game::EventBoss,
                   game::EventRescue, game::EventDeath, game::EventStageClear})
    t->Event(ev(kind, 1));
  EXPECT_EQ(t->LifeP[0].Accuracy(), 100);
  Counts wantGame = full;
  wantGame.BestChain = 1;
  EXPECT_EQ(t->LifeP[0], (Counts{full.Games, full.Shots, full.Hits, full.Kills, full.Stage,
                                 full.Bosses, full.Rescued, full.Deaths, full.Cleared, 1}));
  EXPECT_EQ(t->LifeP[1].Games, INT_MAX);
  EXPECT_EQ(t->GameP[0], wantGame);
}

// A file that cannot be decoded is moved to stats.json.bad at load, with a
// notice, and the next save writes a fresh file beside it.
TEST(StatsFile, DamagedFilesAreKeptAsBad) {
  const testing::TempDir tmp("stats-bad");
  const std::string dir = tmp.path();
  const std::string path = dir + "/stats.json";
  const std::string cases[] = {
      R"({"Life": {"Games": 7, "Shots": "x"}})",          // a wrong-typed field
      R"({"Life": {"Games": 7}} and more)",                // trailing text
      R"({"Life": {"Games": 7, "Kills": 2147483648}})",   // above the int range
      "{\"Life\": {\"Games\": 7, \"x\": \"" + std::string(70000, 'y') + "\"}}",  // over 64 KiB
  };
  for (const std::string& text : cases) {
    fs::remove(path + ".bad");
    std::ofstream(path) << text;
    auto t = std::make_unique<Tracker>();
    t->LifeP[0].Games = 1;
    const platform::SettingsLoad r = t->Load(path);
    EXPECT_TRUE(r.damaged && r.kept) << text.substr(0, 60);
    EXPECT_EQ(r.notice, "STATS.JSON DAMAGED: KEPT AS STATS.JSON.BAD");
    EXPECT_EQ(t->LifeP[0].Games, 1) << "a damaged file changed the figures";
    EXPECT_EQ(slurp(path + ".bad"), text);
    ASSERT_EQ(t->Save(path), "");
    EXPECT_EQ(slurp(path + ".bad"), text) << "the save replaced the kept file";
    Saved back;
    ASSERT_TRUE(Decode(slurp(path), back));
    EXPECT_EQ(back.Life.Games, 1);
  }
}

// Two sessions on one file: each save adds what that session counted since
// its own last save to what the file holds; BestChain takes the larger.
TEST(StatsFile, SessionsSharingAFileAddUp) {
  const testing::TempDir tmp("stats-shared");
  const std::string dir = tmp.path();
  const std::string path = dir + "/stats.json";
  Saved start;
  start.Life.Games = 10;
  start.Life.BestChain = 4;
  std::ofstream(path) << Encode(start);
  auto a = std::make_unique<Tracker>();
  auto b = std::make_unique<Tracker>();
  a->Load(path);
  b->Load(path);
  a->LifeP[0].Games += 1;
  a->LifeP[0].Shots += 5;
  b->LifeP[0].Games += 2;
  b->LifeP[0].BestChain = 9;
  b->LifeP[1].Kills += 3;
  ASSERT_EQ(a->Save(path), "");
  ASSERT_EQ(b->Save(path), "");
  Saved s;
  ASSERT_TRUE(Decode(slurp(path), s));
  EXPECT_EQ(s.Life.Games, 13);
  EXPECT_EQ(s.Life.Shots, 5);
  EXPECT_EQ(s.Life.BestChain, 9);
  EXPECT_EQ(s.Life2.Kills, 3);
  EXPECT_EQ(b->LifeP[0].Games, 13) << "the session shows what the file now holds";
  // A's next save brings only what A counted since its last one.
  a->LifeP[0].Games += 1;
  ASSERT_EQ(a->Save(path), "");
  ASSERT_TRUE(Decode(slurp(path), s));
  EXPECT_EQ(s.Life.Games, 14);
  EXPECT_EQ(s.Life.Shots, 5);
  EXPECT_EQ(s.Life.BestChain, 9);
  EXPECT_EQ(a->LifeP[0], s.Life);
  EXPECT_FALSE(a->Dirty);

  // Counted while a save was with the writer: kept on top of the result.
  const SaveRequest req = a->BeginSave();
  a->LifeP[0].Deaths += 2;
  Saved written;
  std::string notice;
  ASSERT_EQ(SaveShared(path, req, written, notice), "");
  a->FinishSave(req, written);
  EXPECT_EQ(a->LifeP[0].Deaths, 2);
  EXPECT_TRUE(a->Dirty) << "the deaths are not in the file yet";
  ASSERT_EQ(a->Save(path), "");
  ASSERT_TRUE(Decode(slurp(path), s));
  EXPECT_EQ(s.Life.Deaths, 2);
  EXPECT_EQ(s.Life.Games, 14);
}

}  // namespace
}  // namespace vantor::stats
