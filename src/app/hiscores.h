// "hiscores/<ROM set>.json": the arcade's high-score table (0xAB08-0xAB2F)
// and high score (0xA98B-0xA98D), kept across power-offs as
// {"table":"<80 hex digits>","highScore":"<6 hex digits>"}.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vantor::app {

constexpr std::uint16_t kHiTable = 0xAB08, kHiTableLen = 40;
constexpr std::uint16_t kHiScore = 0xA98B, kHiScoreLen = 3;
// Table entries: rank (0-4, the entry's place), three BCD score bytes low
// first, three initials (tile codes), one spare byte.
constexpr int kHiEntries = 5, kHiEntrySize = 8;
// Program ROM: the 27 letter tile codes initials are chosen from, and the
// table the machine boots with; 241 is the blank an unfinished name shows.
constexpr std::uint16_t kHiLetters = 0x12C7, kHiLetterCount = 27, kHiBootTable = 0x4BB1;
constexpr std::uint8_t kHiBlank = 241;

struct HiScores {
  std::array<std::uint8_t, kHiTableLen> table{};
  std::array<std::uint8_t, kHiScoreLen> high{};
  bool operator==(const HiScores&) const = default;
};

std::string EncodeHiScores(const HiScores& h);
// False (out untouched) unless text is an object with both members, each
// exactly as many hex digits as its bytes need (names in any letter case).
bool ParseHiScores(std::string_view text, HiScores& out);
// What makes h impossible for the machine with this program ROM (a rank out
// of place, a score digit above 9, an initial no entry could have given:
// not a letter, the blank or one of the boot table's), or empty.
std::string CheckHiScores(const HiScores& h, std::span<const std::uint8_t> mainRom);

}  // namespace vantor::app
