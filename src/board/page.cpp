/*
 * Builds the score board's HTML as one string from a PageData that the caller has filled; it does
 * no database work itself. Text from the data goes through HtmlEscape, and values placed in links
 * go through queryValue.
 */
#include "board/page.h"

#include "board/categories.h"

namespace vantor::board {

// Works in one pass over the input, so the '&' of an entity it has just written is not escaped
// again: "a<b&c" becomes "a&lt;b&amp;c".
std::string HtmlEscape(std::string_view s) {
  std::string o;
  o.reserve(s.size());
  for (char c : s) {
    switch (c) {
      case '&': o += "&amp;"; break;
      case '<': o += "&lt;"; break;
      case '>': o += "&gt;"; break;
      case '"': o += "&quot;"; break;
      case '\'': o += "&#39;"; break;
      default: o += c;
    }
  }
  return o;
}

namespace {

// Counts 60 frames to the second and drops the rest: 225000 frames are 3750 seconds, shown as
// 1:02:30. Hours are not padded and may grow past two digits.
std::string duration(std::int64_t frames) {
  const std::int64_t s = frames / 60;
  char b[32];
  std::snprintf(b, sizeof b, "%lld:%02lld:%02lld", static_cast<long long>(s / 3600),
                static_cast<long long>(s / 60 % 60), static_cast<long long>(s % 60));
  return b;
}

// A query value: only the characters ids and category names use pass.
std::string queryValue(std::string_view s) {
  // Other characters are dropped, not percent-encoded, so what is left needs no escaping inside
  // the href: "a b&c" gives "abc".
  std::string o;
  for (char c : s)
    if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-') o += c;
  return o;
}

}  // namespace

std::string BoardPage(const PageData& d) {
  std::string h =
      "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
      "<title>Vantor score board</title><style>"
      "body{font-family:monospace;background:#000;color:#ddd;margin:2em}"
      "a{color:#6cf}table{border-collapse:collapse}td,th{padding:2px 12px;text-align:right}"
      "td.n,th.n{text-align:left}.on{color:#ff0}</style></head><body>\n"
      "<h1>Vantor score board</h1>\n<p>Every entry is a replay the server played again; the score is the one "
      "it saw. <a href=\"/play/\">Play</a></p>\n<nav><ul>\n";
  for (const auto& [rs, cat] : d.boards) {
    const bool on = rs == d.romset && cat == d.category;
    h += "<li><a" + std::string(on ? " class=\"on\"" : "") + " href=\"/?romset=" + queryValue(rs) +
         "&amp;category=" + queryValue(cat) + "\">" + HtmlEscape(rs) + " " + HtmlEscape(cat) + "</a></li>\n";
  }
  h += "</ul></nav>\n<h2>" + HtmlEscape(d.category) + " <small>ROM set " + HtmlEscape(d.romset) + "</small></h2>\n";
  if (d.entries.empty()) {
    h += "<p>No verified entries yet.</p>\n";
  } else {
    h += "<table><tr><th>Rank</th><th class=\"n\">Player</th><th>Score</th><th>Time</th><th></th></tr>\n";
    // Ranks go on from the rows skipped: with offset 50 the first row shows 51. Equal scores still
    // get different ranks, in the order of the entries.
    int rank = d.offset;
    for (const BoardEntry& e : d.entries) {
      h += "<tr><td>" + std::to_string(++rank) + "</td><td class=\"n\">" + HtmlEscape(e.player) + "</td><td>" +
           std::to_string(e.score) + "</td><td>" + duration(e.frames) + "</td><td><a href=\"/play/?replay=" +
           queryValue(e.id) + "\">watch</a></td></tr>\n";
    }
    h += "</table>\n";
  }
  h += "<h2>Categories</h2>\n<dl>\n";
  for (const Category& c : kCategories)
    h += "<dt>" + HtmlEscape(c.name) + "</dt><dd>" + HtmlEscape(c.rule) + "</dd>\n";
  h += "</dl>\n</body></html>\n";
  return h;
}

}  // namespace vantor::board
