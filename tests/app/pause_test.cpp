// What a held machine shows: "PAUSED" on the notice line of the picture,
// whether the Pause action or the window losing the input focus holds it,
// and nothing there once it runs again or when focus loss does not hold.
#include <gtest/gtest.h>

#include <vector>

#include "app/rig.h"
#include "stats/panels.h"

namespace vantor::app {
namespace {

// The notice line of the wide layout: the word's box at (84, 207).
constexpr int kX = 84, kY = 207, kW = 80, kH = 7;

// The notice line's pixels of the picture: 1 where the notice colour is.
std::vector<int> noticeInk(const platform::Image& im) {
  std::vector<int> ink;
  const auto px = im.Pixels();
  for (int y = kY; y < kY + kH; ++y)
    for (int x = kX; x < kX + kW; ++x) {
      const std::size_t i = (static_cast<std::size_t>(y) * im.Width() + x) * 4;
      ink.push_back(px[i] == 255 && px[i + 1] == 255 && px[i + 2] == 73);
    }
  return ink;
}

// The same box with "PAUSED" written in the panel font on black.
std::vector<int> pausedInk() {
  platform::Image im;
  im.Resize(kLandscape.w, kLandscape.h);
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kLandscape.w) * kLandscape.h * 4, 0);
  stats::DrawText(video::Image(rgba, kLandscape.w, kLandscape.h), kX, kY, "PAUSED", 255, 255, 73, 255, 1);
  im.ReplacePixels(rgba);
  return noticeInk(im);
}

TEST(Pause, TheHeldPictureSaysPausedWhateverHoldsIt) {
  struct Case {
    const char* what;
    const char* options;  // options.json
    bool byKey;           // the Pause key, else the focus going away
    bool holds;
  };
  const Case cases[] = {
      {"focus loss", "{}", false, true},
      {"Pause key", "{}", true, true},
      {"focus loss, switched off", R"({"pauseOnFocusLoss":false})", false, false},
  };
  const std::vector<int> paused = pausedInk();
  const std::vector<int> none(paused.size(), 0);
  ASSERT_NE(paused, none);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Rig rig;
    rig.file("options.json", c.options);
    ASSERT_EQ(rig.start(), "");
    // Past the newcomer's hint, which shares the line.
    rig.a->newcomer.on = false;
    for (int i = 0; i < 3; ++i) rig.tick();
    ASSERT_EQ(noticeInk(rig.host.Screen()), none);
    if (c.byKey) {
      rig.tick({Key::F6});
    } else {
      rig.host.input().focused = false;
      rig.tick();
    }
    for (int i = 0; i < 3; ++i) {
      rig.tick();
      EXPECT_EQ(noticeInk(rig.host.Screen()), c.holds ? paused : none) << "tick " << i;
    }
    if (c.byKey) {
      rig.tick({Key::F6});
    } else {
      rig.host.input().focused = true;
      rig.tick();
    }
    EXPECT_EQ(noticeInk(rig.host.Screen()), none);
  }
}

}  // namespace
}  // namespace vantor::app
