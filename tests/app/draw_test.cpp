// Draw on the headless backend: the layout sizes, the notice line at its
// place in each layout, and the debug overlay.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>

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
      {"portrait", {Key::L}, 224, 256, 2, 66},  // below the title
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

// The newcomer's hint on the open set's attract screens, in every layout:
// two applications fed the same frames, one with the hint already gone;
// the pixels where they differ are the hint's. The box round them, with a
// two-pixel margin, must be bare background in the picture without the
// hint: no title letter, stripe, score or text touches or meets it.
TEST(Draw, NewcomerHintSitsClearOfTheTitleInEveryLayout) {
  const std::string set = std::string(VANTOR_BINARY_DIR) + "/romset/ravlin.zip";
  struct stat st {};
  ASSERT_EQ(::stat(set.c_str(), &st), 0) << "the open ROM set is a product of the default build: " << set;
  struct Case {
    const char* name;
    bool classic;
    int rotation;
  } cases[] = {{"upright", true, 0}, {"turned 90", true, 90}, {"turned 270", true, 270}, {"wide", false, 0}};
  // Frames 60 and 200 show the title with its first lines of text, 400
  // the title over the best pilots' table.
  const int looks[] = {60, 200, 400};
  for (const Case& c : cases) {
    Rig with, without;
    for (Rig* r : {&with, &without}) {
      r->file("options.json", R"({"rotation":)" + std::to_string(c.rotation) + "}");
      StartOptions o;
      o.romset = set;
      o.classic = c.classic;
      o.userConfig = false;
      o.configDir = r->cfg;
      r->a = std::make_unique<App>(r->host);
      ASSERT_EQ(r->a->Start(o), "") << c.name;
    }
    without.a->newcomer.on = false;
    int t = 0;
    for (int look : looks) {
      for (; t <= look; ++t) {
        with.tick();
        without.tick();
      }
      const platform::Image& a = with.host.Screen();
      const platform::Image& b = without.host.Screen();
      ASSERT_EQ(a.Width(), b.Width());
      ASSERT_EQ(a.Height(), b.Height());
      const int w = a.Width(), h = a.Height();
      auto px = [w](const platform::Image& im, int x, int y) {
        const std::uint8_t* p = im.Pixels().data() + (static_cast<std::size_t>(y) * w + x) * 4;
        return std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2];
      };
      int x0 = w, y0 = h, x1 = -1, y1 = -1;
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
          if (px(a, x, y) == px(b, x, y)) continue;
          x0 = std::min(x0, x), x1 = std::max(x1, x);
          y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
      }
      ASSERT_GE(x1, 0) << c.name << " frame " << look << ": no hint drawn";
      // Long along its line, one letter high across it.
      EXPECT_GT(std::max(x1 - x0, y1 - y0), 100) << c.name;
      EXPECT_LE(std::min(x1 - x0, y1 - y0), 6) << c.name;
      x0 = std::max(0, x0 - 2), y0 = std::max(0, y0 - 2);
      x1 = std::min(w - 1, x1 + 2), y1 = std::min(h - 1, y1 + 2);
      const std::uint32_t ground = px(b, x0, y0);
      int other = 0;
      for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) other += px(b, x, y) != ground;
      }
      EXPECT_EQ(other, 0) << c.name << " frame " << look << ": box " << x0 << "," << y0 << " to " << x1
                          << "," << y1 << " meets the picture";
    }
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
