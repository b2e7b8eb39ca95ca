// Damaged sound ROM images: whatever the effect and music tables hold,
// every board tick and every rendered buffer ends, for every command byte.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "sound/board.h"
#include "sound/synth.h"

namespace vantor::sound {
namespace {

std::vector<std::array<std::uint8_t, 4096>> damagedImages() {
  std::vector<std::array<std::uint8_t, 4096>> v;
  // One value everywhere: rests, notes, control events of every kind
  // (0x1F select, 0x3F tempo, 0xDF jump, 0xFF end), pointers to 0x0000 and
  // past the image.
  for (int fill : {0x00, 0x01, 0x1F, 0x3F, 0x7F, 0x80, 0xDF, 0xFF}) {
    v.emplace_back();
    v.back().fill(static_cast<std::uint8_t>(fill));
  }
  for (std::uint32_t seed = 1; seed <= 8; ++seed) {
    std::mt19937 rng(seed);
    v.emplace_back();
    for (auto& b : v.back()) b = static_cast<std::uint8_t>(rng());
  }
  // Jumps to themselves: every third address starts a jump event whose
  // target is its own address.
  v.emplace_back();
  for (std::size_t a = 0; a + 2 < 4096; a += 3) {
    v.back()[a] = 0xDF;
    v.back()[a + 1] = static_cast<std::uint8_t>(a);
    v.back()[a + 2] = static_cast<std::uint8_t>(a >> 8);
  }
  return v;
}

// Runs to the end, under the sanitizers without a finding.
TEST(DamagedSoundRom, EveryCommandOnEveryImageKeepsTicking) {
  for (const auto& rom : damagedImages()) {
    Board b(rom);
    b.reset();
    for (int c = 0; c < 256; ++c) {
      b.Command(static_cast<std::uint8_t>(c));
      for (int t = 0; t < 8; ++t) b.Tick();
    }
    for (int t = 0; t < 3000; ++t) b.Tick();  // ~9 s of effects and tunes
    EXPECT_TRUE(b.pending.empty());  // every tick took its commands in
  }
}

TEST(DamagedSoundRom, SynthesizerRendersThroughDamage) {
  std::vector<float> buf(2 * 800);
  for (const auto& rom : damagedImages()) {
    Synth s(rom);
    for (int c = 0; c < 256; c += 3) {
      s.Command(static_cast<std::uint8_t>(c));
      s.Render(buf.data(), 800);
      for (float x : buf) ASSERT_TRUE(std::isfinite(x)) << x;
    }
  }
}

}  // namespace
}  // namespace vantor::sound
