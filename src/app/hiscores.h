// "hiscores/<ROM set>.json": the arcade's high-score table (0xAB08-0xAB2F)
// and high score (0xA98B-0xA98D), kept across power-offs as
// {"table":"<80 hex digits>","highScore":"<6 hex digits>"}.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace vantor::app {

constexpr std::uint16_t kHiTable = 0xAB08, kHiTableLen = 40;
constexpr std::uint16_t kHiScore = 0xA98B, kHiScoreLen = 3;

struct HiScores {
  std::array<std::uint8_t, kHiTableLen> table{};
  std::array<std::uint8_t, kHiScoreLen> high{};
  bool operator==(const HiScores&) const = default;
};

std::string EncodeHiScores(const HiScores& h);
// False (out untouched) unless text is an object with both members, each
// exactly as many hex digits as its bytes need (names in any letter case).
bool ParseHiScores(std::string_view text, HiScores& out);

}  // namespace vantor::app
