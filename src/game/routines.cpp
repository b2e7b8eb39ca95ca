// The routine table: every arcade routine that a ROM jump table can name,
// with the method that replaces it. A fixed table, searched without
// allocation; an address missing here stops the machine (see run).
#include "game/game.h"

namespace vantor::game {

namespace {

constexpr RoutineEntry kRoutines[] = {
    // Frame driver
    {0x17FB, &Game::nextSub},
    {0x15B5, &Game::play15b5},
    // [flow-a] rows: boot, attract, ready, game start and turn set-up
    // [flow-b] rows: stage end, transition, game over, high scores
    // [play-a] rows: the play frame
};

}  // namespace

std::span<const RoutineEntry> Game::routines() { return kRoutines; }

Routine Game::findRoutine(std::uint16_t addr) {
  for (const RoutineEntry& e : kRoutines) {
    if (e.addr == addr) return e.fn;
  }
  return nullptr;
}

}  // namespace vantor::game
