// The board as a web page: its ROM sets and categories, the entries of one
// board, each with a link that watches the replay in the game page.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "board/store.h"

namespace vantor::board {

// Text safe inside HTML elements and quoted attributes.
std::string HtmlEscape(std::string_view s);

struct PageData {
  std::vector<std::pair<std::string, std::string>> boards;  // (romset, category) with entries
  std::string romset, category;                             // the board shown
  std::vector<BoardEntry> entries;
  int offset = 0;
};

std::string BoardPage(const PageData& d);

}  // namespace vantor::board
