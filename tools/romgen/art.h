// Art that both the graphics and the main program tables depend on: which
// picture and which mirror bits show a heading, the tiles of the player's
// explosion pictures and of the shot. Each function computes its result
// from scratch, so every caller sees the same bytes.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace romgen {

// Headings run 0-255; heading 0 flies toward the left of the screen (the
// sprite Y grows), 64 downward (X grows), 128 to the right, 192 upward.
// A picture is drawn for each of n/4 + 1 headings of the first quarter
// turn; the other headings mirror one of them.
struct HeadingPick {
  int picture;        // 0 .. n/4
  bool flipX;         // mirror left-right on screen (attribute bit 7)
  bool flipY;         // mirror top-bottom on screen (attribute bit 6 cleared)
};
HeadingPick pickHeading(int index, int n);
// Sprite attribute for colour group g and a pick: canonical pictures are
// stored for bit 6 set and bit 7 clear.
std::uint8_t headingAttr(std::uint8_t group, const HeadingPick& p);

// An 8 x 8 character tile, [row][column] in screen terms (row = down).
using TilePic = std::array<std::array<std::uint8_t, 8>, 8>;

// The five pictures of the player's explosion: 6 rows x 5 columns of tile
// codes each, as the program draws them (row by row from video 0xA5AF),
// and the distinct tiles they use (code, picture in screen terms).
struct ExplosionArt {
  std::array<std::array<std::uint8_t, 30>, 5> codes{};
  std::vector<std::pair<std::uint8_t, TilePic>> tiles;
};
ExplosionArt explosionArt();

// The shot's 2 x 2 tile patterns for the 64 sub-cell positions (tile,
// colour offset) x 4, in the order of the table at 0x53D4, and the tiles
// (bank 1) they name.
struct ShotArt {
  std::array<std::uint8_t, 512> table{};
  std::vector<std::pair<std::uint8_t, TilePic>> tiles;
};
ShotArt shotArt();

}  // namespace romgen
