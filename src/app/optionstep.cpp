// Changing options one step at a time, and showing their values, as the
// OPTIONS screen does: every rule comes from the member's row of
// kOptionFields.
#include <algorithm>
#include <cstdlib>

#include "app/options.h"

namespace vantor::app {

namespace {

// Moves v one step along the row's list of values, or by f.step between lo and hi when the list is
// empty. With values 1, 2, 4 and v = 4, dir = 1 gives index 3, past the end: 1 with wrap, 4
// without.
int stepInt(const OptionField& f, int v, int dir, bool wrap) {
  const int lo = static_cast<int>(f.lo), hi = static_cast<int>(f.hi);
  if (!f.values.empty()) {
    const auto at = std::find(f.values.begin(), f.values.end(), v);
    const int n = static_cast<int>(f.values.size());
    // A value not in the list goes to the first entry, whichever way dir points.
    int i = at == f.values.end() ? 0 : static_cast<int>(at - f.values.begin()) + dir;
    if (i < 0) i = wrap ? n - 1 : 0;
    if (i >= n) i = wrap ? 0 : n - 1;
    return f.values[i];
  }
  // A step below 1 counts as 1. Passing an end lands on an end, without carrying the remainder:
  // from 8 by 4 with hi = 10, 12 becomes lo with wrap and 10 without.
  const int next = v + dir * std::max(1, f.step);
  if (next > hi) return wrap ? lo : hi;
  if (next < lo) return wrap ? hi : lo;
  return next;
}

std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

}  // namespace

void StepOption(const OptionField& f, Options& o, int dir, bool wrap) {
  if (auto p = std::get_if<bool Options::*>(&f.slot)) {
    // A bool flips whatever dir and wrap say.
    o.*(*p) = !(o.*(*p));
  } else if (auto p = std::get_if<int Options::*>(&f.slot)) {
    o.*(*p) = stepInt(f, o.*(*p), dir, wrap);
  } else if (auto p = std::get_if<std::string Options::*>(&f.slot)) {
    if (f.words.empty()) return;
    const int n = static_cast<int>(f.words.size());
    int i = 0;
    while (i < n && f.words[i] != o.*(*p)) ++i;
    i = i == n ? 0 : i + dir;
    if (i < 0) i = wrap ? n - 1 : 0;
    if (i >= n) i = wrap ? 0 : n - 1;
    o.*(*p) = std::string(f.words[i]);
  }
}

std::string OptionText(const OptionField& f, const Options& o) {
  if (auto p = std::get_if<bool Options::*>(&f.slot)) return o.*(*p) ? "ON" : "OFF";
  if (auto p = std::get_if<int Options::*>(&f.slot)) return std::to_string(o.*(*p));
  if (auto p = std::get_if<std::string Options::*>(&f.slot)) return upper(o.*(*p));
  return {};
}

void ResetOptions(Options& o) {
  const Options d;
  for (const OptionField& f : kOptionFields) {
    // Rows without a label keep their current value, and so do json members, which the visitor
    // skips.
    if (f.label.empty()) continue;
    std::visit(
        [&](auto slot) {
          if constexpr (!std::is_same_v<decltype(slot), nlohmann::json Options::*>) o.*slot = d.*slot;
        },
        f.slot);
  }
}

}  // namespace vantor::app
