// The sound command queue: routines push one-byte commands; one command a
// frame goes to the sound board through the latch and the interrupt line.
#include "game/game.h"

namespace vantor::game {

using namespace cell;

// The queue holds 32 entries (0xAC44-0xAC63); a push onto a full queue is
// dropped so the aim points at 0xAC64 stay intact.
void Game::sndPush(std::uint8_t c) {
  const std::uint8_t n = rb(SoundCount);
  if (n >= 32) return;
  wb(SoundCount, static_cast<std::uint8_t>(n + 1));
  wb(static_cast<std::uint16_t>(SoundCount + n + 1), c);
}

void Game::sndPushGame(std::uint8_t c) {
  if (rb(GameActive) != 0) sndPush(c);
}

void Game::sndPushLoud(std::uint8_t c) {
  if (rb(GameActive) != 0 || rb(DemoSounds) != 0) sndPush(c);
}

void Game::soundPump() {
  std::uint8_t n = rb(SoundCount);
  if (n == 0) return;
  // A count above 32 can only come from a damaged state; move at most the
  // queue area so the aim points are never touched.
  n = static_cast<std::uint8_t>(n - 1);
  wb(SoundCount, n);
  sendSound(rb(SoundQueue));
  const std::uint8_t moves = n < 31 ? n : 31;
  for (std::uint16_t i = 0; i < moves; ++i) wb(SoundQueue + i, rb(SoundQueue + i + 1));
}

void Game::sendSound(std::uint8_t c) {
  wb(0xC000, c);
  wb(0xC304, 1);
  wb(0xC304, 0);
}

}  // namespace vantor::game
