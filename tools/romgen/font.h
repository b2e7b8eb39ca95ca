// The character font (see font.cpp).
#pragma once

#include "romgen/art.h"

namespace romgen {

// The glyph of a character in screen terms; false when the font lacks it.
bool glyph(char c, TilePic& out);
// Every character the font has.
const char* fontCharacters();

}  // namespace romgen
