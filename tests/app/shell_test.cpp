// The shell's additions around the machine: starting without sound, the
// newcomer's hint, where the notice line and the debug overlay go, and
// positions from any backend turned into pixels without overflow.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sys/stat.h>

#include "app/present/newcomer.h"
#include "game/cells.h"
#include "headless/trace.h"
#include "rig.h"

namespace vantor::app {
namespace {

TEST(Pixel, TruncatesLikeACastAndHoldsFarValues) {
  struct Case {
    double v;
    int want;
  } cases[] = {
      {3.9, 3}, {-3.9, -3}, {0, 0}, {383.999, 383}, {1e300, 1000000}, {-1e300, -1000000},
      {std::numeric_limits<double>::infinity(), 1000000}, {std::nan(""), -1},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::Pixel(c.v), c.want) << c.v;
}

// A cursor and a touch far off the screen reach the DIP button test and
// the DIP screen as pixels (the sanitizer build checks the conversions).
TEST(Pixel, FarPositionsOnTheDipButtonAndScreen) {
  Rig rig;
  ASSERT_EQ(rig.start(), "");
  rig.host.input().cursor = {1e300, -1e300};
  rig.host.input().touches = {{1, -1e300, 1e300}};
  rig.tick();
  EXPECT_FALSE(rig.a->dip->Open);
  rig.tick({Key::Tab});
  ASSERT_TRUE(rig.a->dip->Open);
  rig.host.input().touches = {{2, 1e300, std::nan("")}};
  rig.tick();
  EXPECT_TRUE(rig.a->dip->Open);
}

// Without sound the machine runs exactly as with it: the same trace record
// after every tick, through a coin, a start and a reset; only the
// synthesizer and the audio player are missing.
TEST(Nosound, TheMachineRunsExactlyAsWithSound) {
  Rig loud, quiet;
  ASSERT_EQ(loud.start(), "");
  StartOptions o;
  o.romset = quiet.dir + "/set";
  o.userConfig = false;
  o.configDir = quiet.cfg;
  o.nosound = true;
  quiet.a = std::make_unique<App>(quiet.host);
  ASSERT_EQ(quiet.a->Start(o), "");
  EXPECT_EQ(quiet.a->synth, nullptr);
  EXPECT_FALSE(quiet.host.AudioStarted());
  EXPECT_TRUE(loud.host.AudioStarted());
  std::array<std::uint8_t, headless::kTraceRecord> a{}, b{};
  auto both = [&](std::initializer_list<Key> keys) {
    loud.tick(keys);
    quiet.tick(keys);
  };
  for (int t = 0; t < 300; ++t) {
    if (t == 10) both({Key::Digit5});
    else if (t == 40) both({Key::Digit1});
    else if (t == 200) both({Key::F4});
    else both({});
    headless::TraceRecord(*loud.a->g, a);
    headless::TraceRecord(*quiet.a->g, b);
    ASSERT_EQ(a, b) << "tick " << t;
  }
}

TEST(Newcomer, TheHintNamesTheKeysOfTheMappingInUse) {
  Controls c = Controls::Defaults();
  EXPECT_EQ(CoinStartHint(c, false), "PRESS 5 FOR A COIN, 1 TO START");
  EXPECT_EQ(CoinStartHint(c, true), "PRESS 1 TO START");
  c[Action::Coin] = {};
  c[Action::Coin].addKey(Key::KeyC);
  c[Action::Start1] = {};
  c[Action::Start1].addKey(Key::Enter);
  EXPECT_EQ(CoinStartHint(c, false), "PRESS C FOR A COIN, ENTER TO START");
  c[Action::Coin] = {};
  c[Action::Coin].addButton(8);
  EXPECT_EQ(CoinStartHint(c, false), "PRESS SELECT FOR A COIN, ENTER TO START");
  c[Action::Coin] = {};
  EXPECT_EQ(CoinStartHint(c, false), "PRESS ENTER TO START");
  c[Action::Start1] = {};
  EXPECT_EQ(CoinStartHint(c, false), "");
}

// Pixels of the notice colour on the notice line of the wide layout.
int noticePixels(const platform::Image& s) {
  int n = 0;
  for (int y = 207; y < 213; ++y)
    for (int x = 84; x < 304; ++x) {
      const std::uint8_t* p = s.Pixels().data() + 4 * (y * s.Width() + x);
      n += p[0] == 255 && p[1] == 255 && p[2] == 73;
    }
  return n;
}

// From start-up the hint shows on the notice line; the first credit takes
// it away for the rest of the session, a machine reset included.
TEST(Newcomer, TheHintShowsUntilTheFirstCredit) {
  const std::string set = std::string(VANTOR_BINARY_DIR) + "/romset/ravlin.zip";
  struct stat st {};
  ASSERT_EQ(::stat(set.c_str(), &st), 0) << "the open ROM set is a product of the default build: " << set;
  Rig rig;
  StartOptions o;
  o.romset = set;
  o.userConfig = false;
  rig.a = std::make_unique<App>(rig.host);
  ASSERT_EQ(rig.a->Start(o), "");
  for (int t = 0; t < 120; ++t) rig.tick();
  EXPECT_EQ(rig.a->newcomer.text(*rig.a->g), "PRESS 5 FOR A COIN, 1 TO START");
  EXPECT_GT(noticePixels(rig.host.Screen()), 50);
  for (int t = 0; t < 4; ++t) rig.tick({Key::Digit5});
  for (int t = 0; t < 60; ++t) rig.tick();
  ASSERT_NE(rig.a->g->rb(game::cell::Credits), 0) << "the coin gave no credit";
  EXPECT_EQ(rig.a->newcomer.text(*rig.a->g), "");
  EXPECT_EQ(noticePixels(rig.host.Screen()), 0);
  rig.tick({Key::F4});  // its notice runs out below
  for (int t = 0; t < kNoticeFrames + 10; ++t) rig.tick();
  EXPECT_EQ(noticePixels(rig.host.Screen()), 0) << "the hint came back after a reset";
}

// The debug overlay and a notice change pixels only where no score, label
// or credit text can be: in the upright layout outside its top 32 and
// bottom 8 lines (columns, when the picture is turned), in the wide layout
// on the picture between the panels.
TEST(Overlays, CoverNoScoreText) {
  enum Layout { Wide, Upright, Turned90, Turned270 };
  for (Layout l : {Wide, Upright, Turned90, Turned270}) {
    SCOPED_TRACE(l);
    Rig plain, shown;
    const std::vector<std::string> extra = l == Wide ? std::vector<std::string>{}
                                                     : std::vector<std::string>{"-classic"};
    if (l == Turned90 || l == Turned270) {
      const std::string json = l == Turned90 ? R"({"rotation":90})" : R"({"rotation":270})";
      plain.file("options.json", json);
      shown.file("options.json", json);
    }
    ASSERT_EQ(plain.start(extra), "");
    ASSERT_EQ(shown.start(extra), "");
    plain.a->newcomer.on = shown.a->newcomer.on = false;
    shown.a->debug = true;
    shown.a->noticeMsg = "VANTOR+: OFF (ORIGINAL) WITH A LONG NOTICE";
    shown.a->notice = kNoticeFrames;
    plain.tick();
    shown.tick();
    const platform::Image& a = plain.host.Screen();
    const platform::Image& b = shown.host.Screen();
    ASSERT_EQ(a.Width(), b.Width());
    ASSERT_EQ(a.Width(), l == Wide ? 384 : l == Upright ? 224 : 256);
    // The line of the arcade picture that a pixel of the screen shows.
    auto arcadeLine = [&](int x, int y) { return l == Turned90 ? 255 - x : l == Turned270 ? x : y; };
    int changed = 0, white = 0;
    for (int y = 0; y < a.Height(); ++y)
      for (int x = 0; x < a.Width(); ++x) {
        const std::size_t i = 4 * (static_cast<std::size_t>(y) * a.Width() + x);
        if (std::equal(&a.Pixels()[i], &a.Pixels()[i] + 4, &b.Pixels()[i])) continue;
        ++changed;
        white += b.Pixels()[i] == 255 && b.Pixels()[i + 1] == 255 && b.Pixels()[i + 2] == 255;
        const int line = arcadeLine(x, y);
        const bool scoreArea = l == Wide ? (x < 80 || x >= 304) : (line < 32 || line >= 248);
        ASSERT_FALSE(scoreArea) << "overlay pixel at " << x << "," << y;
      }
    EXPECT_GT(changed, 200) << "the overlay and the notice were drawn";
    EXPECT_GT(white, 50) << "the debug overlay is not on the screen";
  }
}

}  // namespace
}  // namespace vantor::app
