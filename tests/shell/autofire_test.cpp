// Autofire: the pattern on the game's ticks (a table of held inputs and
// what the fire bit reads), and whole runs: a held Fire with autofire is
// the same run as a key script that presses and releases Fire by hand,
// its recording replays without autofire and is marked; with autofire off
// a held Fire is the run it always was.
#include <cstdio>
#include <sstream>

#include "app/input/autofire.h"
#include "app/replayfile.h"
#include "shell.h"
#include "support/tempdir.h"

namespace vantor::shell {
namespace {

using app::Autofire;
using app::AutofireMode;

// held, frame: one character per tick ('1' held / frame runs). want: '1'
// where the fire bit reads pressed.
struct Case {
  const char* name;
  AutofireMode mode;
  int on, off;
  const char* held;
  const char* frames;
  const char* want;
};

TEST(AutofirePattern, FireBitPerTick) {
  const Case cases[] = {
      {"off passes Fire through", AutofireMode::Off, 2, 2, "0111111000", "1111111111", "0111111000"},
      {"hold 2/2 from the press", AutofireMode::Hold, 2, 2, "0111111110", "1111111111", "0110011000"},
      {"hold 1/3", AutofireMode::Hold, 1, 3, "1111111110", "1111111111", "1000100010"},
      {"a new press restarts it", AutofireMode::Hold, 2, 2, "1110111000", "1111111111", "1100110000"},
      {"release ends it at once", AutofireMode::Hold, 3, 1, "1100000000", "1111111111", "1100000000"},
      {"held ticks without a frame keep its place", AutofireMode::Hold, 2, 2, "1111111100",
       "1100111111", "1111001100"},
      {"toggle: a tap starts it, the next stops it", AutofireMode::Toggle, 2, 2, "1000001000",
       "1111111111", "1100110000"},
      {"rates clamp to 1-30", AutofireMode::Hold, 0, 99, "1111111111", "1111111111", "1000000000"},
  };
  for (const Case& c : cases) {
    Autofire a;
    a.set(c.mode, c.on, c.off);
    std::string got;
    for (std::size_t t = 0; c.held[t]; ++t) {
      const std::uint8_t port = c.held[t] == '1' ? 0xEF : 0xFF;
      const std::uint8_t out = a.apply(port, 0x10, c.held[t] == '1', c.frames[t] == '1');
      EXPECT_EQ(out | 0x10, 0xFF) << c.name << ": other bits changed";
      got += (out & 0x10) ? '0' : '1';
    }
    EXPECT_EQ(got, c.want) << c.name;
  }
}

TEST(AutofirePattern, ToggleActionSwitchesTheChosenMode) {
  Autofire a;
  EXPECT_FALSE(a.toggle()) << "nothing to switch with the mode off";
  EXPECT_FALSE(a.active());
  a.set(AutofireMode::Hold, 1, 1);
  EXPECT_TRUE(a.active());
  EXPECT_FALSE(a.toggle());
  EXPECT_EQ(a.apply(0xEF, 0x10, true, true), 0xEF) << "switched off, Fire passes through";
  EXPECT_EQ(a.apply(0xEF, 0x10, true, true), 0xEF);
  EXPECT_TRUE(a.toggle());
  EXPECT_EQ(a.apply(0xEF, 0x10, true, true), 0xFF) << "on again: the held Fire is in its pattern";
}

constexpr int kFrames = 720, kFireFrom = 560, kFireTo = 680;

// A one-player game, then Fire held from kFireFrom to kFireTo; `fire`
// says what the Fire key does on frame f of that span.
std::string game(int f, const std::function<bool(int)>& fire) {
  if (f >= 30 && f < 34) return "Digit5";
  if (f >= 90 && f < 94) return "Digit1";
  if (f >= kFireFrom && f < kFireTo) return fire(f) ? "Z" : "-";
  return "-";
}

std::string run(const std::string& dir, const std::string& options, const std::function<bool(int)>& fire,
                Outputs& out, std::vector<std::string> extra = {}) {
  platform::MakeDirs(dir + "/cfg");
  if (!options.empty()) platform::WriteFileAtomic(dir + "/cfg/options.json", options);
  std::vector<std::string> args = {kOpenSet, "--frames=" + std::to_string(kFrames), "--config-dir=" + dir + "/cfg"};
  args.insert(args.end(), extra.begin(), extra.end());
  return runIn(dir, args, script(kFrames, [&](int f) { return game(f, fire); }), out);
}

// The shot events (kind 1) of an events file.
int shots(const std::string& events) {
  std::istringstream in(events);
  int n = 0;
  for (std::string line; std::getline(in, line);) {
    int frame = 0, kind = 0;
    if (std::sscanf(line.c_str(), "%d %d", &frame, &kind) == 2 && kind == 1) ++n;
  }
  return n;
}

TEST(AutofireRun, HeldFireIsPressesEveryFourFrames) {
  const testing::TempDir tmp("autofire");
  const auto held = [](int) { return true; };
  const auto byHand = [](int f) { return (f - kFireFrom) % 4 < 2; };
  Outputs autofire, hand, plain;
  ASSERT_EQ(run(tmp.path() + "/auto", R"({"autofire": "hold"})", held, autofire), "");
  ASSERT_EQ(run(tmp.path() + "/hand", "", byHand, hand), "");
  ASSERT_EQ(run(tmp.path() + "/plain", "", held, plain), "");
  ASSERT_EQ(autofire.records(), kFrames);
  EXPECT_TRUE(autofire.trace == hand.trace) << "a held Fire with autofire is not the hand-made presses";
  EXPECT_EQ(autofire.events, hand.events);
  EXPECT_GT(shots(hand.events), shots(plain.events)) << "presses every four frames fire more than one held press";
  EXPECT_GT(shots(plain.events), 0);
}

TEST(AutofireRun, OffIsTodaysRun) {
  const testing::TempDir tmp("autofire-off");
  const auto held = [](int) { return true; };
  Outputs off, none;
  ASSERT_EQ(run(tmp.path() + "/off", R"({"autofire": "off", "autofireOn": 1, "autofireOff": 7})", held, off), "");
  ASSERT_EQ(run(tmp.path() + "/none", "", held, none), "");
  ASSERT_EQ(off.records(), kFrames);
  EXPECT_TRUE(off.trace == none.trace);
  EXPECT_TRUE(off.wav == none.wav);
}

TEST(AutofireRun, RecordingKeepsThePortsAndIsMarked) {
  const testing::TempDir tmp("autofire-rec");
  const auto held = [](int) { return true; };
  Outputs rec, played, plainRec;
  const std::string file = tmp.path() + "/run.replay", plainFile = tmp.path() + "/plain.replay";
  ASSERT_EQ(run(tmp.path() + "/rec", R"({"autofire": "hold", "autofireOn": 3, "autofireOff": 1})", held, rec,
                {"--record=" + file}),
            "");
  ASSERT_EQ(run(tmp.path() + "/plain", "", held, plainRec, {"--record=" + plainFile}), "");
  // Played back with no options at all: the ports in the file are enough.
  headless::Options o;
  ASSERT_EQ(headless::ParseOptions({kOpenSet, "--replay=" + file, "--trace=" + tmp.path() + "/replay.bin"}, o), "");
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(headless::Run(o), "");
  ::testing::internal::GetCapturedStdout();
  std::string trace;
  ASSERT_TRUE(platform::ReadFile(tmp.path() + "/replay.bin", trace));
  EXPECT_TRUE(trace == rec.trace);

  auto roms = std::make_unique<assets::ROMs>();
  ASSERT_EQ(assets::Load(kOpenSet, *roms), "");
  const assets::Digest d = assets::RomSetDigest(*roms);
  app::ReplayReader marked, plain;
  ASSERT_EQ(marked.Open(file, d), "");
  ASSERT_EQ(plain.Open(plainFile, d), "");
  EXPECT_EQ(marked.Marks(), app::rec::MarkAutofire);
  EXPECT_EQ(plain.Marks(), 0);
}

}  // namespace
}  // namespace vantor::shell
