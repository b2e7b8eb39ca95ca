// The character font: a bold 7 x 7 face in an 8 x 8 cell, drawn with pixel
// value 3 ('#') and a soft shade of value 2 ('+') where strokes turn, and
// an edge of value 1 round every stroke inside the cell. Texts drawn over a sky take the sky's colour group, whose value 1
// is dark, so white, yellow and cyan letters keep an edge on the day skies;
// the panel's text groups give value 1 the panel colour.
#include <cstdlib>
#include <cstring>
#include <string>

#include "romgen/font.h"
#include "romgen/layout.h"

namespace romgen {
namespace {

// Turns a character into two things: the tile code that texts use for it, and the 8 x 8 picture
// for it. charCode works from character ranges and the order of kPunct, while glyph searches the
// art table, shrinks the 7 x 7 drawing to 6 x 6 and then adds the edge. The two share no state and
// can be called in any order. fontCharacters lists the characters that have art, so a new
// character needs an entry in the table, in that list and in charCode's mapping.
struct Glyph {
  char c;
  // Each string must hold seven characters, because glyph reads columns 0 to 6 without checking
  // the length.
  const char* rows[7];
};

// clang-format off
constexpr Glyph kGlyphs[] = {
  {'A', {"  ###  ", " ## ## ", "##   ##", "##   ##", "#######", "##   ##", "##   ##"}},
  {'B', {"###### ", "##   ##", "##   ##", "###### ", "##   ##", "##   ##", "###### "}},
  {'C', {" ##### ", "##   ##", "##     ", "##     ", "##     ", "##   ##", " ##### "}},
  {'D', {"#####  ", "##  ## ", "##   ##", "##   ##", "##   ##", "##  ## ", "#####  "}},
  {'E', {"#######", "##     ", "##     ", "###### ", "##     ", "##     ", "#######"}},
  {'F', {"#######", "##     ", "##     ", "###### ", "##     ", "##     ", "##     "}},
  {'G', {" ##### ", "##   ##", "##     ", "## ####", "##   ##", "##   ##", " ######"}},
  {'H', {"##   ##", "##   ##", "##   ##", "#######", "##   ##", "##   ##", "##   ##"}},
  {'I', {" ######", "   ##  ", "   ##  ", "   ##  ", "   ##  ", "   ##  ", " ######"}},
  {'J', {"    ###", "     ##", "     ##", "     ##", "##   ##", "##   ##", " ##### "}},
  {'K', {"##   ##", "##  ## ", "## ##  ", "####   ", "## ##  ", "##  ## ", "##   ##"}},
  {'L', {"##     ", "##     ", "##     ", "##     ", "##     ", "##     ", "#######"}},
  {'M', {"##   ##", "### ###", "#######", "## # ##", "##   ##", "##   ##", "##   ##"}},
  {'N', {"##   ##", "###  ##", "#### ##", "## ####", "##  ###", "##   ##", "##   ##"}},
  {'O', {" ##### ", "##   ##", "##   ##", "##   ##", "##   ##", "##   ##", " ##### "}},
  {'P', {"###### ", "##   ##", "##   ##", "###### ", "##     ", "##     ", "##     "}},
  {'Q', {" ##### ", "##   ##", "##   ##", "##   ##", "## # ##", "##  ## ", " #### #"}},
  {'R', {"###### ", "##   ##", "##   ##", "###### ", "## ##  ", "##  ## ", "##   ##"}},
  {'S', {" ##### ", "##   ##", "##     ", " ##### ", "     ##", "##   ##", " ##### "}},
  {'T', {"#######", "  ##   ", "  ##   ", "  ##   ", "  ##   ", "  ##   ", "  ##   "}},
  {'U', {"##   ##", "##   ##", "##   ##", "##   ##", "##   ##", "##   ##", " ##### "}},
  {'V', {"##   ##", "##   ##", "##   ##", "##   ##", " ## ## ", "  ###  ", "   #   "}},
  {'W', {"##   ##", "##   ##", "##   ##", "## # ##", "#######", "### ###", "##   ##"}},
  {'X', {"##   ##", " ## ## ", "  ###  ", "  ###  ", "  ###  ", " ## ## ", "##   ##"}},
  {'Y', {"##  ## ", "##  ## ", " ####  ", "  ##   ", "  ##   ", "  ##   ", "  ##   "}},
  {'Z', {"#######", "    ## ", "   ##  ", "  ##   ", " ##    ", "##     ", "#######"}},
  {'0', {" ##### ", "##  ###", "## ####", "#### ##", "###  ##", "##   ##", " ##### "}},
  {'1', {"  ##   ", " ###   ", "####   ", "  ##   ", "  ##   ", "  ##   ", "#######"}},
  {'2', {" ##### ", "##   ##", "    ###", "  #### ", " ###   ", "##     ", "#######"}},
  {'3', {"#######", "    ## ", "   ##  ", "  #### ", "     ##", "##   ##", " ##### "}},
  {'4', {"   ### ", "  #### ", " ## ## ", "##  ## ", "#######", "    ## ", "    ## "}},
  {'5', {"###### ", "##     ", "###### ", "     ##", "     ##", "##   ##", " ##### "}},
  {'6', {"  #### ", " ##    ", "##     ", "###### ", "##   ##", "##   ##", " ##### "}},
  {'7', {"#######", "##   ##", "    ## ", "   ##  ", "  ##   ", "  ##   ", "  ##   "}},
  {'8', {" ##### ", "##   ##", "##   ##", " ##### ", "##   ##", "##   ##", " ##### "}},
  {'9', {" ##### ", "##   ##", "##   ##", " ######", "     ##", "    ## ", " ####  "}},
  {'.', {"       ", "       ", "       ", "       ", "       ", "  ##   ", "  ##   "}},
  {'-', {"       ", "       ", "       ", " ##### ", "       ", "       ", "       "}},
  {'!', {"  ##   ", "  ##   ", "  ##   ", "  ##   ", "  ##   ", "       ", "  ##   "}},
  {'?', {" ##### ", "##   ##", "    ## ", "   ##  ", "   ##  ", "       ", "   ##  "}},
  {':', {"       ", "  ##   ", "  ##   ", "       ", "  ##   ", "  ##   ", "       "}},
  {'\'', {"  ##   ", "  ##   ", "  #    ", "       ", "       ", "       ", "       "}},
  {'/', {"     ##", "    ## ", "   ##  ", "  ##   ", " ##    ", "##     ", "       "}},
};
// clang-format on

constexpr const char* kPunct = ".-!?:'/";

}  // namespace

// Letters and digits map by their distance from the first of their run, so 'C' gives
// tile::kLetterA + 2; the tiles of a run must therefore be consecutive.
std::uint8_t charCode(char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<std::uint8_t>(tile::kLetterA + (c - 'A'));
  if (c >= '0' && c <= '9') return static_cast<std::uint8_t>(tile::kDigit0 + (c - '0'));
  if (c == ' ') return tile::kBlank;
  // The position in kPunct is the tile offset, so '?' gives tile::kPunct + 3. Reordering that
  // string changes the codes.
  const char* p = std::strchr(kPunct, c);
  // strchr also matches the terminating NUL, so '\0' has to be excluded or it would get the code
  // just past the last punctuation mark.
  if (p != nullptr && c != '\0') return static_cast<std::uint8_t>(tile::kPunct + (p - kPunct));
  // Lowercase letters and other unsupported characters end here, with no error.
  return 0;
}

// Returns false and leaves out untouched when the character has no art, as with a space.
bool glyph(char c, TilePic& out) {
  for (const Glyph& g : kGlyphs) {
    if (g.c != c) continue;
    out = {};
    // The face is drawn 6 x 6 in rows and columns 1-6 (the cell's outer
    // ring carries the edge all round): of its seven rows and of its seven
    // columns, the one most like its neighbour, nearest the middle, is
    // left out.
    auto cell = [&](int y, int x) { return g.rows[y][x] == '#' ? 3 : g.rows[y][x] == '+' ? 2 : 0; };
    // The starting costs exceed the largest possible one, 8 * 7 + 5 = 61, so the first pass always
    // replaces them.
    int dropRow = 3, dropCol = 3, bestRow = 999, bestCol = 999;
    for (int k = 0; k < 6; ++k) {
      int rowCost = 0, colCost = 0;
      for (int j = 0; j < 7; ++j) {
        // Counts the pixels in which row k differs from row k + 1; the next line does the same for
        // columns.
        rowCost += cell(k, j) != cell(k + 1, j);
        colCost += cell(j, k) != cell(j, k + 1);
      }
      // The distance from the middle is at most 5, so with the factor 8 it only decides between
      // equal pixel counts.
      rowCost = 8 * rowCost + std::abs(2 * k + 1 - 6);
      colCost = 8 * colCost + std::abs(2 * k + 1 - 6);
      // Strict comparison keeps the earlier of two equal candidates. For 'E', rows 1 and 4 both
      // cost 3 and row 1 is dropped; columns 2 and 3 both cost 1 and column 2 is dropped.
      if (rowCost < bestRow) bestRow = rowCost, dropRow = k;
      if (colCost < bestCol) bestCol = colCost, dropCol = k;
    }
    // Destination indexes start at 1 and advance only for kept rows and columns, so they stop at
    // 6.
    for (int y = 0, row = 1; y < 7; ++y) {
      if (y == dropRow) continue;
      for (int x = 0, col = 1; x < 7; ++x) {
        if (x == dropCol) continue;
        out[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] = static_cast<std::uint8_t>(cell(y, x));
        ++col;
      }
      ++row;
    }
    // Neighbours are tested in this copy, since edge pixels written to out would otherwise count
    // as strokes and spread the edge further.
    const TilePic core = out;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        if (core[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] != 0) continue;
        bool touches = false;
        // Diagonal neighbours count too, so corners are closed.
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const int v = y + dy, u = x + dx;
            if (v >= 0 && u >= 0 && v < 8 && u < 8 && core[static_cast<std::size_t>(v)][static_cast<std::size_t>(u)] != 0)
              touches = true;
          }
        if (touches) out[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = 1;
      }
    return true;
  }
  return false;
}

// Space is left out because it has no art.
const char* fontCharacters() { return "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.-!?:'/"; }

}  // namespace romgen
