// The boards a run can be ranked on, one table read by the verifier, the
// page and the documentation test.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "headless/report.h"

namespace vantor::board {

struct Category {
  std::string_view name;  // "XXYY" stands for the DIP banks DSW0, DSW1 in hex
  std::string_view rule;
};

constexpr std::array<Category, 6> kCategories{{
    {"arcade",
     "recorded from power-on with the factory DIP switches; no state loads, rewinds, slow motion, "
     "autofire, memory writes by the program (no kept high-score table put back), DIP changes or "
     "resets; pauses are allowed"},
    {"autofire", "as arcade, with autofire on"},
    {"assisted", "the same with state loads, rewinds or slow motion (autofire or not)"},
    {"arcade-XXYY", "as arcade, with other DIP switches (DSW0 XX, DSW1 YY in hex)"},
    {"autofire-XXYY", "as autofire, with other DIP switches"},
    {"assisted-XXYY", "as assisted, with other DIP switches"},
}};

// The factory switches.
constexpr std::uint8_t kFactoryDsw0 = 0xFF, kFactoryDsw1 = 0x4B;

struct Ranking {
  bool ranked = false;
  std::string category;  // when ranked
  std::string reason;    // when not
  long long score = 0;   // the best game's best player score
};

// Where a played run is ranked, from what the verifier saw.
Ranking Rank(const headless::RunReport& r);

}  // namespace vantor::board
