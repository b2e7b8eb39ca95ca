// vantor-docs TEMPLATE OUTPUT VERSION: writes OUTPUT from TEMPLATE with its
// @NAME@ markers replaced by lists drawn from the program's own tables, so
// that the man pages and the Windows README say what --help says:
//   @VERSION@            VERSION
//   @ROFF_OPTIONS@       the window program's options       (man page)
//   @ROFF_CONTROLS@      every input with its default keys and buttons
//   @ROFF_SETTINGS@      the members of options.json
//   @ROFF_RUNNER@        the headless runner's options
//   @TEXT_OPTIONS@, @TEXT_CONTROLS@, @TEXT_SETTINGS@   the same as plain text
// A marker it does not know, or a member of options.json that says nothing
// of what it does, is an error: the build stops rather than ship a page that leaves
// something out.
#include <cstdio>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "app/cmdline.h"
#include "app/controls.h"
#include "app/options.h"
#include "headless/options.h"
#include "platform/files.h"

namespace {

using namespace vantor;

// What a member of options.json does and the values it takes: the words of
// the options table (which also makes the README's), without its marks.
std::string settingHelp(const app::OptionField& f) {
  std::string s(f.what);
  if (!f.range.empty()) s += ", " + std::string(f.range);
  else if (f.hi > f.lo) s += ", " + std::to_string(static_cast<int>(f.lo)) + "-" + std::to_string(static_cast<int>(f.hi));
  std::erase(s, '`');
  return s;
}

// A member's default as it is written in the file (empty for an object).
std::string settingDefault(const app::OptionField& f) {
  const app::Options d;
  return std::visit(
      [&](auto member) -> std::string {
        using T = std::remove_cvref_t<decltype(d.*member)>;
        if constexpr (std::is_same_v<T, bool>) return d.*member ? "true" : "false";
        else if constexpr (std::is_same_v<T, int>) return std::to_string(d.*member);
        else if constexpr (std::is_same_v<T, double>) return std::to_string(d.*member);
        else if constexpr (std::is_same_v<T, std::string>) return "\"" + d.*member + "\"";
        else return {};
      },
      f.slot);
}

// Text set in roff: backslashes and hyphens escaped, no line beginning
// with a control character.
std::string roff(std::string_view s) {
  std::string out;
  for (char c : s) {
    if (c == '\\') out += "\\e";
    else if (c == '-') out += "\\-";
    else out += c;
  }
  if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
  return out;
}

std::string sentence(std::string_view phrase) {
  std::string s(phrase);
  if (!s.empty() && s[0] >= 'a' && s[0] <= 'z') s[0] = static_cast<char>(s[0] - 'a' + 'A');
  return s + ".";
}

// "TURN LEFT" -> "Turn left".
std::string labelText(std::string_view label) {
  std::string s(label);
  for (std::size_t i = 1; i < s.size(); ++i)
    if (s[i] >= 'A' && s[i] <= 'Z') s[i] = static_cast<char>(s[i] - 'A' + 'a');
  return s;
}

std::string keysOf(const app::Binding& b) {
  std::string keys;
  for (int k = 0; k < b.nkeys; ++k) {
    if (k) keys += " / ";
    keys += platform::KeyLabel(b.keys[k]);
  }
  return keys;
}

std::string roffOptions() {
  std::string out;
  for (const app::CommandOption& o : app::kCommandOptions) {
    out += ".TP\n";
    std::string head = ".BR " + roff(o.name);
    if (!o.value.empty()) head = ".BI " + roff(o.name) + "= " + std::string(o.value);
    if (!o.alias.empty()) head += " \", \" " + roff(o.alias);
    out += head + "\n" + roff(sentence(o.help)) + "\n";
  }
  return out;
}

std::string roffControls() {
  const app::Controls d = app::Controls::Defaults();
  std::string out;
  for (int i = 0; i < app::kActionCount; ++i) {
    const app::Binding& b = d.in[i];
    const std::string keys = keysOf(b);
    out += ".TP\n.B " + roff(keys.empty() ? "(no key)" : keys) + "\n";
    out += roff(labelText(app::kActions[i].label)) + " (" + roff(app::kActions[i].name) + ")";
    if (b.nbuttons) {
      out += "; gamepad " + roff(app::ButtonsText(b));
      if (i == static_cast<int>(app::Action::Coin)) out += " (tapped)";
    }
    out += ".\n";
  }
  return out;
}

bool checkSettings() {
  bool ok = true;
  for (const app::OptionField& f : app::kOptionFields) {
    if (f.what.empty()) {
      std::fprintf(stderr, "vantor-docs: options.json member \"%.*s\" says nothing of what it does\n",
                   static_cast<int>(f.name.size()), f.name.data());
      ok = false;
    }
  }
  return ok;
}

std::string roffSettings() {
  std::string out;
  for (const app::OptionField& f : app::kOptionFields) {
    out += ".TP\n.B " + roff(f.name) + "\n" + roff(sentence(settingHelp(f)));
    if (const std::string d = settingDefault(f); !d.empty()) out += " Default: " + roff(d) + ".";
    out += "\n";
  }
  return out;
}

std::string roffRunner() {
  std::string out;
  for (const headless::RunnerOption& o : headless::kRunnerOptions) {
    out += ".TP\n";
    if (o.value.empty()) out += ".B " + roff(o.name) + "\n";
    else out += ".BI " + roff(o.name) + "= " + roff(o.value) + "\n";
    std::string help(o.help);
    for (char& c : help)
      if (c == '\n') c = ' ';
    out += roff(sentence(help)) + "\n";
  }
  return out;
}

std::string textOptions() {
  std::string out;
  for (const app::CommandOption& o : app::kCommandOptions) {
    std::string line = "  " + app::OptionSpelling(o);
    line.resize(line.size() + 2 > 24 ? line.size() + 2 : 24, ' ');
    out += line + std::string(o.help) + "\n";
  }
  return out;
}

std::string textSettings() {
  std::string out;
  for (const app::OptionField& f : app::kOptionFields) {
    out += "  " + std::string(f.name) + ": " + std::string(settingHelp(f));
    if (const std::string d = settingDefault(f); !d.empty()) out += " (default " + d + ")";
    out += "\n";
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fputs("usage: vantor-docs TEMPLATE OUTPUT VERSION\n", stderr);
    return 2;
  }
  if (!checkSettings()) return 1;
  std::string in;
  if (!platform::ReadFile(argv[1], in)) {
    std::fprintf(stderr, "vantor-docs: cannot read %s\n", argv[1]);
    return 1;
  }
  const std::pair<std::string_view, std::string> marks[] = {
      {"VERSION", argv[3]},
      {"ROFF_OPTIONS", roffOptions()},
      {"ROFF_CONTROLS", roffControls()},
      {"ROFF_SETTINGS", roffSettings()},
      {"ROFF_RUNNER", roffRunner()},
      {"TEXT_OPTIONS", textOptions()},
      {"TEXT_CONTROLS", app::DefaultsHelp()},
      {"TEXT_SETTINGS", textSettings()},
  };
  // Markers are replaced in one pass: nothing a replacement holds is read
  // as a marker again. A whole-line marker takes its line feed with it.
  std::string out;
  std::size_t at = 0;
  while (at < in.size()) {
    const std::size_t open = in.find('@', at);
    const std::size_t close = open == std::string::npos ? open : in.find('@', open + 1);
    if (close == std::string::npos) {
      out.append(in, at, std::string::npos);
      break;
    }
    const std::string_view name(in.data() + open + 1, close - open - 1);
    const std::string* value = nullptr;
    for (const auto& [n, v] : marks)
      if (n == name) value = &v;
    if (!value) {
      std::fprintf(stderr, "vantor-docs: %s: unknown marker @%.*s@\n", argv[1], static_cast<int>(name.size()),
                   name.data());
      return 1;
    }
    out.append(in, at, open - at);
    out += *value;
    at = close + 1;
    const bool wholeLine = (open == 0 || in[open - 1] == '\n') && at < in.size() && in[at] == '\n' &&
                           !value->empty() && value->back() == '\n';
    if (wholeLine) ++at;
  }
  if (auto e = platform::WriteFileAtomic(argv[2], out); !e.empty()) {
    std::fprintf(stderr, "vantor-docs: %s: %s\n", argv[2], e.c_str());
    return 1;
  }
  return 0;
}
