// The README's table of options.json is the one the options table makes,
// and it lists every option with the defaults a fresh file has.
#include <gtest/gtest.h>

#include <string>

#include "app/options.h"
#include "platform/files.h"

namespace vantor::app {
namespace {

TEST(Readme, OptionsTableIsTheOneTheCodeMakes) {
  std::string readme;
  ASSERT_TRUE(platform::ReadFile(std::string(VANTOR_SOURCE_DIR) + "/README.md", readme));
  const std::string table = OptionsTable();
  EXPECT_NE(readme.find(table), std::string::npos) << "the README should hold:\n" << table;
  // A few rows as a user reads them, written out by hand.
  for (const char* row : {"| `volume` | `100` | 0-100 |", "| `runAhead` | `0` | 0-4 |",
                          "| `keepHighScores` | `true` | `true` or `false` |",
                          "| `rotation` | `0` | 0, 90 or 270 |", "| `controls` | `{}` |"})
    EXPECT_NE(table.find(row), std::string::npos) << row;
}

}  // namespace
}  // namespace vantor::app
