// The switch table: descriptions, switch labels and defaults.
#include <gtest/gtest.h>

#include "dipui/screen.h"
#include "game/dips.h"

namespace vantor::game {
namespace {

// Checks how DIP switch bytes are turned into setting names and how fields are labelled with their
// switches. The real table comes first, then a small made-up one whose wiring is out of order and
// whose settings leave gaps. This lookup serves the first test: an unknown name records a failure
// and returns the first field, so the caller still holds a valid reference.
const Field& field(std::string_view name) {
  for (const Field& f : DIPSpec.Fields) {
    if (f.Name == name) return f;
  }
  ADD_FAILURE() << "no field " << name;
  return DIPSpec.Fields[0];
}

TEST(DIPSpec, FactorySettingsReadAsTheBoardDefaults) {
  EXPECT_EQ(DIPSpec.Defaults(), (std::vector<std::uint8_t>{0xFF, 0x4B}));
  // The value is the whole bank byte, of which a field reads its own bits: 0x4B and 0xCB differ
  // only in bit 7, which turns DEMO SOUNDS from ON to OFF.
  struct Case {
    std::string_view field;
    std::uint8_t bank;
    std::string_view want;
  } cases[] = {
      {"COIN A", 0xFF, "1 COIN 1 CREDIT"}, {"COIN B", 0xFF, "1 COIN 1 CREDIT"},
      {"COIN A", 0xF0, "FREE PLAY"},       {"COIN B", 0x2F, "4 COINS 1 CREDIT"},
      {"LIVES", 0x4B, "3"},                {"LIVES", 0x48, "255 (CHEAT)"},
      {"CABINET", 0x4B, "UPRIGHT"},        {"BONUS LIFE", 0x4B, "10000 50000"},
      {"DIFFICULTY", 0x4B, "4"},           {"DIFFICULTY", 0x0B, "8 (HARDEST)"},
      {"DEMO SOUNDS", 0x4B, "ON"},         {"DEMO SOUNDS", 0xCB, "OFF"},
  };
  for (const Case& c : cases) EXPECT_EQ(field(c.field).Describe(c.bank), c.want) << c.field;
  // Every setting lies within its field's mask and the coin B list is the
  // coin A list moved to the high nibble.
  for (const Field& f : DIPSpec.Fields) {
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(f.Settings.empty());
    for (const Setting& s : f.Settings) EXPECT_EQ(s.Value & ~f.Mask, 0) << f.Name;
  }
  const Field& a = field("COIN A");
  const Field& b = field("COIN B");
  // Stops the test before the loop indexes 16 entries.
  ASSERT_EQ(a.Settings.size(), 16u);
  for (std::size_t i = 0; i < 16; ++i) {
    EXPECT_EQ(b.Settings[i].Value, a.Settings[i].Value << 4);
    EXPECT_EQ(b.Settings[i].Name, a.Settings[i].Name);
  }
  EXPECT_EQ(DIPSpec.Notes.size(), 2u);
}

// A table with gaps and a bank wired out of order.
constexpr std::array<Setting, 2> kTwo{{{0x01, "ONE"}, {0x02, "TWO"}}};
// The position in the list is the bit and the number there is the switch: bit 2 is switch 7, bit 7
// is switch 9.
constexpr std::array<Bank, 1> kOdd{{{"SWX", "PX", 0x00, {1, 3, 7, 2, 0, 5, 6, 9}}}};
constexpr std::array<Field, 5> kOddFields{{
    {0, 0x03, "GAPPY", kTwo, ""},      // bits 0,1 -> switches 1,3
    {0, 0x03, "NAMED", kTwo, "MIXED"},
    {0, 0x09, "PAIR", kTwo, ""},       // bits 0,3 -> switches 1,2
    {0, 0x20, "SINGLE", kTwo, ""},     // bit 5 -> switch 5
    {0, 0x04, "FAR", kTwo, ""},        // bit 2 -> switch 7
}};
constexpr Spec kOddSpec{"ODD", kOdd, kOddFields, {}};

TEST(DIPSpec, UnmatchedBitsAndSwitchLabels) {
  EXPECT_EQ(kOddFields[0].Describe(0x03), "?");
  EXPECT_EQ(kOddFields[0].Describe(0x00), "?");
  // No setting has the value 0, so the field's own last string is shown; where that is empty the
  // result is "?".
  EXPECT_EQ(kOddFields[1].Describe(0x00), "MIXED");
  // The mask 0x03 leaves 2 of 0xFE, so the higher bits do not matter.
  EXPECT_EQ(kOddFields[0].Describe(0xFE), "TWO");
  EXPECT_EQ(kOdd[0].bitFor(7), 2);
  // No bit is wired to switch 4, hence -1.
  EXPECT_EQ(kOdd[0].bitFor(4), -1);
  EXPECT_EQ(kOdd[0].bitFor(9), 7);

  const auto s = dipui::Screen::New(&kOddSpec, [](int) { return std::uint8_t{0}; },
                                    [](int, std::uint8_t) {});
  EXPECT_EQ(s.switchRange(kOddFields[0]), "SWX-1..3");  // not adjacent: lo..hi
  // Bits 0 and 3 are apart but their switches 1 and 2 are neighbours: the label goes by switch
  // numbers.
  EXPECT_EQ(s.switchRange(kOddFields[2]), "SWX-1,2");
  EXPECT_EQ(s.switchRange(kOddFields[3]), "SWX-5");
  const auto d = dipui::Screen::New(&DIPSpec, [](int) { return std::uint8_t{0}; },
                                    [](int, std::uint8_t) {});
  // In the order of the table's fields: two neighbouring switches get a comma, longer runs get two
  // dots.
  const char* want[] = {"SW1-1..4", "SW1-5..8", "SW2-1,2", "SW2-3", "SW2-4", "SW2-5..7", "SW2-8"};
  for (std::size_t i = 0; i < 7; ++i) EXPECT_EQ(d.switchRange(DIPSpec.Fields[i]), want[i]);
}

}  // namespace
}  // namespace vantor::game
