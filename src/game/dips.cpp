/*
 * Describes two banks of DIP switches as constant tables and turns a raw switch byte into readable
 * text. Each field pairs a bit mask with a list of settings, and the fields, banks and notes are
 * gathered in one Spec. Describe passes a bank's byte to Match, which masks it and looks for the
 * setting with those bits. Setting values therefore stay in their place within the byte and are
 * never shifted down.
 */
#include "game/dips.h"

namespace vantor::game {

namespace {

// Coinage settings in display order, values 0x0-0xF as COIN A reads them.
constexpr std::array<Setting, 16> kCoinage{{
    {0x2, "4 COINS 1 CREDIT"},  {0x5, "3 COINS 1 CREDIT"},  {0x8, "2 COINS 1 CREDIT"},
    {0x4, "3 COINS 2 CREDITS"}, {0x1, "4 COINS 3 CREDITS"}, {0xF, "1 COIN 1 CREDIT"},
    {0x3, "3 COINS 4 CREDITS"}, {0x7, "2 COINS 3 CREDITS"}, {0xE, "1 COIN 2 CREDITS"},
    {0x6, "2 COINS 5 CREDITS"}, {0xD, "1 COIN 3 CREDITS"},  {0xC, "1 COIN 4 CREDITS"},
    {0xB, "1 COIN 5 CREDITS"},  {0xA, "1 COIN 6 CREDITS"},  {0x9, "1 COIN 7 CREDITS"},
    {0x0, "FREE PLAY"},
}};

// COIN B: the same list with every value in the high nibble.
constexpr std::array<Setting, 16> highNibble(const std::array<Setting, 16>& s) {
  std::array<Setting, 16> out{};
  for (std::size_t i = 0; i < s.size(); ++i) {
    // 0x2 becomes 0x20, so COIN B's entries match under mask 0xF0. Warn is copied too, or a
    // flagged setting would lose its flag.
    out[i] = {static_cast<std::uint8_t>(s[i].Value << 4), s[i].Name, s[i].Warn};
  }
  return out;
}
constexpr std::array<Setting, 16> kCoinageB = highNibble(kCoinage);

constexpr std::array<Setting, 4> kLives{{
    {0x03, "3"}, {0x02, "4"}, {0x01, "5"}, {0x00, "255 (CHEAT)", true}}};
constexpr std::array<Setting, 2> kCabinet{{{0x00, "UPRIGHT"}, {0x04, "COCKTAIL"}}};
constexpr std::array<Setting, 2> kBonus{{{0x08, "10000 50000"}, {0x00, "20000 60000"}}};
constexpr std::array<Setting, 8> kDifficulty{{
    {0x70, "1 (EASIEST)"}, {0x60, "2"}, {0x50, "3"}, {0x40, "4"},
    {0x30, "5"}, {0x20, "6"}, {0x10, "7"}, {0x00, "8 (HARDEST)"}}};
constexpr std::array<Setting, 2> kDemoSounds{{{0x80, "OFF"}, {0x00, "ON"}}};

// Both banks wire switch k+1 to bit k.
constexpr std::array<int, 8> kSwitches{1, 2, 3, 4, 5, 6, 7, 8};

// Defaults returns its bytes in this order. 0x4B selects 3 lives, upright, 10000 50000, difficulty
// 4 and demo sounds on.
constexpr std::array<Bank, 2> kBanks{{
    {"SW1", "DSW0", 0xFF, kSwitches},
    {"SW2", "DSW1", 0x4B, kSwitches},
}};

constexpr std::array<Field, 7> kFields{{
    {0, 0x0F, "COIN A", kCoinage, ""},
    {0, 0xF0, "COIN B", kCoinageB, ""},
    {1, 0x03, "LIVES", kLives, ""},
    {1, 0x04, "CABINET", kCabinet, ""},
    {1, 0x08, "BONUS LIFE", kBonus, ""},
    {1, 0x70, "DIFFICULTY", kDifficulty, ""},
    {1, 0x80, "DEMO SOUNDS", kDemoSounds, ""},
}};

constexpr std::array<std::string_view, 2> kNotes{
    "SETTINGS AS THE ARCADE BOARD READS THEM. SAVED WITH YOUR SETTINGS.",
    "F4 RESETS THE MACHINE ANY TIME.",
};

}  // namespace

const Spec DIPSpec{"VANTOR DIP SWITCHES", kBanks, kFields, kNotes};

// Returns a pointer to the matching entry, or null when no value equals the masked bits.
const Setting* Field::Match(std::uint8_t v) const {
  for (const Setting& s : Settings) {
    if (s.Value == (v & Mask)) return &s;
  }
  return nullptr;
}

std::string_view Field::Describe(std::uint8_t v) const {
  if (const Setting* s = Match(v)) return s->Name;
  return Other.empty() ? std::string_view("?") : Other;
}

// Switch 3 gives bit 2; a number not on the bank gives -1, which must not be used as a shift.
int Bank::bitFor(int s) const {
  for (int k = 0; k < 8; ++k) {
    if (Switch[k] == s) return k;
  }
  return -1;
}

std::vector<std::uint8_t> Spec::Defaults() const {
  std::vector<std::uint8_t> out;
  out.reserve(Banks.size());
  for (const Bank& b : Banks) out.push_back(b.Default);
  return out;
}

}  // namespace vantor::game
