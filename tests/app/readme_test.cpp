// The README's table of options.json is the one the options table makes,
// and it lists every option with the defaults a fresh file has.
#include <gtest/gtest.h>

#include <string>

#include "app/cmdline.h"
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
                          "| `rotation` | `0` | 0, 90 or 270 |", "| `controls` | `{}` |",
                          "| `autofire` | `\"off\"` | `off`, `hold`, `toggle` |", "| `autofireOn` | `2` | 1-30 |"})
    EXPECT_NE(table.find(row), std::string::npos) << row;
}

// The usage text lists every option of the file with its default, from the
// same table.
TEST(Readme, UsageListsTheOptionsWithTheirDefaults) {
  const std::string help = Usage();
  for (const char* line : {"  volume            100      (0-100)\n", "  muted             false    (true or false)\n",
                           "  autofire          \"off\"    (off, hold, toggle)\n",
                           "  autofireOff       2        (1-30)\n"})
    EXPECT_NE(help.find(line), std::string::npos) << line << "in:\n" << help;
  for (const OptionField& f : kOptionFields) {
    if (!std::holds_alternative<nlohmann::json Options::*>(f.slot)) {
      EXPECT_NE(help.find("  " + std::string(f.name) + " "), std::string::npos) << f.name;
    }
  }
}

}  // namespace
}  // namespace vantor::app
