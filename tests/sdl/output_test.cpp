// The SDL backend's output: the volume applied to the samples the device
// plays, and whole-factor scaling placing the picture where OutputRect says.
#include <gtest/gtest.h>

#include <algorithm>

#include <SDL.h>

#include <cstdlib>
#include <vector>

#include "platform/scale.h"
#include "platform/sdl/host.h"

namespace vantor::platform::sdl {
namespace {

TEST(SdlOutput, GainScalesSixteenBitSamples) {
  const std::int16_t in[] = {0, 1000, -1000, 32767, -32768, 3};
  struct Case {
    float gain;
    std::int16_t want[6];
  } cases[] = {
      {1.0f, {0, 1000, -1000, 32767, -32768, 3}},
      {0.5f, {0, 500, -500, 16383, -16384, 1}},
      {0.0f, {0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> b;
    for (std::int16_t v : in) {
      b.push_back(static_cast<std::uint8_t>(v & 0xFF));
      b.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
    }
    ApplyGain(b.data(), b.size(), c.gain);
    for (int i = 0; i < 6; ++i)
      EXPECT_EQ(static_cast<std::int16_t>(b[2 * i] | (b[2 * i + 1] << 8)), c.want[i]) << c.gain << " " << i;
  }
}

// Presents a few frames of a fixed logical size, then stops.
class Still final : public GameObject {
 public:
  explicit Still(Size s) : s_(s) {}
  Result Update() override { return ++n_ >= 3 ? Result::Done() : Result::Ok(); }
  void Draw(Image&) override {}
  Size Layout(int, int) override { return s_; }

 private:
  Size s_;
  int n_ = 0;
};

TEST(SdlOutput, IntegerScalingPlacesThePictureAsComputed) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  struct Case {
    Size window, logical;
    bool integer;
  } cases[] = {
      {{1200, 700}, {384, 216}, true},
      {{1200, 700}, {384, 216}, false},
      {{800, 900}, {224, 256}, true},
      {{300, 200}, {384, 216}, true},
  };
  for (const Case& c : cases) {
    Host h;
    ASSERT_EQ(h.Init(), "");
    h.SetWindowSize(c.window.w, c.window.h);
    h.SetIntegerScale(c.integer);
    Still g(c.logical);
    ASSERT_EQ(h.RunGame(g), "");
    // The last present came before the third tick's end; run once more to
    // present with the final settings.
    Still again(c.logical);
    ASSERT_EQ(h.RunGame(again), "");
    const SDL_Rect v = h.LastViewport();
    // A window asked smaller than the layout is held at its minimum size.
    const Size shown{std::max(c.window.w, c.logical.w), std::max(c.window.h, c.logical.h)};
    const Rect want = OutputRect(shown, c.logical, c.integer);
    // SDL reports the viewport in whole logical pixels: the offsets are
    // known to within one of them.
    const double slack = static_cast<double>(want.w) / c.logical.w + 1;
    EXPECT_NEAR(v.x, want.x, slack) << c.window.w << "x" << c.window.h << " " << c.integer;
    EXPECT_NEAR(v.y, want.y, slack) << c.window.w << "x" << c.window.h << " " << c.integer;
    EXPECT_NEAR(v.w, want.w, 1) << c.window.w << "x" << c.window.h << " " << c.integer;
    EXPECT_NEAR(v.h, want.h, 1) << c.window.w << "x" << c.window.h << " " << c.integer;
  }
}

// Mesa's software rasterisers by their GL_RENDERER strings, and a forced
// software renderer in use once the window is up.
TEST(SdlOutput, RendererChoice) {
  const struct {
    const char* gl;
    bool software;
  } names[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true}, {"softpipe", true},
      {"Software Rasterizer (swrast)", true},    {"LLVMPIPE", true},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49)", false},
      {"", false},
  };
  for (const auto& n : names) EXPECT_EQ(SoftwareRasteriser(n.gl), n.software) << n.gl;

  setenv("SDL_VIDEODRIVER", "dummy", 1);
  Host h;
  ASSERT_EQ(h.Init(), "");
  h.SetRenderer(Host::Renderer::Software);
  Still g({384, 216});
  ASSERT_EQ(h.RunGame(g), "");
  EXPECT_EQ(h.RendererName(), "software");
}

}  // namespace
}  // namespace vantor::platform::sdl
