// The saved player records at 0xAD10 (player 1) and 0xAD20 (player 2) have
// the layout of the current record at 0xAD00; these name a field of a
// saved record by the current record's cell for that field.
#pragma once

#include "game/cells.h"

namespace vantor::game::cell {

constexpr addr saved1(addr field) { return static_cast<addr>(Player1Saved + (field - Player)); }
constexpr addr saved2(addr field) { return static_cast<addr>(Player2Saved + (field - Player)); }

}  // namespace vantor::game::cell
