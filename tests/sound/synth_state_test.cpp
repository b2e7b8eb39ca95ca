// The synthesizer's saved state: a second synthesizer loaded with it goes on
// sample for sample as the first, with the commands still queued at the
// save taken at the same tick; saving changes nothing in the first.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/files.h"
#include "sound/synth.h"

namespace vantor::sound::test {
namespace {

TEST(SynthState, LoadedSynthesizerContinuesBitForBit) {
  std::string rom;
  if (!platform::ReadFile(VANTOR_BINARY_DIR "/romset/ravlin/rv7", rom)) FAIL() << "open ROM set not built (target romset)";
  const std::span<const std::uint8_t> image(reinterpret_cast<const std::uint8_t*>(rom.data()), rom.size());
  Synth a(image), ref(image);
  std::vector<float> bufA(2 * 800), bufB(2 * 800), bufR(2 * 800);
  // Music and effects under way, the same in both.
  for (Synth* s : {&a, &ref}) {
    s->Command(0x1A);
    for (int t = 0; t < 90; ++t) {
      if (t % 7 == 0) s->Command(static_cast<std::uint8_t>(1 + t % 25));
      s->Render(bufA.data(), 800);
    }
    // Queued at the save, taken by the next board tick.
    s->Command(0x05);
    s->Command(0x0C);
  }
  SynthState st;
  a.Save(st);
  EXPECT_EQ(st.pendingCount, 2);
  Synth b(image);
  b.Load(st);
  bool sound = false;
  for (int t = 0; t < 600; ++t) {
    a.Render(bufA.data(), 800);
    b.Render(bufB.data(), 800);
    ref.Render(bufR.data(), 800);
    ASSERT_EQ(std::memcmp(bufA.data(), bufB.data(), bufA.size() * sizeof(float)), 0) << "tick " << t;
    ASSERT_EQ(std::memcmp(bufA.data(), bufR.data(), bufA.size() * sizeof(float)), 0) << "tick " << t;
    for (float v : bufA) sound = sound || v != 0;
  }
  EXPECT_TRUE(sound);
  EXPECT_EQ(a.Ticks(), b.Ticks());
}

}  // namespace
}  // namespace vantor::sound::test
