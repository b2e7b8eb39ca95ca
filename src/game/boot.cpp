// Boot state: clear the screen one column per frame, then draw the fixed
// furniture and the high score and hand over to the attract state.
#include "game/game.h"
#include "game/rommap.h"

namespace vantor::game {

using namespace cell;

// Boot sub-state 0: set up a full-screen column clear (32 columns from the
// top-left cell) and jump to the sub-state held in ROM 0x1749.
void Game::boot15e2() {
  clearColumnInit(0xA400, 32);
  wb(SubState, rb(rom::BootSub.at));
  wb(State, 0);
}

// Boot sub-state 1: one column per frame; on the last column the furniture,
// the high score and the attract state at sub-state 2 (past the wipe).
void Game::boot15fe() {
  if (!clearColumn()) return;
  enq(1, 5);
  enq(1, 6);
  enq(1, 7);
  enq(6, 1);  // one stage icon
  wb(0xA701, 19);
  wb(0xA6E1, 19);
  // Six furniture cells at ROM 0x163F: address word, tile byte; colour 5
  // goes into the byte after the address.
  for (std::uint16_t k = 0; k < 6; ++k) {
    const std::uint16_t e = static_cast<std::uint16_t>(rom::Furniture.at + 3 * k);
    const std::uint16_t a = rw(e);
    wb(a, rb(static_cast<std::uint16_t>(e + 2)));
    wb(static_cast<std::uint16_t>(a + 1), 5);
  }
  drawNumber(0xA641, HiScoreTop, 16);
  wb(State, 1);
  wb(SubState, 2);
  if (rb(FreePlay) != 0) enq(1, 13);
}

}  // namespace vantor::game
