/*
 * Looks up glyphs by code point and decodes the UTF-8 text that leads to them. The lookup table is
 * built at compile time from the glyph list and covers code points below 128. NextRune turns
 * malformed input into U+FFFD, which has no glyph and so appears as "?".
 */
#include "dipui/font.h"

#include <array>

namespace vantor::dipui {

namespace {

struct GlyphDef {
  char c;
  std::uint16_t rows;  // five octal digits, top row first
};

// Letters are capitals only; the lower-case x is a small cross used as a
// multiplication sign. 0/O, 5/S and */x share bitmaps.
constexpr GlyphDef kGlyphs[] = {
    {'0', 075557}, {'1', 026227}, {'2', 071747}, {'3', 071717}, {'4', 055711}, {'5', 074717},
    {'6', 074757}, {'7', 071111}, {'8', 075757}, {'9', 075717}, {'A', 075755}, {'B', 065656},
    {'C', 074447}, {'D', 065556}, {'E', 074647}, {'F', 074644}, {'G', 074557}, {'H', 055755},
    {'I', 072227}, {'J', 011157}, {'K', 055655}, {'L', 044447}, {'M', 057755}, {'N', 065555},
    {'O', 075557}, {'P', 075744}, {'Q', 075571}, {'R', 065655}, {'S', 074717}, {'T', 072222},
    {'U', 055557}, {'V', 055552}, {'W', 055775}, {'X', 055255}, {'Y', 055222}, {'Z', 071247},
    {':', 002020}, {'-', 000700}, {'.', 000002}, {'/', 011244}, {'+', 002720}, {',', 000024},
    {'!', 022202}, {'?', 071302}, {'%', 051245}, {'(', 024442}, {')', 021112}, {'\'', 022000},
    {'*', 005250}, {'x', 005250}, {' ', 000000},
};
// Stops the build if an entry is added or dropped without changing the count.
static_assert(sizeof kGlyphs / sizeof kGlyphs[0] == 51);

// Glyphs use 15 bits, so this 16-bit value cannot be one. Zero would not do as the marker, since
// it is the glyph of the space.
constexpr std::uint16_t kNone = 0xFFFF;

constexpr std::array<std::uint16_t, 128> makeTable() {
  std::array<std::uint16_t, 128> t{};
  for (auto& v : t) v = kNone;
  for (const GlyphDef& g : kGlyphs) t[static_cast<unsigned char>(g.c)] = g.rows;
  return t;
}
constexpr std::array<std::uint16_t, 128> kTable = makeTable();

}  // namespace

// The range test must come first, as it guards the table index.
bool HasGlyph(char32_t c) { return c < 128 && kTable[c] != kNone; }

std::uint16_t Glyph(char32_t c) { return HasGlyph(c) ? kTable[c] : kTable['?']; }

char32_t NextRune(std::string_view s, std::size_t& i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  // n is the number of continuation bytes, and min the smallest code point that needs a sequence
  // of that length.
  int n = 0;
  char32_t c = 0;
  char32_t min = 0;
  if ((b0 & 0xE0) == 0xC0) { n = 1; c = b0 & 0x1F; min = 0x80; }
  else if ((b0 & 0xF0) == 0xE0) { n = 2; c = b0 & 0x0F; min = 0x800; }
  else if ((b0 & 0xF8) == 0xF0) { n = 3; c = b0 & 0x07; min = 0x10000; }
  else { ++i; return 0xFFFD; }
  // i + n is the index of the last byte needed: a three-byte sequence at 0 needs a size of at
  // least 3.
  if (i + n >= s.size()) { ++i; return 0xFFFD; }  // truncated sequence
  for (int k = 1; k <= n; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) { ++i; return 0xFFFD; }
    c = (c << 6) | (b & 0x3F);
  }
  // Rejects overlong forms, surrogates and values beyond Unicode. C0 80 decodes to 0, below the
  // minimum of 0x80, so each of its two bytes becomes a U+FFFD.
  if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) { ++i; return 0xFFFD; }
  i += n + 1;
  return c;
}

// A malformed byte counts as one character, just as DrawText advances for it, so measured and
// drawn widths agree.
int RuneCount(std::string_view s) {
  int n = 0;
  for (std::size_t i = 0; i < s.size(); ++n) NextRune(s, i);
  return n;
}

}  // namespace vantor::dipui
