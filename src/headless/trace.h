// Records of the machine written by vantor-headless after each frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "game/event.h"
#include "game/game.h"

namespace vantor::headless {

// One trace record: work RAM (2048), video RAM (1024), colour RAM (1024),
// sprite bank 1 (256), sprite bank 2 (256), SoundLatch (1), SoundIRQ
// (uint32 little-endian).
constexpr std::size_t kTraceRecord = 2048 + 1024 + 1024 + 256 + 256 + 1 + 4;
static_assert(kTraceRecord == 4613);

void TraceRecord(const game::Game& g, std::span<std::uint8_t, kTraceRecord> out);

// One events line: "FRAME KIND STAGE PLAYER N POINTS\n" in decimal.
std::string EventLine(int frame, const game::Event& e);

}  // namespace vantor::headless
