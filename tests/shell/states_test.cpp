// Pause, the quick state and rewind, through the headless runner over the
// open ROM set: what the trace records and the audio show tick by tick.
#include <filesystem>

#include "app/app.h"
#include "app/snapshot.h"
#include "platform/headless/host.h"
#include "shell.h"

namespace vantor::shell {
namespace {

namespace fs = std::filesystem;

// A script line: key together with the game inputs g.
std::string with(const std::string& key, const std::string& g) { return g == "-" ? key : key + "," + g; }

bool silent(const std::string& a) { return a.find_first_not_of('\0') == std::string::npos; }

TEST(Pause, EachPauseInputHoldsMachineAndSoundAndResumesExactly) {
  const testing::TempDir tmp("pause");
  const std::string dir = tmp.path();
  Outputs ref;
  ASSERT_EQ(runIn(dir + "/ref", {kOpenSet, "--frames=700"}, script(700, play), ref), "");
  ASSERT_EQ(ref.records(), 700);
  for (const char* key : {"F6", "Pause", "Pad.16"}) {
    SCOPED_TRACE(key);
    // Paused at the start of tick 300, resumed at the start of tick 400,
    // then the inputs the reference run had from tick 300 on.
    Outputs p;
    ASSERT_EQ(runIn(dir + "/" + key, {kOpenSet, "--frames=800"}, script(800, [&](int f) {
                      if (f == 300) return with(key, play(300));
                      if (f == 400) return with(key, play(300));
                      if (f > 300 && f < 400) return std::string("Z,ArrowLeft,Digit5");  // ignored
                      return play(f < 400 ? f : f - 100);
                    }),
                    p),
              "");
    ASSERT_EQ(p.records(), 800);
    for (int t = 300; t < 400; ++t) {
      ASSERT_TRUE(p.record(t) == ref.record(299)) << t;
      ASSERT_TRUE(silent(p.audio(t))) << t;
    }
    for (int t = 400; t < 800; ++t) {
      ASSERT_TRUE(p.record(t) == ref.record(t - 100)) << t;
      ASSERT_TRUE(p.audio(t) == ref.audio(t - 100)) << t;
    }
  }
}

TEST(Pause, WindowWithoutFocusHoldsUnlessSwitchedOff) {
  for (bool option : {true, false}) {
    const testing::TempDir tmp("focus");
    const std::string dir = tmp.path();
    platform::MakeDirs(dir);
    platform::WriteFileAtomic(dir + "/options.json",
                              option ? "{}" : R"({"pauseOnFocusLoss":false})");
    platform::headless::Host host;
    app::App a(host);
    app::StartOptions o;
    o.romset = kOpenSet;
    o.userConfig = false;
    o.configDir = dir;
    ASSERT_EQ(a.Start(o), "");
    for (int i = 0; i < 5; ++i) host.Tick(a);
    const std::uint8_t before = a.g->rb(0xA980);
    host.input().focused = false;
    for (int i = 0; i < 5; ++i) host.Tick(a);
    EXPECT_EQ(a.g->rb(0xA980), option ? before : static_cast<std::uint8_t>(before + 5));
    EXPECT_EQ(a.time.focusHeld(), option);
    host.input().focused = true;
    host.Tick(a);
    EXPECT_FALSE(a.time.focusHeld());
    EXPECT_EQ(a.g->rb(0xA980), static_cast<std::uint8_t>(before + (option ? 1 : 6)));
  }
}

TEST(QuickState, LoadRepeatsTheRunAfterTheSaveExactly) {
  const testing::TempDir tmp("quick");
  const std::string dir = tmp.path();
  // Saved at the start of tick 400, loaded at the start of tick 700, with
  // the same inputs after the load as after the save.
  Outputs r;
  ASSERT_EQ(runIn(dir, {kOpenSet, "--frames=1000"}, script(1000, [](int f) {
                    const std::string g = play(f < 700 ? f : f - 300);
                    if (f == 400) return with("F5", g);
                    if (f == 700) return with("F9", g);
                    return g;
                  }),
                  r),
            "");
  ASSERT_EQ(r.records(), 1000);
  EXPECT_FALSE(r.record(699) == r.record(399));
  for (int i = 0; i < 300; ++i) {
    ASSERT_TRUE(r.record(700 + i) == r.record(400 + i)) << i;
    ASSERT_TRUE(r.audio(700 + i) == r.audio(400 + i)) << i;
  }
  EXPECT_FALSE(silent(r.wav.substr(44 + 700 * kTickAudio, 300 * kTickAudio)));
}

std::string stateFileOf(const Shell& s) {
  for (const auto& e : fs::directory_iterator(s.cfg + "/states")) return e.path().string();
  return {};
}

TEST(QuickState, FileSurvivesARestartAndHostileFilesAreRefused) {
  using platform::Key;
  const testing::TempDir tmp("qfile");
  const std::string cfg = tmp.path() + "/cfg";
  std::string saved;
  {
    Shell s(cfg);
    ASSERT_EQ(s.start(), "");
    s.tick({Key::F9});
    EXPECT_EQ(s.a->noticeMsg, "NO STATE");
    s.run(200);
    s.tick({Key::F5});
    EXPECT_EQ(s.a->noticeMsg, "STATE SAVED");
    const std::string p = stateFileOf(s);
    ASSERT_FALSE(p.empty());
    // states/<16 hex digits>.state
    EXPECT_EQ(fs::path(p).filename().string().size(), 16u + 6u);
    platform::ReadFile(p, saved);
  }
  {
    Shell s(cfg);  // a new run: the file brings the state back
    ASSERT_EQ(s.start(), "");
    s.run(10);
    s.tick({Key::F9});
    EXPECT_EQ(s.a->noticeMsg, "STATE LOADED");
    // The save was at the start of the 202nd tick and the load came before
    // the frame of its tick: 202 frames.
    Shell ref(cfg);
    ASSERT_EQ(ref.start(), "");
    ref.run(202);
    EXPECT_TRUE(s.a->g->ram == ref.a->g->ram);
  }
  const std::string p = cfg + "/states/" + fs::path(stateFileOf(Shell(cfg))).filename().string();
  std::string foreignRom = saved, newer = saved, flipped = saved, longer = saved + "x";
  foreignRom[10] ^= 1;
  newer[8] = 2;
  flipped[saved.size() / 2] ^= 0x40;
  struct Case {
    std::string bytes, notice;
  } cases[] = {
      {"", "STATE REFUSED: NOT A STATE FILE"},
      {saved.substr(0, saved.size() / 2), "STATE REFUSED: TRUNCATED"},
      {longer, "STATE REFUSED: TRUNCATED"},
      {flipped, "STATE REFUSED: DAMAGED"},
      {newer, "STATE REFUSED: MADE BY A NEWER VERSION"},
      {foreignRom, "STATE REFUSED: ANOTHER ROM SET"},
      {std::string(5000, '\x5a'), "STATE REFUSED: NOT A STATE FILE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.notice);
    platform::WriteFileAtomic(p, c.bytes);
    Shell s(cfg);
    ASSERT_EQ(s.start(), "");
    s.run(50);
    s.tick({Key::F9});
    EXPECT_EQ(s.a->noticeMsg, c.notice);
    // Nothing was loaded: the tick ran one plain frame.
    Shell ref(cfg);
    ASSERT_EQ(ref.start(), "");
    ref.run(51);
    EXPECT_TRUE(s.a->g->ram == ref.a->g->ram);
  }
  {
    Shell s(cfg);  // a folder where the file should be
    fs::remove(p);
    fs::create_directories(p);
    ASSERT_EQ(s.start(), "");
    s.tick({Key::F9});
    EXPECT_EQ(s.a->noticeMsg.rfind("STATE REFUSED", 0), 0u) << s.a->noticeMsg;
  }
}

TEST(QuickState, LifetimeStatisticsKeepCountingAcrossALoad) {
  using platform::Key;
  Shell s("");
  ASSERT_EQ(s.start(), "");
  s.run(20);
  s.tick({Key::F5});  // before any game
  const auto game = [&] {
    for (int i = 0; i < 4; ++i) s.tick({Key::Digit5});
    s.run(60);
    for (int i = 0; i < 4; ++i) s.tick({Key::Digit1});
    s.run(60);
  };
  game();
  ASSERT_EQ(s.a->tr->LifeP[0].Games, 1);
  ASSERT_EQ(s.a->tr->GameP[0].Games, 1);
  s.tick({Key::F9});
  EXPECT_EQ(s.a->tr->LifeP[0].Games, 1);  // not taken back
  EXPECT_EQ(s.a->tr->GameP[0].Games, 0);  // the panel's game figures are the state's
  game();
  EXPECT_EQ(s.a->tr->LifeP[0].Games, 2);
}

TEST(QuickState, APausedMachineSavesAndLoadsAndStaysPaused) {
  using platform::Key;
  Shell s("");
  ASSERT_EQ(s.start(), "");
  s.run(50);
  s.tick({Key::F6});
  const auto atSave = s.a->g->ram;
  s.tick({Key::F5});
  EXPECT_EQ(s.a->noticeMsg, "STATE SAVED");
  s.tick({Key::F6});
  s.run(40);
  s.tick({Key::F6});
  s.tick({Key::F9});
  EXPECT_EQ(s.a->noticeMsg, "STATE LOADED");
  EXPECT_TRUE(s.a->g->ram == atSave);
  s.run(5);
  EXPECT_TRUE(s.a->time.paused());
  EXPECT_TRUE(s.a->g->ram == atSave);
}

TEST(QuickState, NothingHappensWhileTheDipScreenIsOpen) {
  using platform::Key;
  Shell s("");
  ASSERT_EQ(s.start(), "");
  s.run(20);
  s.tick({Key::Tab});
  ASSERT_TRUE(s.a->dip->Open);
  s.tick({Key::F5});
  EXPECT_EQ(s.a->states.quick(), nullptr);
  s.tick({Key::Tab});
  ASSERT_FALSE(s.a->dip->Open);
  s.tick({Key::F9});
  EXPECT_EQ(s.a->noticeMsg, "NO STATE");
}

TEST(Rewind, EachTickGoesOneFrameBackThenPlayResumesExactly) {
  const testing::TempDir tmp("rewind");
  const std::string dir = tmp.path();
  // Rewind held from tick r = 600 for 100 ticks; released at 700 with the
  // inputs the run had at tick 500, where the rewind arrived.
  const int r = 600, k = 100;
  Outputs o;
  ASSERT_EQ(runIn(dir, {kOpenSet, "--frames=900"}, script(900, [&](int f) {
                    if (f >= r && f < r + k) return std::string(f % 2 ? "Backspace,Z" : "Pad.4");
                    return play(f < r ? f : f - 200);
                  }),
                  o),
            "");
  ASSERT_EQ(o.records(), 900);
  for (int i = 1; i <= k; ++i) {
    ASSERT_TRUE(o.record(r + i - 1) == o.record(r - 1 - i)) << i;
    ASSERT_TRUE(silent(o.audio(r + i - 1))) << i;
  }
  for (int t = r + k; t < r + 2 * k; ++t) {  // the first run reached tick r there
    ASSERT_TRUE(o.record(t) == o.record(t - 200)) << t;
    ASSERT_TRUE(o.audio(t) == o.audio(t - 200)) << t;
  }
}

TEST(Rewind, StopsAtTheOldestKeptStateAndShowsItsNotice) {
  using platform::Key;
  Shell s("");
  ASSERT_EQ(s.start(), "");
  s.run(30);
  Shell ref("");
  ASSERT_EQ(ref.start(), "");
  ref.run(1);
  for (int i = 0; i < 40; ++i) s.tick({Key::Backspace});
  EXPECT_TRUE(s.a->time.rewinding());
  // The oldest kept is the state after the first frame.
  EXPECT_TRUE(s.a->g->ram == ref.a->g->ram);
  s.tick();
  EXPECT_FALSE(s.a->time.rewinding());
}

TEST(Rewind, KeepsAMinuteOfPlayInItsArena) {
  app::Rewind h;
  platform::headless::Host host;
  app::App a(host);
  app::StartOptions o;
  o.romset = kOpenSet;
  o.userConfig = false;
  ASSERT_EQ(a.Start(o), "");
  app::Snapshot s;
  std::vector<app::Snapshot> states;
  for (int f = 0; f < 4000; ++f) {
    a.g->In0 = (f >= 30 && f < 34) ? 0xFE : (f >= 90 && f < 94) ? 0xF7 : 0xFF;
    a.g->In1 = a.g->In2 = static_cast<std::uint8_t>(0xFF & ~(1u << ((f / 9) % 5)));
    a.g->Frame();
    app::Capture(*a.g, a.synth.get(), a.sndIRQ, *a.tr, s);
    h.Push(s);
    states.push_back(s);
  }
  EXPECT_GE(h.Size(), 3600);
  // What the history allocated, measured on it.
  EXPECT_LE(h.Footprint(), 8u << 20);
  // Walking back gives every kept state exactly, every byte of it.
  for (int i = 1; i < 3600; ++i) {
    ASSERT_TRUE(h.Back(s));
    ASSERT_TRUE(s.data == states[states.size() - 1 - i].data) << i;
  }
}

}  // namespace
}  // namespace vantor::shell
