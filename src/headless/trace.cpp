/*
 * Turns the machine's memory after a frame into one fixed-size binary record, and a game event
 * into one line of text.
 */
#include "headless/trace.h"

#include <algorithm>
#include <cstdio>

namespace vantor::headless {

void TraceRecord(const game::Game& g, std::span<std::uint8_t, kTraceRecord> out) {
  std::uint8_t* p = out.data();
  for (std::span<const std::uint8_t> s : {g.Work(), g.Video(), g.Color(), g.Sprites1(), g.Sprites2()}) {
    p = std::copy(s.begin(), s.end(), p);
  }
  *p++ = g.SoundLatch;
  // Lowest byte first on every host: 0x01020304 is stored as 04 03 02 01.
  for (int i = 0; i < 4; ++i) *p++ = static_cast<std::uint8_t>(g.SoundIRQ >> (8 * i));
}

std::string EventLine(int frame, const game::Event& e) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "%d %d %d %d %d %d\n", frame, e.Kind, e.Stage, e.Player, e.N, e.Points);
  return buf;
}

}  // namespace vantor::headless
