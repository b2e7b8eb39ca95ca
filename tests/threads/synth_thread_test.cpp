// The game-loop thread queues sound commands while the audio thread
// renders: the synthesizer's one mutex must keep the board consistent.
// Run under the thread sanitizer in CI.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <thread>
#include <vector>

#include "sound/pcm.h"
#include "sound/synth.h"

namespace vantor::sound {
namespace {

TEST(SynthThreads, CommandsWhileRendering) {
  std::array<std::uint8_t, 4096> rom{};
  for (std::size_t i = 0; i < rom.size(); ++i) rom[i] = static_cast<std::uint8_t>(i * 7 + 3);
  Synth synth(rom);
  Pcm pcm(synth);
  std::atomic<bool> done{false};
  std::thread audio([&] {
    std::vector<std::uint8_t> buf(2880 * 4);
    while (!done.load()) pcm.Read(buf.data(), buf.size());
  });
  // Keep queueing until the audio thread has run a few hundred board
  // ticks (about a second of sound), so both threads really overlap.
  for (int i = 0; i < 3000 || (synth.Ticks() < 300 && i < 50000000); ++i) {
    synth.Command(static_cast<std::uint8_t>(i % 34));
    if (i % 16 == 0) std::this_thread::yield();
  }
  done = true;
  audio.join();
  EXPECT_GE(synth.Ticks(), 300u);
}

}  // namespace
}  // namespace vantor::sound
