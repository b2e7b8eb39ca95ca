// The documentation of options.json, made from kOptionFields and the
// defaults of Options, so that the README cannot drift from the file.
#include <algorithm>
#include <cstdio>

#include "app/options.h"

namespace vantor::app {

namespace {

struct Cells {
  std::string def, range;
};

// The slot's type decides how the default is printed and which range is derived from the field.
Cells cellsOf(const OptionField& f, const Options& d) {
  Cells c;
  auto number = [](double v) {
    char buf[32];
    // %g drops needless zeros, so a limit of 270 prints as 270 and not 270.000000.
    std::snprintf(buf, sizeof buf, "%g", v);
    return std::string(buf);
  };
  if (auto p = std::get_if<bool Options::*>(&f.slot)) {
    c.def = d.*(*p) ? "true" : "false";
    c.range = "`true` or `false`";
  } else if (auto p = std::get_if<int Options::*>(&f.slot)) {
    c.def = std::to_string(d.*(*p));
    c.range = number(f.lo) + "-" + number(f.hi);
  } else if (auto p = std::get_if<double Options::*>(&f.slot)) {
    c.def = number(d.*(*p));
    c.range = number(f.lo) + "-" + number(f.hi);
  } else if (auto p = std::get_if<std::string Options::*>(&f.slot)) {
    c.def = "\"" + d.*(*p) + "\"";
    for (std::string_view w : f.words) c.range += (c.range.empty() ? "`" : ", `") + std::string(w) + "`";
  } else if (auto p = std::get_if<nlohmann::json Options::*>(&f.slot)) {
    // dump() gives JSON text, so a string default comes with its quotes and an empty object as {}.
    // No range follows from this type; it has to come from the field.
    c.def = (d.*(*p)).dump();
  }
  // A range written in the field wins over the derived one: rotation shows "0, 90 or 270" instead
  // of 0-270.
  if (!f.range.empty()) c.range = f.range;
  return c;
}

}  // namespace

std::string OptionsTable() {
  const Options d;
  std::string t = "| Member | Default | Values | |\n|---|---|---|---|\n";
  for (const OptionField& f : kOptionFields) {
    const Cells c = cellsOf(f, d);
    t += "| `" + std::string(f.name) + "` | `" + c.def + "` | " + c.range + " | " + std::string(f.what) + " |\n";
  }
  return t;
}

std::string OptionsFileHelp() {
  const Options d;
  std::string t;
  for (const OptionField& f : kOptionFields) {
    // The test is on the slot's type, so renderer and the board members are left out along with
    // controls and pad.
    if (std::holds_alternative<nlohmann::json Options::*>(f.slot)) continue;  // the controls, above
    const Cells c = cellsOf(f, d);
    std::string line = "  " + std::string(f.name);
    // Pads to column 20 but adds at least one space, so a long name still stays apart from its
    // default. "  volume" is 8 characters and gets 12 spaces.
    line.resize(std::max<std::size_t>(line.size() + 1, 20), ' ');
    line += c.def;
    line.resize(std::max<std::size_t>(line.size() + 1, 29), ' ');
    std::string range = c.range;
    // The backticks are Markdown for the table and would only clutter plain text.
    std::erase(range, '`');
    t += line + "(" + range + ")\n";
  }
  return t;
}

}  // namespace vantor::app
