// The window program on an X server without a window manager: full screen
// and back, the window's minimum size and its place on the display when
// the layout widens it, and a display connection that goes away.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "desktop.h"
#include "platform/files.h"
#include "support/romfixture.h"

namespace {

using namespace vantor::desktop;

struct Geometry {
  int x = 0, y = 0, w = 0, h = 0;
};

class Desktop : public Window {
 protected:
  // vantor on the fixture whose picture stands still (the boot state runs
  // an empty routine), its window shown and drawn.
  std::string start() {
    vantor::testing::RomFixture f;
    f.jump(0x15C8, 0, 0x15B5);
    f.writeZip(dir_ + "/ravlin.zip");
    const std::string win = startVantor({dir_ + "/ravlin.zip"}, env(dir_ + "/cfg"));
    std::this_thread::sleep_for(1s);
    return win;
  }
  Geometry geometry(const std::string& win) const {
    const std::string g = xdo("getwindowgeometry " + win);
    Geometry r;
    std::smatch m;
    if (std::regex_search(g, m, std::regex(R"(Position: (-?\d+),(-?\d+))"))) {
      r.x = std::stoi(m[1]);
      r.y = std::stoi(m[2]);
    }
    if (std::regex_search(g, m, std::regex(R"(Geometry: (\d+)x(\d+))"))) {
      r.w = std::stoi(m[1]);
      r.h = std::stoi(m[2]);
    }
    return r;
  }
  void key(const std::string& win, const std::string& k) {
    xdo("windowfocus --sync " + win + " key " + k);
    std::this_thread::sleep_for(1500ms);
  }
  // The window's geometry once `done` holds for it, or after ten seconds
  // (a loaded machine, or a sanitizer build, may take a while to answer a
  // key).
  template <class Pred>
  Geometry geometryWhen(const std::string& win, Pred done) const {
    const auto end = std::chrono::steady_clock::now() + 10s;
    Geometry g = geometry(win);
    while (!done(g) && std::chrono::steady_clock::now() < end) {
      std::this_thread::sleep_for(100ms);
      g = geometry(win);
    }
    return g;
  }
  std::string shot(const std::string& what, const std::string& name) const {
    const std::string p = dir_ + "/" + name + ".png";
    std::system(("timeout 30 import -display " + display_ + " -window " + what + " " + p).c_str());
    return p;
  }
  // How far two pictures are apart, 0 (same) to 1.
  static double distance(const std::string& a, const std::string& b) {
    const std::string out = capture("compare -metric RMSE " + a + " " + b + " null: 2>&1");
    const std::size_t open = out.find('(');
    return open == std::string::npos ? 1.0 : std::atof(out.c_str() + open + 1);
  }
};

// Full screen without a window manager shows the whole picture, letterboxed
// on the display (not a picture laid out for the display cropped by the
// old window), and F11 again brings the window back as it was.
TEST_F(Desktop, FullScreenAndBackShowTheWholePicture) {
  const std::string win = start();
  ASSERT_FALSE(win.empty()) << "no window; log: " << log();
  const Geometry before = geometry(win);
  ASSERT_EQ(before.w, 1152);
  const std::string windowed = shot(win, "windowed");

  key(win, "F11");
  geometryWhen(win, [&](const Geometry& g) { return g.w != before.w; });
  std::this_thread::sleep_for(500ms);  // drawn at its new size
  const std::string full = shot("root", "full");
  // 384 x 216 scaled to 1280 x 720 in the middle of the 1280 x 1024 display.
  const std::string picture = dir_ + "/picture.png", small = dir_ + "/small.png";
  std::system(("convert " + full + " -crop 1280x720+0+152 +repage -scale 384x216! " + picture).c_str());
  std::system(("convert " + windowed + " -scale 384x216! " + small).c_str());
  EXPECT_LT(distance(picture, small), 0.08) << "full screen shows another picture: " << full;
  const std::string bars = dir_ + "/bars.png";
  std::system(("convert " + full + " -crop 1280x150+0+0 +repage " + bars).c_str());
  EXPECT_EQ(capture("convert " + bars + " -format %k info:"), "1") << "picture above the letterbox";

  key(win, "F11");
  const Geometry after = geometryWhen(win, [&](const Geometry& g) {
    return g.w == before.w && g.h == before.h && g.x == before.x && g.y == before.y;
  });
  std::this_thread::sleep_for(500ms);
  EXPECT_EQ(after.w, before.w);
  EXPECT_EQ(after.h, before.h);
  EXPECT_EQ(after.x, before.x);
  EXPECT_EQ(after.y, before.y);
  EXPECT_LT(distance(shot(win, "back"), windowed), 0.02) << "the window did not recover";
}

// The window can be no smaller than the layout's logical size, and a
// window widened by L stays on the display.
TEST_F(Desktop, MinimumSizeFollowsTheLayoutAndTheWindowStaysOnTheDisplay) {
  const std::string win = start();
  ASSERT_FALSE(win.empty()) << "no window; log: " << log();
  auto minimum = [&] {
    return capture("DISPLAY=" + display_ + " timeout 10 xprop -id " + win +
                   " WM_NORMAL_HINTS | sed -n 's/.*minimum size: //p'");
  };
  EXPECT_EQ(minimum(), "384 by 216");
  xdo("windowmove " + win + " 1000 300");
  key(win, "l");  // upright: 672 x 768
  Geometry g = geometryWhen(win, [](const Geometry& g) { return g.w == 672; });
  EXPECT_EQ(minimum(), "224 by 256");
  EXPECT_EQ(g.w, 672);
  EXPECT_LE(g.x + g.w, 1280);
  EXPECT_LE(g.y + g.h, 1024);
  xdo("windowmove " + win + " 1000 300");
  key(win, "l");  // wide again: 1152 x 648
  g = geometryWhen(win, [](const Geometry& g) { return g.w == 1152 && g.x + g.w <= 1280; });
  EXPECT_EQ(g.w, 1152);
  EXPECT_GE(g.x, 0);
  EXPECT_LE(g.x + g.w, 1280) << "the wider window left the display";
  EXPECT_LE(g.y + g.h, 1024);
}

// When the X server goes away the statistics are saved before the program
// ends, with a dated line saying why.
TEST_F(Desktop, ALostDisplaySavesTheStatistics) {
  const std::string win = start();
  ASSERT_FALSE(win.empty()) << "no window; log: " << log();
  stopXvfb(SIGKILL);
  const int status = endOfVantor();
  ASSERT_NE(status, -1) << "vantor went on without its display";
  ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 1);
  std::string stats, err;
  EXPECT_TRUE(vantor::platform::ReadFile(dir_ + "/cfg/vantor/stats.json", stats)) << "not saved";
  EXPECT_NE(stats.find("\"Life2\""), std::string::npos);
  vantor::platform::ReadFile(log(), err);
  EXPECT_TRUE(std::regex_search(err, std::regex(R"(\d\d:\d\d:\d\d display: the connection to the display was lost\n)")))
      << err;
}

}  // namespace
