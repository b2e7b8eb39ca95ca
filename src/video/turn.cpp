/*
 * Copies a band of picture lines, pixel by pixel, to the turned positions that turnedX and turnedY
 * give.
 */
#include "video/turn.h"

#include <algorithm>
#include <cstring>

namespace vantor::video {

void TurnLines(ConstImage src, int y0, Image dst, bool clockwise) {
  if (src.empty() || dst.empty() || src.w != kTurnedH || dst.w != kTurnedW || dst.h != kTurnedH || y0 < 0) return;
  // Lines past the picture's 256 are dropped: y0 = 250 leaves at most 6.
  const int lines = std::min(src.h, kTurnedW - y0);
  for (int by = 0; by < lines; by += 8) {
    const int ey = std::min(by + 8, lines);
    for (int bx = 0; bx < src.w; bx += 8) {
      for (int x = bx; x < bx + 8; ++x) {
        for (int y = by; y < ey; ++y) {
          std::memcpy(dst.at(turnedX(y0 + y, clockwise), turnedY(x, clockwise)), src.at(x, y), 4);
        }
      }
    }
  }
}

}  // namespace vantor::video
