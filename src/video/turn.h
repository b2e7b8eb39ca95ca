// The upright 224 x 256 picture turned a quarter, for a monitor on its
// side: 256 x 224, clockwise (rotation 90) or anticlockwise (270).
#pragma once

#include "video/image.h"

namespace vantor::video {

constexpr int kTurnedW = 256;
constexpr int kTurnedH = 224;

// Where picture pixel (x, y) lands in the turned picture. Clockwise: the
// picture's left column becomes the top row, read bottom up.
constexpr int turnedX(int y, bool clockwise) { return clockwise ? 255 - y : y; }
constexpr int turnedY(int x, bool clockwise) { return clockwise ? x : 223 - x; }

// Picture lines y0 .. y0 + src.h - 1, given as src (224 wide), turned into
// their place in dst (256 x 224). Works in 8 x 8 tiles, so that the
// writes of a tile share a few cache lines instead of sweeping a column.
void TurnLines(ConstImage src, int y0, Image dst, bool clockwise);

}  // namespace vantor::video
