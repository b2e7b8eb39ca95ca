// Where things live in the open ROM set: character tile codes, sprite
// codes, colour groups, the screen grid, and the builders that fill each
// image. The main program reads the tables by address and fixes some codes
// itself (the blank tile 0xF1, the status icon tiles, the bullet sprite 77
// and others); everything else is chosen here and must agree between the
// graphics and the tables that name them.
#pragma once

#include <cstdint>
#include <string>

#include "assets/roms.h"
#include "game/rommap.h"

namespace romgen {

namespace assets = ::vantor::assets;
// The main program's table addresses, shared with the routines.
namespace rom = ::vantor::game::rom;

// ---- Character tiles, bank 0 (colour bit 5 clear) ----
namespace tile {
constexpr std::uint8_t kEmpty = 0x00;
constexpr std::uint8_t kStage1 = 1;         // one-stage icon (fixed by the program)
constexpr std::uint8_t kLife = 9;           // 9-12: reserve-life icon, 2 x 2 (fixed)
constexpr std::uint8_t kDigit0 = 0x13;      // 0x13-0x1C: digits 0-9; 19 is also the boot "0"
constexpr std::uint8_t kSky = 0x20;         // plain sky: era fill, and what shot undo writes
constexpr std::uint8_t kThirty = 35;        // 35-38: thirty-stages icon (fixed)
constexpr std::uint8_t kFive = 50;          // 50-51: five-stages icon (fixed)
constexpr std::uint8_t kLetterA = 0x41;     // 0x41-0x5A: A-Z
constexpr std::uint8_t kPunct = 0x02;       // 0x02-0x08: punctuation, see font.cpp
constexpr std::uint8_t kProgress = 0x5C;    // 0x5C-0x65: progress column tiles
constexpr std::uint8_t kBigTitle = 0x68;    // 0x68-0x7F: the title's top two rows, 2 x 2 per letter
constexpr std::uint8_t kBigTitle3 = 0x34;   // 0x34-0x3F: the stripe under the title, 12 cells
constexpr std::uint8_t kExplosion = 0x80;   // 0x80 on: player explosion pictures (to 0xCD)
constexpr std::uint8_t kExplosionEnd = 0xCE;
constexpr std::uint8_t kTen = 206;          // 206-209: ten-stages icon (fixed)
constexpr std::uint8_t kMore = 0xD2;        // 0xD2 on: more explosion tiles (to 0xF0)
constexpr std::uint8_t kMoreEnd = 0xF1;
constexpr std::uint8_t kBlank = 0xF1;       // blank (fixed)
constexpr std::uint8_t kMore2 = 0xF2;       // 0xF2-0xFF: more explosion tiles
}  // namespace tile

// ---- Character tiles, bank 1 (colour bit 5 set) ----
namespace tile1 {
constexpr std::uint8_t kHubMiddle = 0;   // 0-13: beam hub under the plane (program starts at 0)
constexpr std::uint8_t kHubSide = 14;    // 14-19: beam hub sides (program starts at 14)
constexpr std::uint8_t kArm = 20;        // 20-31: beam arm cells (program starts at 20)
constexpr std::uint8_t kSky = 0x20;      // sky again: shots are drawn from this bank
constexpr std::uint8_t kShot = 0x21;     // 0x21 on: the shot's sub-cell tiles
constexpr std::uint8_t kBlank = 0xF1;    // blank, for the beam's blank steps
}  // namespace tile1

// ---- Sprite codes ----
namespace spr {
constexpr std::uint8_t kTitle = 4;          // 4-7: title formation (fixed)
constexpr std::uint8_t kPlayer = 8;         // 8-16: player, nine headings of a quarter turn
constexpr std::uint8_t kCloud = 17;         // 17-24: era 0 cloud pieces
constexpr std::uint8_t kCloudNight = 25;    // 25-31: era 4 wisps, stars and moon
// Cloud pieces of eras 0-3, eight each (184-207 for eras 1-3).
constexpr std::uint8_t kCloudEra[4] = {kCloud, 184, 192, 200};
constexpr std::uint8_t kEra01 = 32;         // 32-63: eras 0 and 1, two frames each
constexpr std::uint8_t kEra4Bullet = 64;    // 64-71 (fixed)
constexpr std::uint8_t kSmallBurst = 72;    // 72-76: small bursts
constexpr std::uint8_t kBullet = 77;        // fixed
constexpr std::uint8_t kDrop = 79;          // falling object (fixed)
constexpr std::uint8_t kMine = 80;          // 80-87 (fixed)
constexpr std::uint8_t kEra2 = 88;          // 88-95 + 104 frame A, 96-103 + 112 frame B
constexpr std::uint8_t kEra3 = 120;         // 120-124: era 3
constexpr std::uint8_t kRescue = 128;       // 128-131: rescue object frames
constexpr std::uint8_t kRescueScore = 132;  // 132-135: rescue score pictures 1-4
constexpr std::uint8_t kMissileDir = 136;   // 136-140: missiles, a quarter turn of headings
constexpr std::uint8_t kRescueFifth = 143;  // fixed: score picture from the fifth rescue on
constexpr std::uint8_t kBigExpl = 144;      // 144-159: boss explosion, 8 pairs
constexpr std::uint8_t kBomber = 160;       // 160-175 (fixed by the program's formula)
constexpr std::uint8_t kExpl = 176;         // 176-183: plane explosion frames
constexpr std::uint8_t kBoss4 = 212;        // 212-215 (fixed)
constexpr std::uint8_t kEra4 = 216;         // 216-219 (fixed: variant 1)
constexpr std::uint8_t kBoss = 220;         // 220-243: stage bosses of eras 0-3, six each
constexpr std::uint8_t kScoreBomber = 250;  // 250-251 (fixed)
constexpr std::uint8_t kScoreForm = 252;    // fixed
constexpr std::uint8_t kScoreBoss = 253;    // 253-254 (fixed)
constexpr std::uint8_t kNone = 255;         // fixed: transparent
}  // namespace spr

// ---- Colour groups (attribute bits 0-4 of tiles, 0-5 of sprites) ----
namespace col {
// Tiles. Era e uses group 1 + e (sky, then red, orange, white); + 5 and + 10
// are the same sky with yellow and cyan lettering (the era name cycles).
constexpr std::uint8_t kEra0 = 1;
constexpr std::uint8_t kPlain = 0x10;     // white on navy, priority (scores)
constexpr std::uint8_t kIconYellow = 17;  // fixed by the program: five and thirty stages
constexpr std::uint8_t kCyan = 18;
constexpr std::uint8_t kGreen = 19;
constexpr std::uint8_t kYellow = 20;
constexpr std::uint8_t kMagenta = 21;
constexpr std::uint8_t kOrange = 22;
constexpr std::uint8_t kLightBlue = 23;
constexpr std::uint8_t kLifeIcon = 24;
constexpr std::uint8_t kTitle = 25;       // title gradient
constexpr std::uint8_t kOrange2 = 26;
constexpr std::uint8_t kRed = 27;
// Sprites.
constexpr std::uint8_t sBurst = 3;        // era-4 bullet burst, attribute 3 (fixed)
constexpr std::uint8_t sNightBullet = 4;  // era-4 bullets, attribute 68
constexpr std::uint8_t sMine = 10;        // mines, attribute 10
constexpr std::uint8_t sDrop = 11;        // falling objects, attribute 203
constexpr std::uint8_t sBossFlash4 = 17;  // era-4 boss hit flash, attribute 81 (fixed)
constexpr std::uint8_t sBullet = 34;      // attribute 98 (fixed)
constexpr std::uint8_t sMissile = 35;
constexpr std::uint8_t sBoss0 = 36;       // 36-39: stage bosses of eras 0-3
constexpr std::uint8_t sCloud4 = 40;      // attribute 40 (fixed)
constexpr std::uint8_t sScore = 44;       // attribute 108 (fixed)
constexpr std::uint8_t sBomber = 45;      // attributes 109 / 237 (fixed)
constexpr std::uint8_t sBoss4 = 48;       // attribute 112 (fixed)
constexpr std::uint8_t sEra2 = 50;
constexpr std::uint8_t sEra3 = 51;
constexpr std::uint8_t sRescue = 53;      // attribute 117 (fixed)
constexpr std::uint8_t sBeamFlash = 55;   // the plane in the beam (fixed)
constexpr std::uint8_t sTransitionFlash = 62;  // the plane's flash before the beam (fixed)
constexpr std::uint8_t sEra0 = 5;         // era 1 is this + 53 = 58
constexpr std::uint8_t sExpl = 60;        // attribute 60 (fixed)
constexpr std::uint8_t sWreck = 61;       // attribute 61 (fixed)
constexpr std::uint8_t sPlayer = 63;      // the colour the stage transition leaves
constexpr std::uint8_t sEra4 = 33;        // attribute 97 (fixed)
constexpr std::uint8_t sCloud = 12;       // attribute 204 (fixed)
}  // namespace col

// Builders. Each returns an empty string on success, else what went wrong.
std::string buildMain(assets::ROMs& r);
std::string buildSound(assets::ROMs& r);
std::string buildChars(assets::ROMs& r);
std::string buildSprites(assets::ROMs& r);
// The stage bosses, the saucer and the bomber (part of buildSprites).
void buildBigPictures(assets::ROMs& r);
std::string buildColours(assets::ROMs& r);

// Tile code of a text character (letters, digits, space and punctuation);
// 0 for characters the font does not have.
std::uint8_t charCode(char c);

}  // namespace romgen
