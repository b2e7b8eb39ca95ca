// Rotation, integer scaling and volume: what R, I, M, Minus and Equal do,
// what is remembered, the turned picture against the upright one, and the
// output rectangle of whole-factor scaling.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "platform/scale.h"
#include "rig.h"

namespace vantor::app {
namespace {

using nlohmann::json;

// Reads and parses the file anew on each call, so a check after a key press sees what had been
// written by then, not the options in memory. Text that is not JSON makes parse throw, which fails
// the test.
json saved(const Rig& rig) { return json::parse(rig.read("options.json")); }

// Two applications over the open ROM set, upright, fed the same inputs;
// the second one's options.json turns its picture.
TEST(Display, TurnedPictureIsTheUprightOneTurnedPixelForPixel) {
  const std::string set = std::string(VANTOR_BINARY_DIR) + "/romset/ravlin.zip";
  struct stat st {};
  ASSERT_EQ(::stat(set.c_str(), &st), 0) << "the open ROM set is a product of the default build: " << set;
  for (int rotation : {90, 270}) {
    Rig up, turned;
    turned.file("options.json", R"({"rotation":)" + std::to_string(rotation) + "}");
    for (Rig* r : {&up, &turned}) {
      StartOptions o;
      o.romset = set;
      o.classic = true;
      o.userConfig = false;
      o.configDir = r->cfg;
      r->a = std::make_unique<App>(r->host);
      ASSERT_EQ(r->a->Start(o), "");
      // Keys depend on the tick number alone: Digit5 is down for ticks 120 to 123 and nothing at
      // other times. Both rigs thus stop after 400 ticks with the same input behind them, and the
      // rotation is the only setting that differs.
      for (int t = 0; t < 400; ++t) r->tick(t >= 120 && t < 124 ? std::initializer_list<Key>{Key::Digit5}
                                                                : std::initializer_list<Key>{});
    }
    const platform::Image& a = up.host.Screen();
    const platform::Image& b = turned.host.Screen();
    // The sizes must hold before the loop below, which computes pixel offsets from the literals
    // 224 and 256.
    ASSERT_EQ(a.Width(), 224);
    ASSERT_EQ(a.Height(), 256);
    ASSERT_EQ(b.Width(), 256) << rotation;
    ASSERT_EQ(b.Height(), 224) << rotation;
    int lit = 0, wrong = 0;
    for (int y = 0; y < 256; ++y) {
      for (int x = 0; x < 224; ++x) {
        // Clockwise, (x, y) goes to (255 - y, x); anticlockwise to (y, 223 - x).
        const int tx = rotation == 90 ? 255 - y : y, ty = rotation == 90 ? x : 223 - x;
        // The upright corner (0, 0), for example, is looked up at (255, 0) for 90 and at (0, 223)
        // for 270. A row is 224 pixels in the upright picture but 256 in the turned one, with four
        // bytes to a pixel.
        for (int c = 0; c < 4; ++c) {
          const auto pa = a.Pixels()[(y * 224 + x) * 4 + c];
          wrong += pa != b.Pixels()[(ty * 256 + tx) * 4 + c];
          // Counted on the first channel only, so a pixel counts at most once. Two blank pictures
          // would match everywhere; this count rules them out.
          lit += c == 0 && pa != 0;
        }
      }
    }
    EXPECT_EQ(wrong, 0) << rotation;
    EXPECT_GT(lit, 1000) << "a picture worth comparing";
  }
}

TEST(Display, RotateCyclesInTheUprightLayoutOnlyAndIsRemembered) {
  Rig rig;
  ASSERT_EQ(rig.start(), "");
  rig.tick({Key::KeyR});  // wide layout: a notice, nothing else
  EXPECT_EQ(rig.a->noticeMsg, "ROTATION: UPRIGHT LAYOUT ONLY (L)");
  EXPECT_EQ(rig.a->options.rotation, 0);
  EXPECT_EQ(rig.host.Screen().Width(), 384);
  rig.tick({Key::KeyL});
  // One full cycle from 0, which passes over 180 and ends where it began. Quarter turns swap width
  // and height.
  struct Step {
    int rotation, w, h;
  } steps[] = {{90, 256, 224}, {270, 256, 224}, {0, 224, 256}};
  for (const Step& s : steps) {
    // A tick without keys releases the key before, so the next R is a new press.
    rig.tick();
    rig.tick({Key::KeyR});
    EXPECT_EQ(rig.a->options.rotation, s.rotation);
    EXPECT_EQ(rig.host.Screen().Width(), s.w);
    EXPECT_EQ(rig.host.Screen().Height(), s.h);
    // The window follows the turned size at three times its scale: 768 x 672 for 90.
    EXPECT_EQ(rig.host.WindowSize(), (platform::Size{3 * s.w, 3 * s.h}));
    EXPECT_EQ(saved(rig)["rotation"], s.rotation);
  }
  // Read back at start-up; values other than 0, 90 and 270 mean upright.
  for (const char* text : {R"({"rotation":270})", R"({"rotation":180})"}) {
    Rig again;
    again.file("options.json", text);
    // The rotation shows only in the upright layout, hence -classic; 270 then gives a width of
    // 256, while the refused 180 leaves 224.
    ASSERT_EQ(again.start({"-classic"}), "");
    again.tick();
    EXPECT_EQ(again.host.Screen().Width(), std::string(text).find("270") != std::string::npos ? 256 : 224)
        << text;
  }
}

// The whole factor is the smaller of the two rounded-down ratios, and the space left over is
// halved, rounding down. For 767 x 2000 the width allows 1x, so x is (767 - 384) / 2 = 191. When
// even 1x is too large, the picture is fitted as without integer scaling: 300 wide gives 216 * 300
// / 384 = 168 high. An empty window gives an empty rectangle.
TEST(Display, IntegerScalingOutputRectangles) {
  using platform::OutputRect;
  using platform::Rect;
  using platform::Size;
  struct Case {
    Size window, logical;
    bool integer;
    Rect want;
  } cases[] = {
      {{1152, 648}, {384, 216}, true, {0, 0, 1152, 648}},     // exactly 3x
      {{1200, 700}, {384, 216}, true, {24, 26, 1152, 648}},   // 3x, centred
      {{1200, 700}, {384, 216}, false, {0, 12, 1200, 675}},   // fitted
      {{767, 2000}, {384, 216}, true, {191, 892, 384, 216}},  // width allows 1x only
      {{300, 200}, {384, 216}, true, {0, 16, 300, 168}},      // 1x does not fit: fitted
      {{1080, 1920}, {224, 256}, true, {92, 448, 896, 1024}}, // upright on a tall screen, 4x
      {{1920, 1080}, {256, 224}, true, {448, 92, 1024, 896}}, // turned picture, 4x
      {{1920, 1080}, {256, 224}, false, {343, 0, 1234, 1080}},
      {{0, 0}, {384, 216}, true, {}},
  };
  for (const Case& c : cases) {
    const Rect r = OutputRect(c.window, c.logical, c.integer);
    EXPECT_EQ(r, c.want) << c.window.w << "x" << c.window.h << " " << c.integer << ": " << r.x << ","
                         << r.y << " " << r.w << "x" << r.h;
  }
}

TEST(Display, IntegerScaleKeyTogglesAndIsRemembered) {
  Rig rig;
  ASSERT_EQ(rig.start(), "");
  EXPECT_FALSE(rig.host.IntegerScale());
  rig.tick({Key::KeyI});
  EXPECT_TRUE(rig.host.IntegerScale());
  EXPECT_EQ(rig.a->noticeMsg, "INTEGER SCALING: ON");
  EXPECT_EQ(saved(rig)["integerScale"], true);
  Rig again;
  again.file("options.json", R"({"integerScale":true})");
  ASSERT_EQ(again.start(), "");
  // Checked before the first tick: the setting reaches the host during start-up.
  EXPECT_TRUE(again.host.IntegerScale());
}

TEST(Display, VolumeKeysStepMuteAndAreRemembered) {
  Rig rig;
  rig.file("options.json", R"({"volume":15})");
  ASSERT_EQ(rig.start(), "");
  EXPECT_DOUBLE_EQ(rig.host.OutputVolume(), 0.15);
  // Steps are of 10 and stop at 0, so 15 goes to 5, then 0, and the next change up gives 10. M
  // keeps the volume and only mutes; Equal raises it and ends the mute too.
  struct Step {
    Key key;
    int volume;
    bool muted;
    const char* notice;
  } steps[] = {
      {Key::Minus, 5, false, "VOLUME 5%"},
      {Key::Minus, 0, false, "VOLUME 0%"},
      {Key::Minus, 0, false, "VOLUME 0%"},
      {Key::Equal, 10, false, "VOLUME 10%"},
      {Key::KeyM, 10, true, "VOLUME 10% (MUTED)"},
      {Key::Equal, 20, false, "VOLUME 20%"},
  };
  for (const Step& s : steps) {
    rig.tick();
    rig.tick({s.key});
    EXPECT_EQ(rig.a->noticeMsg, s.notice);
    // Muting silences the output, yet the file keeps the volume beside the flag.
    EXPECT_DOUBLE_EQ(rig.host.OutputVolume(), s.muted ? 0 : s.volume / 100.0) << s.notice;
    EXPECT_EQ(saved(rig)["volume"], s.volume);
    EXPECT_EQ(saved(rig)["muted"], s.muted);
  }
  // From 20, eight presses reach 100; the last two must leave it there.
  for (int i = 0; i < 10; ++i) {
    rig.tick();
    rig.tick({Key::Equal});
  }
  EXPECT_EQ(rig.a->noticeMsg, "VOLUME 100%");
  Rig again;
  // A volume out of range is brought down to 100 on reading, and the mute still applies.
  again.file("options.json", R"({"volume":250,"muted":true})");
  ASSERT_EQ(again.start(), "");
  EXPECT_EQ(again.a->options.volume, 100);
  EXPECT_DOUBLE_EQ(again.host.OutputVolume(), 0);
}

}  // namespace
}  // namespace vantor::app
