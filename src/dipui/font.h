// The 3 x 5 pixel bitmap font of the DIP screen, the statistics panels and
// the notices. A glyph is 15 bits, five rows of three: row j (0 = top) is
// (bits >> 3 * (4 - j)) & 7, with 4 the left pixel, 2 the middle, 1 the
// right.
#pragma once

#include <cstdint>
#include <string_view>

namespace vantor::dipui {

// The glyph of code point c; characters outside the font get the "?" glyph.
std::uint16_t Glyph(char32_t c);
// True when c has a glyph of its own.
bool HasGlyph(char32_t c);
// Lit pixel test for row j (0-4), column k (0-2).
constexpr bool GlyphPixel(std::uint16_t glyph, int j, int k) {
  return ((glyph >> (3 * (4 - j))) >> (2 - k)) & 1;
}

// Decodes the next UTF-8 code point of s at byte offset i and advances i;
// a malformed byte decodes as U+FFFD and advances by one.
char32_t NextRune(std::string_view s, std::size_t& i);
// Number of code points of s.
int RuneCount(std::string_view s);

}  // namespace vantor::dipui
