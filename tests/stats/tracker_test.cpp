// The statistics tracker: event counting, game start detection and the
// "stats.json" file.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "game/cells.h"
#include "game/game.h"
#include "stats/tracker.h"
#include "support/failwrite.h"
#include "support/romfixture.h"

namespace vantor::stats {
namespace {

using game::Event;
namespace cell = game::cell;

// A machine in a game; player 2's saved record holds `p2Lives`.
std::unique_ptr<game::Game> inGame(int p2Lives) {
  auto g = std::make_unique<game::Game>();
  g->wb(cell::GameActive, 0xFF);
  g->wb(cell::Player, 3);
  g->wb(cell::Player2Saved, static_cast<std::uint8_t>(p2Lives));
  // Rebind receives a raw pointer to this machine, so the caller has to hold the returned object
  // for as long as its tracker is in use.
  return g;
}

Event ev(int kind, int player = 0, int stage = 0, int n = 0) {
  Event e;
  e.Kind = kind;
  e.Player = player;
  e.Stage = stage;
  e.N = n;
  return e;
}

TEST(Tracker, EventsCountIntoTheGameAndTheLifetime) {
  auto g = inGame(0);
  // Order matters in this setup: Rebind attaches the machine, then Frame sees GameActive set and
  // starts the game. Without that Frame, Playing stays false and the events below are dropped.
  auto t = std::make_unique<Tracker>();
  t->Rebind(g.get());
  t->Frame();
  ASSERT_TRUE(t->Playing);
  t->Dirty = false;
  struct Case {
    int kind, stage, n;
    // A member pointer lets one loop check a different counter per row, in both the game's and the
    // lifetime's Counts.
    int Counts::*field;
  } cases[] = {
      {game::EventShot, 0, 0, &Counts::Shots},     {game::EventHit, 0, 0, &Counts::Hits},
      {game::EventKill, 2, 3, &Counts::Kills},     {game::EventBoss, 0, 0, &Counts::Bosses},
      {game::EventRescue, 0, 1, &Counts::Rescued}, {game::EventDeath, 0, 0, &Counts::Deaths},
      {game::EventStageClear, 0, 0, &Counts::Cleared},
  };
  for (const Case& c : cases) {
    // Cleared on each round so that the check below sees this event's own effect, not what an
    // earlier one left.
    t->Dirty = false;
    const int before = t->LifeP[0].*c.field;
    t->Event(ev(c.kind, 0, c.stage, c.n));
    EXPECT_EQ(t->GameP[0].*c.field, 1) << c.kind;
    EXPECT_EQ(t->LifeP[0].*c.field, before + 1) << c.kind;
    EXPECT_TRUE(t->Dirty) << c.kind;
  }
  // The kill row alone has stage 2, so one kill lands in slot 2 and the other events leave the
  // per-stage kills alone.
  EXPECT_EQ(t->GameP[0].Stage, (std::array<int, 5>{0, 0, 1, 0, 0}));
  // Era outside 0..4 counts under era 0; the best chain keeps the maximum.
  t->Event(ev(game::EventKill, 0, 7, 12));
  // Eras 7 and -1 both fall into slot 0, which makes 2. The chains arrive as 3, 12 and 9, so the
  // best goes 3, 12, 12.
  t->Event(ev(game::EventKill, 0, -1, 9));
  EXPECT_EQ(t->GameP[0].Stage[0], 2);
  EXPECT_EQ(t->GameP[0].BestChain, 12);
  EXPECT_EQ(t->LifeP[0].BestChain, 12);
  // Score and unknown events, players outside 0..1: nothing at all.
  const Tracker before = *t;
  // The copy above holds the counts to compare with; Dirty is cleared after it because an ignored
  // event must not ask for a save either.
  t->Dirty = false;
  for (const Event& e : {ev(game::EventScore), ev(99), ev(game::EventShot, 2), ev(game::EventShot, -1)}) {
    t->Event(e);
  }
  EXPECT_FALSE(t->Dirty);
  EXPECT_EQ(t->GameP, before.GameP);
  EXPECT_EQ(t->LifeP, before.LifeP);
  // Player 2's events go to position 1.
  t->Event(ev(game::EventShot, 1));
  // The machine was made with no lives for player 2, yet the shot counts: Event goes by the player
  // index, not by how many players are in the game.
  EXPECT_EQ(t->GameP[1].Shots, 1);
  EXPECT_EQ(t->LifeP[1].Shots, 1);
}

TEST(Tracker, EventsReachItThroughTheMachineOnlyDuringAGame) {
  auto g = inGame(0);
  auto t = std::make_unique<Tracker>();
  t->Rebind(g.get());
  g->emit(game::EventShot, 0, 0);  // before the first frame: not playing
  EXPECT_EQ(t->LifeP[0].Shots, 0);
  // This frame notices the running game and sets Playing; from here on a shot emitted by the
  // machine reaches the counters.
  t->Frame();
  g->emit(game::EventShot, 0, 0);
  EXPECT_EQ(t->LifeP[0].Shots, 1);
  // A rebind (machine reset) clears Playing.
  t->Rebind(g.get());
  // GameActive is still 0xFF in memory, but no Frame has run since the rebind, so this shot is
  // dropped and the lifetime stays at 1.
  g->emit(game::EventShot, 0, 0);
  EXPECT_EQ(t->LifeP[0].Shots, 1);
}

TEST(Tracker, GameStartCountsEachPlayerPosition) {
  // Player 2's saved lives decide the number of players: 0 makes a one-player game, 3 a two-player
  // game.
  for (int p2 : {0, 3}) {
    SCOPED_TRACE(p2);
    auto g = inGame(p2);
    // Start outside a game, so that the tracker sees the change from inactive to active.
    g->wb(cell::GameActive, 0);
    auto t = std::make_unique<Tracker>();
    t->Rebind(g.get());
    // A marker value: it has to survive idle frames and be cleared when the next game starts, as
    // the two checks on it below show.
    t->GameP[0].Kills = 40;  // the last game's figures, still shown
    t->Frame();
    EXPECT_FALSE(t->Playing);
    EXPECT_EQ(t->GameP[0].Kills, 40);
    g->wb(cell::GameActive, 0xFF);
    // GameActive went from 0 to 0xFF since the last frame. That change resets the game's figures
    // and adds one game to each position taking part.
    t->Frame();
    EXPECT_TRUE(t->Playing);
    EXPECT_TRUE(t->Dirty);
    EXPECT_EQ(t->GameP[0].Kills, 0);
    EXPECT_EQ(t->Players, p2 ? 2 : 1);
    EXPECT_EQ(t->LifeP[0].Games, 1);
    EXPECT_EQ(t->GameP[0].Games, 1);
    EXPECT_EQ(t->LifeP[1].Games, p2 ? 1 : 0);
    EXPECT_EQ(t->GameP[1].Games, p2 ? 1 : 0);
    // Games are counted on the change, not per active frame; otherwise this second frame would
    // make it 2.
    t->Frame();  // still the same game
    EXPECT_EQ(t->LifeP[0].Games, 1);
    g->wb(cell::CurPlayer, 0xFF);
    t->Frame();
    EXPECT_EQ(t->Cur, 1);
    g->wb(cell::GameActive, 0);  // game over: Cur and the figures stay
    // The high score is packed decimal, low byte first: 0x50 gives 50 and 0x12 gives 12 hundreds,
    // together 1250. It is read here although no game is running.
    g->wb(cell::HiScoreLow, 0x50);
    g->wb(cell::HiScoreLow + 1, 0x12);
    t->Frame();
    EXPECT_FALSE(t->Playing);
    EXPECT_EQ(t->Cur, 1);
    EXPECT_EQ(t->High, 1250);
  }
}

TEST(Counts, Accuracy) {
  Counts c;
  // With no shots there is nothing to divide by, so the result is defined as 0.
  EXPECT_EQ(c.Accuracy(), 0);
  c.Shots = 3;
  c.Hits = 1;
  // Whole percent: 100 * 1 / 3 is 33.3 and gives 33.
  EXPECT_EQ(c.Accuracy(), 33);
  c.Hits = 3;
  EXPECT_EQ(c.Accuracy(), 100);
}

Saved known() {
  Saved s;
  // The values go in by position, so they depend on the order in which Counts declares its fields;
  // swapping two int fields would still compile and mix up the figures. The stage list adds up to
  // the 950 kills.
  s.Life = {12, 3400, 1200, 950, {500, 200, 150, 60, 40}, 7, 3, 30, 25, 14};
  s.Life2.Games = 1;
  // Two kills in the last era beside a Kills of 0: the file code keeps such figures as they are
  // and does not check one against the other.
  s.Life2.Stage[4] = 2;
  return s;
}

// The exact bytes of a save of known(): one space of indent per level, zeros written out, no
// newline at the end. Any change to the format shows up here.
constexpr const char* kKnownText =
    "{\n"
    " \"Life\": {\n"
    "  \"Games\": 12,\n"
    "  \"Shots\": 3400,\n"
    "  \"Hits\": 1200,\n"
    "  \"Kills\": 950,\n"
    "  \"Stage\": [\n"
    "   500,\n"
    "   200,\n"
    "   150,\n"
    "   60,\n"
    "   40\n"
    "  ],\n"
    "  \"Bosses\": 7,\n"
    "  \"Rescued\": 3,\n"
    "  \"Deaths\": 30,\n"
    "  \"Cleared\": 25,\n"
    "  \"BestChain\": 14\n"
    " },\n"
    " \"Life2\": {\n"
    "  \"Games\": 1,\n"
    "  \"Shots\": 0,\n"
    "  \"Hits\": 0,\n"
    "  \"Kills\": 0,\n"
    "  \"Stage\": [\n"
    "   0,\n"
    "   0,\n"
    "   0,\n"
    "   0,\n"
    "   2\n"
    "  ],\n"
    "  \"Bosses\": 0,\n"
    "  \"Rescued\": 0,\n"
    "  \"Deaths\": 0,\n"
    "  \"Cleared\": 0,\n"
    "  \"BestChain\": 0\n"
    " }\n"
    "}";

std::string slurp(const std::string& path) {
  // Binary mode keeps the bytes unchanged for the exact comparison. A file that cannot be opened
  // reads as an empty string.
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

TEST(StatsFile, SaveWritesTheExactTextAtomically) {
  const testing::TempDir tmp("stats");
  const std::string dir = tmp.path();
  const std::string path = dir + "/stats.json";
  auto t = std::make_unique<Tracker>();
  const Saved s = known();
  t->LifeP = {s.Life, s.Life2};
  t->Dirty = true;
  // Save returns an empty string on success and the error text otherwise.
  ASSERT_EQ(t->Save(path), "");
  EXPECT_FALSE(t->Dirty);
  EXPECT_EQ(slurp(path), kKnownText);
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
  ASSERT_EQ(t->Save(path), "");  // replaces the file
  EXPECT_EQ(slurp(path), kKnownText) << "nothing new counted: the same figures";
  // The folder may hold stats.json and the lock file; a leftover temporary file would make the
  // count 2.
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    files += e.is_regular_file() && e.path().filename() != "settings.lock";
  EXPECT_EQ(files, 1);
  // A failed save reports the error and stays dirty, to be tried again.
  t->Dirty = true;
  EXPECT_NE(t->Save(dir + "/no/such/folder/stats.json"), "");
  EXPECT_TRUE(t->Dirty);
}

TEST(StatsFile, AFailedSaveLeavesTheOldFile) {
  const testing::TempDir tmp("statsfail");
  const std::string dir = tmp.path();
  const std::string path = dir + "/stats.json";
  auto t = std::make_unique<Tracker>();
  const Saved s = known();
  t->LifeP = {s.Life, s.Life2};
  ASSERT_EQ(t->Save(path), "");
  // Now 13 games, so the text to be written differs from the old file and an overwrite could not
  // go unnoticed.
  t->LifeP[0].Games += 1;
  {
    testing::FileSizeLimit full(16);  // the disk fills up during the write
    EXPECT_NE(t->Save(path), "");
  }
  EXPECT_EQ(slurp(path), kKnownText);
  {
    // The file itself stays writable for its owner. The save must fail because the folder takes no
    // new file, where a plain rewrite in place would get through.
    testing::ReadOnlyFolder ro(dir);
    if (ro.effective()) {
      EXPECT_NE(t->Save(path), "");
      EXPECT_EQ(slurp(path), kKnownText);
    }
  }
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    files += e.is_regular_file() && e.path().filename() != "settings.lock";
  EXPECT_EQ(files, 1) << "temporary file left behind";
}

TEST(StatsFile, LoadMatchesKeysWithoutCase) {
  const testing::TempDir tmp("statsload");
  const std::string dir = tmp.path();
  const std::string path = dir + "/stats.json";
  std::string text = kKnownText;
  // Each pair is replaced once, at its first match. Together they change the case of keys, add
  // unknown keys of other types, and lengthen Stage beyond five entries; the extra entries are
  // ignored, even the string.
  for (auto [from, to] : {std::pair{"\"Life\"", "\"lIFE\""}, {"\"BestChain\": 14", "\"bestchain\": 14"},
                          {"\"Games\": 12", "\"GAMES\": 12, \"Extra\": [1, 2], \"x\": \"y\""},
                          {"   40\n", "   40,\n 99, \"junk\"\n"}}) {
    const std::size_t at = text.find(from);
    // Stops the test if kKnownText no longer contains the piece, since replace would throw on
    // npos.
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, std::string(from).size(), to);
  }
  // The stream is a temporary, so the file is closed at the end of this statement, before Load
  // opens it.
  std::ofstream(path, std::ios::binary) << text;
  auto t = std::make_unique<Tracker>();
  t->Load(path);
  const Saved s = known();
  EXPECT_EQ(t->LifeP[0], s.Life);
  EXPECT_EQ(t->LifeP[1], s.Life2);
  EXPECT_FALSE(t->Dirty);

  // Missing keys leave zero.
  std::ofstream(path, std::ios::binary) << "{\"Life2\": {\"Kills\": 5}}";
  // The same tracker still holds the figures loaded above, so the zeros show that a load replaces
  // the old values and does not merge into them.
  t->Load(path);
  EXPECT_EQ(t->LifeP[0], Counts{});
  EXPECT_EQ(t->LifeP[1].Kills, 5);
}

TEST(StatsFile, FailedLoadsChangeNothing) {
  const testing::TempDir tmp("statsbad");
  const std::string dir = tmp.path();
  const std::string path = dir + "/stats.json";
  auto t = std::make_unique<Tracker>();
  // Nonzero values in both positions, so that a reset or a half-applied load would show.
  t->LifeP[0].Kills = 77;
  t->LifeP[1].Games = 4;
  t->Load(dir + "/missing.json");
  // The third text breaks off after a valid Kills of 1, so nothing may be applied before the whole
  // file has parsed. 99999999999 does not fit a 32-bit int and must fail instead of wrapping.
  for (const char* bad : {"", "{", "{\"Life\": {\"Kills\": 1}", "[1, 2]", "{\"Life\": {\"Kills\": \"many\"}}",
                          "{\"Life\": {\"Kills\": 1.5}}", "{\"Life\": {\"Stage\": 3}}",
                          "{\"Life\": {\"Kills\": 99999999999}}", "{\"Life\": 5}", "null", " null "}) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bad;
    t->Load(path);
    EXPECT_EQ(t->LifeP[0].Kills, 77) << bad;
    EXPECT_EQ(t->LifeP[1].Games, 4) << bad;
  }
}

}  // namespace
}  // namespace vantor::stats
