// The parts of the main image built in their own files.
#pragma once

#include <cstdint>
#include <vector>

#include "romgen/image.h"

namespace romgen {

constexpr std::uint8_t kKillsPerStage = 24;
constexpr std::uint16_t kDiffRecords = 0x4E50;  // 80 records of 10 bytes
constexpr std::uint16_t kPaths = 0x3460;        // 18 flight paths of 32 bytes

// Velocity, aim, joystick, flight paths, formations, start and entry points.
void motionTables(Image& m);
// Sprite code and attribute tables of the player and every object.
void objectTables(Image& m);
// The wipe, the beam profile, the explosion pictures, the shot patterns and
// the demonstration scripts.
void screenTables(Image& m);

// Tile codes of one row (0 top, 1 middle, 2 bottom) of the title.
std::vector<std::uint8_t> bigTitleCodes(int row);
// The title's letters, for the character builder.
constexpr const char* kBigTitle = "VANTOR";

}  // namespace romgen
