// Draw on the headless backend: the layout sizes, the notice line at its
// place in each layout, and the debug overlay.
#include <gtest/gtest.h>

#include "rig.h"

namespace vantor::app {
namespace {

// True when some pixel of the w x h box at (x, y) of the screen has this colour.
bool hasColour(const platform::Image& s, int x, int y, int w, int h, std::uint8_t r, std::uint8_t g,
               std::uint8_t b) {
  for (int yy = y; yy < y + h && yy < s.Height(); ++yy) {
    for (int xx = x; xx < x + w && xx < s.Width(); ++xx) {
      const std::uint8_t* p = s.Pixels().data() + (static_cast<std::size_t>(yy) * s.Width() + xx) * 4;
      if (p[0] == r && p[1] == g && p[2] == b && p[3] == 255) return true;
    }
  }
  return false;
}

TEST(Draw, NoticeSitsWhereEachLayoutPutsIt) {
  struct Case {
    const char* name;
    std::vector<Key> before;  // pressed one tick each before P
    int w, h, x, y;
  } cases[] = {
      {"landscape", {}, 384, 216, 84, 207},
      {"portrait", {Key::L}, 224, 256, 2, 34},  // below the score rows
      {"dip screen", {Key::Tab}, 384, 216, 4, 207},
  };
  for (const Case& c : cases) {
    Rig rig;
    ASSERT_EQ(rig.start(), "");
    for (Key k : c.before) {
      rig.tick({k});
      rig.tick();
    }
    if (rig.a->dip->Open) {
      rig.a->togglePlus();  // P does not reach the app while the screen is open
    } else {
      rig.tick({Key::P});
    }
    rig.tick();
    const platform::Image& s = rig.host.Screen();
    ASSERT_EQ(s.Width(), c.w) << c.name;
    ASSERT_EQ(s.Height(), c.h) << c.name;
    EXPECT_TRUE(hasColour(s, c.x, c.y, 40, 5, 255, 255, 73)) << c.name;
    EXPECT_TRUE(hasColour(s, c.x + 1, c.y + 1, 40, 5, 0, 0, 0)) << c.name;
    EXPECT_FALSE(hasColour(s, c.x, c.y + 8, 200, 6, 255, 255, 73)) << c.name;
  }
}

TEST(Draw, DebugOverlayTextNamesPressedInputsAndTheHeading) {
  Rig rig;
  ASSERT_EQ(rig.start(), "");
  struct Case {
    std::uint8_t in1, heading;
    const char* want;
  } cases[] = {
      {0xFF, 0x00, ".... .  heading 00"},
      {0xE0, 0xC4, "LRUD FIRE  heading c4"},
      {0xFA, 0x0A, "L.U. .  heading 0a"},
      {0xEF, 0xFF, ".... FIRE  heading ff"},
  };
  for (const Case& c : cases) {
    rig.a->in1 = c.in1;
    rig.a->g->wb(0xA802, c.heading);
    EXPECT_EQ(rig.a->debugText(), c.want);
  }
}

TEST(Draw, DebugOverlayShowsOnlyAfterF3) {
  Rig rig;
  ASSERT_EQ(rig.start({"-classic"}), "");
  // Upright, the overlay sits above the bottom row with the credits.
  rig.tick();
  EXPECT_FALSE(hasColour(rig.host.Screen(), 2, 236, 150, 8, 255, 255, 255));
  rig.tick({Key::F3});
  rig.tick({Key::Z});
  EXPECT_TRUE(hasColour(rig.host.Screen(), 2, 236, 150, 8, 255, 255, 255));
  EXPECT_EQ(rig.a->in1, 0xEF);
  rig.tick({Key::F3});
  EXPECT_FALSE(hasColour(rig.host.Screen(), 2, 236, 150, 8, 255, 255, 255));
}

}  // namespace
}  // namespace vantor::app
