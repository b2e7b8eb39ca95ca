// The input display: the arcade inputs the machine reads this frame (the
// four directions, fire, coin and the two starts, after autofire) as small
// marks in the top right corner of the game picture, over the sky and clear
// of the score lines. A held input is a lit square, a released one its
// outline.
//
// Owns: nothing but its layout. Touches: the RGBA picture it is handed.
#pragma once

#include <cstdint>
#include <span>

#include "app/controls.h"

namespace vantor::app {

// Where each game input's mark sits, from the corner's top left, and its
// size; in the order of kPortBits.
struct InputMark {
  Action action;
  int x, y;
};
constexpr int kMarkSize = 4;
constexpr InputMark kInputMarks[] = {
    {Action::Coin, 22, 0}, {Action::Start1, 22, 5}, {Action::Start2, 22, 10}, {Action::Left, 0, 5},
    {Action::Right, 10, 5}, {Action::Up, 5, 0},      {Action::Down, 5, 10},    {Action::Fire, 16, 5},
};
// The marks' corner in the upright picture (224 x 256): its top right.
constexpr int kInputsX = 196, kInputsY = 3;
constexpr int kInputsW = 26, kInputsH = 14;

// Draws the marks of the ports in0 and in1 (active low) into a picture of
// width w (RGBA) with the corner's top left at (x, y).
void DrawInputs(std::span<std::uint8_t> rgba, int w, int h, int x, int y, std::uint8_t in0, std::uint8_t in1);

}  // namespace vantor::app
