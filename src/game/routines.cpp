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
    {0x15E2, &Game::boot15e2},
    {0x15FE, &Game::boot15fe},
    {0x074B, &Game::att074b},
    {0x1734, &Game::att1734},
    {0x2D3F, &Game::att2d3f},
    {0x083E, &Game::att083e},
    {0x1748, &Game::att1748},
    {0x176A, &Game::att176a},
    {0x178C, &Game::att178c},
    {0x17B9, &Game::att17b9},
    {0x3252, &Game::att3252},
    {0x17E2, &Game::att17e2},
    {0x4B19, &Game::att4b19},
    {0x2730, &Game::att2730},
    {0x27B1, &Game::play27b1},
    {0x335E, &Game::play335e},
    {0x5BD7, &Game::play5bd7},
    {0x4C75, &Game::run4c75},
    {0x0774, &Game::play0774},
    {0x16AF, &Game::play16af},
    {0x5694, &Game::play5694},
    {0x181E, &Game::rdy181e},
    {0x2CDB, &Game::rdy2cdb},
    {0x1830, &Game::rdy1830},
    {0x07E6, &Game::rdy07e6},
    {0x188A, &Game::rdy188a},
    // [flow-b] rows: stage end, transition, game over, high scores
    {0x330B, &Game::play330b},
    {0x08B4, &Game::play08b4},
    {0x18C3, &Game::play18c3},
    {0x12E2, &Game::play12e2},
    {0x12FB, &Game::play12fb},
    {0x4A0F, &Game::play4a0f},
    {0x1323, &Game::play1323},
    // [play-a] rows: the play frame
    {0x1199, &Game::playFrame},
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
