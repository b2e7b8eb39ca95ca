// Run-ahead: with N frames ahead, tick t shows what tick t + N shows
// without it (while the inputs stay the same), and the trace, the events
// and the sound are those of the real frames, tick for tick.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <deque>

#include "app/cmdline.h"
#include "headless/options.h"
#include "headless/trace.h"
#include "rig.h"
#include "sound/pcm.h"

namespace vantor::app {
namespace {

struct Counted {
  std::vector<std::string> lines;
  static void On(void* ctx, const game::Event& e) {
    static_cast<Counted*>(ctx)->lines.push_back(headless::EventLine(0, e));
  }
};

// The keys of tick t: a coin, a start, then turns and fire taps.
std::vector<Key> keysAt(int t) {
  std::vector<Key> k;
  if (t >= 120 && t < 126) k.push_back(Key::Digit5);
  if (t >= 200 && t < 206) k.push_back(Key::Digit1);
  if (t >= 300) {
    k.push_back((t / 90) % 2 ? Key::ArrowLeft : Key::ArrowRight);
    if ((t / 16) % 2) k.push_back(Key::KeyZ);
  }
  return k;
}

TEST(RunAhead, ShowsTheFrameNLaterAndLeavesEverythingElseAlone) {
  const std::string set = std::string(VANTOR_BINARY_DIR) + "/romset/ravlin.zip";
  struct stat st {};
  ASSERT_EQ(::stat(set.c_str(), &st), 0) << "the open ROM set is a product of the default build: " << set;
  for (int n : {1, 2, 4}) {
    Rig plain, ahead;
    Counted ep, ea;
    for (Rig* r : {&plain, &ahead}) {
      StartOptions o;
      o.romset = set;
      o.classic = true;
      o.userConfig = false;
      o.configDir = r->cfg;
      if (r == &ahead) o.runAhead = n;
      o.tap = &Counted::On;
      o.tapCtx = r == &ahead ? &ea : &ep;
      r->a = std::make_unique<App>(r->host);
      ASSERT_EQ(r->a->Start(o), "");
    }
    std::deque<std::vector<std::uint8_t>> shown;  // ahead's pictures of the last n ticks
    std::array<std::uint8_t, headless::kTraceRecord> tp{}, ta{};
    std::vector<std::uint8_t> sp, sa;
    int compared = 0, moved = 0, wrong = 0;
    std::vector<std::uint8_t> before;  // plain's picture n ticks ago
    std::deque<std::vector<std::uint8_t>> plainShown;
    for (int t = 0; t < 900; ++t) {
      for (Rig* r : {&plain, &ahead}) {
        r->host.input().keys = {};
        for (Key k : keysAt(t)) r->host.input().set(k, true);
        ASSERT_EQ(r->host.Tick(*r->a).code, platform::Result::Continue);
      }
      headless::TraceRecord(*plain.a->g, tp);
      headless::TraceRecord(*ahead.a->g, ta);
      ASSERT_TRUE(tp == ta) << "trace differs at tick " << t << " with run-ahead " << n;
      sp.clear();
      sa.clear();
      plain.host.PullAudio(sound::kFramesPerTick, sp);
      ahead.host.PullAudio(sound::kFramesPerTick, sa);
      ASSERT_TRUE(sp == sa) << "sound differs at tick " << t;
      const auto px = [](Rig& r) {
        const auto p = r.host.Screen().Pixels();
        return std::vector<std::uint8_t>(p.begin(), p.end());
      };
      shown.push_back(px(ahead));
      plainShown.push_back(px(plain));
      if (static_cast<int>(shown.size()) > n) {
        // Tick t - n showed, with the inputs of t - n, what tick t shows
        // now, when the inputs did not change in between.
        bool same = true;
        for (int u = t - n + 1; u <= t; ++u) same = same && keysAt(u) == keysAt(t - n);
        if (same) {
          ++compared;
          wrong += shown.front() != plainShown.back();
          moved += plainShown.front() != plainShown.back();
        }
        shown.pop_front();
        plainShown.pop_front();
      }
    }
    EXPECT_EQ(wrong, 0) << "run-ahead " << n << ": pictures not those of " << n << " frames later";
    EXPECT_GT(compared, 600) << n;
    EXPECT_GT(moved, 300) << "the picture changes over " << n << " frames";
    EXPECT_EQ(ea.lines, ep.lines) << "events only from the real frames";
    EXPECT_FALSE(ep.lines.empty());
    EXPECT_EQ(ahead.a->tr->LifeP[0].Shots, plain.a->tr->LifeP[0].Shots);
    EXPECT_NE(ahead.a->debugText().find("run-ahead " + std::to_string(n)), std::string::npos)
        << ahead.a->debugText();
    EXPECT_EQ(plain.a->debugText().find("run-ahead"), std::string::npos);
  }
}

TEST(RunAhead, CommandLinesAndOptionsSetIt) {
  Rig fromFile;
  fromFile.file("options.json", R"({"runAhead": 3})");
  ASSERT_EQ(fromFile.start(), "");
  EXPECT_EQ(fromFile.a->runAhead.frames(), 3);
  Rig clamped;
  clamped.file("options.json", R"({"runAhead": 9})");
  ASSERT_EQ(clamped.start(), "");
  EXPECT_EQ(clamped.a->runAhead.frames(), 4);
  // The command line of both programs replaces the file's value.
  Rig overridden;
  overridden.file("options.json", R"({"runAhead": 3})");
  ASSERT_EQ(overridden.start(), "");
  CommandLine cl;
  ASSERT_EQ(ParseCommandLine({"set.zip", "--run-ahead=2"}, cl), "");
  EXPECT_EQ(cl.runAhead, 2);
  headless::Options ho;
  ASSERT_EQ(headless::ParseOptions({"set.zip", "--frames=1", "--run-ahead=0"}, ho), "");
  EXPECT_EQ(ho.runAhead, 0);
  for (const char* bad : {"--run-ahead=5", "--run-ahead=-1", "--run-ahead=", "--run-ahead=x"}) {
    EXPECT_NE(ParseCommandLine({"set.zip", bad}, cl), "") << bad;
    EXPECT_NE(headless::ParseOptions({"set.zip", "--frames=1", bad}, ho), "") << bad;
  }
  StartOptions o;
  o.romset = overridden.dir + "/set";
  o.userConfig = false;
  o.configDir = overridden.cfg;
  o.runAhead = 0;
  App a(overridden.host);
  ASSERT_EQ(a.Start(o), "");
  EXPECT_EQ(a.runAhead.frames(), 0);
}

}  // namespace
}  // namespace vantor::app
