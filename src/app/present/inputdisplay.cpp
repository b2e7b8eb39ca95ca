/*
 * Draws a square for each entry of kInputMarks straight into the RGBA buffer, brightness 255 when
 * held and a 120 border when released.
 */
#include "app/present/inputdisplay.h"

#include "app/input/inputmap.h"

namespace vantor::app {

namespace {

void pixel(std::span<std::uint8_t> rgba, int w, int h, int x, int y, std::uint8_t v) {
  if (x < 0 || y < 0 || x >= w || y >= h) return;
  std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * w + x) * 4];
  p[0] = p[1] = p[2] = v;
  p[3] = 255;
}

}  // namespace

void DrawInputs(std::span<std::uint8_t> rgba, int w, int h, int x, int y, std::uint8_t in0, std::uint8_t in1) {
  // Also guards the unchecked indexing in pixel, which tests only against w and h.
  if (rgba.size() < static_cast<std::size_t>(w) * h * 4) return;
  const std::uint8_t ports[2] = {in0, in1};
  for (const InputMark& m : kInputMarks) {
    const PortBit& b = kPortBits[static_cast<int>(m.action)];
    // Active low: with bit 0x04, port 0xFB means held, 0xFF released.
    const bool held = !(ports[b.port] & b.bit);
    for (int dy = 0; dy < kMarkSize; ++dy)
      for (int dx = 0; dx < kMarkSize; ++dx) {
        const bool edge = dx == 0 || dy == 0 || dx == kMarkSize - 1 || dy == kMarkSize - 1;
        if (held) pixel(rgba, w, h, x + m.x + dx, y + m.y + dy, 255);
        else if (edge) pixel(rgba, w, h, x + m.x + dx, y + m.y + dy, 120);
      }
  }
}

}  // namespace vantor::app
