// The input display: with "inputDisplay" the picture carries a mark per
// arcade input in its top right corner, lit for the inputs the machine
// reads as held (after autofire); everything else is the picture as it
// is without it, and without it nothing is drawn.
#include <gtest/gtest.h>

#include "app/present/inputdisplay.h"
#include "rig.h"

namespace vantor::app {
namespace {

struct Frame {
  std::vector<std::uint8_t> px;
  int w = 0;
  bool white(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * w + x) * 4;
    return px[i] == 255 && px[i + 1] == 255 && px[i + 2] == 255;
  }
};

// The upright picture after a few ticks with Left and Fire held.
Frame run(const char* options, std::initializer_list<Key> keys) {
  Rig rig;
  rig.file("options.json", options);
  EXPECT_EQ(rig.start({"-classic"}), "");
  for (int i = 0; i < 5; ++i) rig.tick(keys);
  const auto p = rig.host.Screen().Pixels();
  return {std::vector<std::uint8_t>(p.begin(), p.end()), rig.host.Screen().Width()};
}

TEST(InputDisplay, MarksTheHeldInputsInTheCornerOnly) {
  const Frame on = run(R"({"inputDisplay": true})", {Key::ArrowLeft, Key::KeyZ});
  const Frame off = run("{}", {Key::ArrowLeft, Key::KeyZ});
  ASSERT_EQ(on.w, 224);
  // Lit: the inside of a mark (its outline is drawn either way).
  auto lit = [&](const Frame& f, int mx, int my) { return f.white(kInputsX + mx + 1, kInputsY + my + 1); };
  EXPECT_TRUE(lit(on, 0, 5)) << "left";
  EXPECT_TRUE(lit(on, 16, 5)) << "fire";
  EXPECT_FALSE(lit(on, 10, 5)) << "right";
  EXPECT_FALSE(lit(on, 5, 0)) << "up";
  EXPECT_FALSE(lit(on, 22, 0)) << "coin";
  EXPECT_FALSE(lit(off, 0, 5));
  int inside = 0, outside = 0;
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 224; ++x) {
      const std::size_t i = (static_cast<std::size_t>(y) * 224 + x) * 4;
      const bool same = std::equal(&on.px[i], &on.px[i] + 4, &off.px[i]);
      const bool corner = x >= kInputsX && x < kInputsX + kInputsW && y >= kInputsY && y < kInputsY + kInputsH;
      (corner ? inside : outside) += !same;
    }
  EXPECT_GT(inside, 0);
  EXPECT_EQ(outside, 0) << "the marks stay in their corner";
}

// The marks show the port after autofire: a held Fire in its released
// ticks is not lit.
TEST(InputDisplay, ShowsFireAfterAutofire) {
  const Frame pressed = run(R"({"inputDisplay": true, "autofire": "hold", "autofireOn": 1, "autofireOff": 1})",
                            {Key::KeyZ});
  // Five ticks from the press: on, off, on, off, on.
  EXPECT_TRUE(pressed.white(kInputsX + 17, kInputsY + 6));
  const Frame released = run(R"({"inputDisplay": true, "autofire": "hold", "autofireOn": 4, "autofireOff": 1})",
                             {Key::KeyZ});
  // 4 on, then the fifth tick off.
  EXPECT_FALSE(released.white(kInputsX + 17, kInputsY + 6));
}

}  // namespace
}  // namespace vantor::app
