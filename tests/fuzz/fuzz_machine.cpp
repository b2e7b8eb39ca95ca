// Fuzz target: the machine on an arbitrary main program image plus
// arbitrary input. The first 24 576 bytes are the image (padded with
// zeros), the next two the DIP switches, the rest one byte of port bits
// per frame. The machine must keep running or stop on an unported routine;
// it must never crash, hang or read outside its memory.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "game/game.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using vantor::game::Game;
  auto g = std::make_unique<Game>();
  const std::size_t romBytes = std::min(size, Game::kRomSize);
  g->SetROM({data, romBytes});
  std::size_t p = romBytes;
  if (p < size) g->Dsw0 = data[p++];
  if (p < size) g->Dsw1 = data[p++];
  g->Boot();
  // At most 2000 frames; each input byte drives a frame's ports, and the
  // last byte is held for the frames that remain.
  std::uint8_t keys = 0xFF;
  for (int f = 0; f < 2000; ++f) {
    if (p < size) keys = data[p++];
    g->In0 = static_cast<std::uint8_t>(0xE0 | (keys & 0x1F));
    g->In1 = g->In2 = static_cast<std::uint8_t>(0xE0 | ((keys >> 3) & 0x1F));
    if (!g->Frame()) break;
  }
  return 0;
}
