/*
 * Keeps the mapping from keys and pad buttons to inputs, and turns it into saved settings, screen
 * texts and per-tick states. Reading starts from the built-in table and lets the settings replace
 * single lists; writing stores just the lists that differ from that table. The add methods keep a
 * binding's entries unique and at most four. Loops over a binding stop at its count, since slots
 * beyond it may hold leftovers.
 */
#include "app/controls.h"

#include <cstdio>

#include "app/input/padlogic.h"
#include "app/settings.h"

namespace vantor::app {

using nlohmann::json;
using platform::Key;

// The table index becomes the enum value, so kActions must keep the order of Action; the header's
// static_assert checks the count alone. On false, out is left unset.
bool ActionFromName(std::string_view name, Action& out) {
  for (int i = 0; i < kActionCount; ++i) {
    if (sameKey(name, kActions[i].name)) {
      out = static_cast<Action>(i);
      return true;
    }
  }
  return false;
}

bool Binding::hasKey(Key k) const {
  for (int i = 0; i < nkeys; ++i)
    if (keys[i] == k) return true;
  return false;
}

bool Binding::hasButton(int b) const {
  for (int i = 0; i < nbuttons; ++i)
    if (buttons[i] == b) return true;
  return false;
}

bool Binding::addKey(Key k) {
  if (hasKey(k) || nkeys == kMaxBound) return false;
  keys[nkeys++] = k;
  return true;
}

bool Binding::addButton(int b) {
  // The range is checked before narrowing to eight bits, as 256 would otherwise be stored as
  // button 0.
  if (b < 0 || b >= platform::kPadButtons || hasButton(b) || nbuttons == kMaxBound) return false;
  buttons[nbuttons++] = static_cast<std::uint8_t>(b);
  return true;
}

// Order counts: F6 before Pause differs from the default Pause, F6, so WriteControls saves such a
// reordering.
bool Binding::sameKeys(const Binding& o) const {
  if (nkeys != o.nkeys) return false;
  for (int i = 0; i < nkeys; ++i)
    if (keys[i] != o.keys[i]) return false;
  return true;
}

bool Binding::sameButtons(const Binding& o) const {
  if (nbuttons != o.nbuttons) return false;
  for (int i = 0; i < nbuttons; ++i)
    if (buttons[i] != o.buttons[i]) return false;
  return true;
}

Controls Controls::Defaults() {
  struct Row {
    Action a;
    std::initializer_list<Key> keys;
    std::initializer_list<int> buttons;
  };
  const Row rows[] = {
      {Action::Coin, {Key::Digit5}, {padbtn::Select}},
      {Action::Start1, {Key::Digit1}, {padbtn::Start}},
      {Action::Start2, {Key::Digit2}, {padbtn::X, padbtn::Y}},
      {Action::Left, {Key::ArrowLeft}, {padbtn::Left}},
      {Action::Right, {Key::ArrowRight}, {padbtn::Right}},
      {Action::Up, {Key::ArrowUp}, {padbtn::Up}},
      {Action::Down, {Key::ArrowDown}, {padbtn::Down}},
      {Action::Fire, {Key::KeyZ}, {padbtn::A, padbtn::B}},
      {Action::Controls, {Key::F1}, {}},
      {Action::Dips, {Key::Tab}, {padbtn::L3}},
      {Action::Reset, {Key::F4}, {}},
      {Action::Layout, {Key::KeyL}, {padbtn::R1}},
      {Action::Panels, {Key::KeyP}, {padbtn::R3}},
      {Action::FullScreen, {Key::F11}, {}},
      {Action::Debug, {Key::F3}, {}},
      {Action::Quit, {Key::Escape}, {}},
      {Action::Pause, {Key::Pause, Key::F6}, {padbtn::Home}},
      {Action::SaveState, {Key::F5}, {}},
      {Action::LoadState, {Key::F9}, {}},
      {Action::Rewind, {Key::Backspace}, {padbtn::L1}},
      {Action::Record, {Key::F2}, {}},
      {Action::Ranked, {Key::F8}, {}},
      {Action::Rotate, {Key::KeyR}, {}},
      {Action::IntegerScale, {Key::KeyI}, {}},
      {Action::Mute, {Key::KeyM}, {}},
      {Action::VolumeDown, {Key::Minus}, {}},
      {Action::VolumeUp, {Key::Equal}, {}},
      {Action::AutofireToggle, {}, {}},
      {Action::Options, {Key::F10}, {}},
      {Action::SlowMotion, {Key::F7}, {}},
  };
  Controls c;
  for (const Row& r : rows) {
    for (Key k : r.keys) c[r.a].addKey(k);
    for (int b : r.buttons) c[r.a].addButton(b);
  }
  return c;
}

namespace {

std::string upper(std::string_view s) {
  std::string out(s);
  for (char& ch : out)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  return out;
}

// Reads one of the two members; `keys` tells which. Keeps the first notice.
void readMember(const json& m, bool keys, Controls& out, std::string& notice) {
  const std::string what = keys ? "CONTROLS" : "PAD";
  auto note = [&](const std::string& n) {
    if (notice.empty()) notice = "OPTIONS.JSON " + what + ": " + n;
  };
  // A null member counts as not given: the defaults stay and no notice is made.
  if (m.is_null()) return;
  if (!m.is_object()) {
    note("NOT AN OBJECT, IGNORED");
    return;
  }
  for (auto it = m.begin(); it != m.end(); ++it) {
    Action a;
    if (!ActionFromName(it.key(), a)) {
      note("UNKNOWN INPUT " + upper(it.key().substr(0, 24)));
      continue;
    }
    if (!it.value().is_array()) {
      note(upper(ActionName(a)) + " IS NOT A LIST");
      continue;
    }
    // Cleared only once the value is known to be a list, so a wrong shape keeps the defaults. An
    // empty list unbinds the input, and so does one whose entries are all refused.
    Binding& b = out[a];
    if (keys) b.nkeys = 0;
    else b.nbuttons = 0;
    for (const json& v : it.value()) {
      if (keys) {
        Key k;
        if (!v.is_string() || !platform::KeyFromName(v.get_ref<const std::string&>(), k)) {
          note(v.is_string() ? "UNKNOWN KEY " + upper(v.get_ref<const std::string&>().substr(0, 24))
                             : "KEY NAMES ARE TEXTS");
          continue;
        }
        // A repeated key also makes addKey return false but is dropped silently; the notice is for
        // a fifth distinct key.
        if (!b.addKey(k) && !b.hasKey(k)) note("AT MOST 4 KEYS PER INPUT");
      } else {
        const bool number = v.is_number_integer() || v.is_number_unsigned();
        // Values such as 3.0 or "3" become -1, so the range test below refuses them with the same
        // notice as 17.
        const long long n = number ? v.get<long long>() : -1;
        if (n < 0 || n >= platform::kPadButtons) {
          note("BUTTONS ARE NUMBERS 0-16");
          continue;
        }
        if (!b.addButton(static_cast<int>(n)) && !b.hasButton(static_cast<int>(n)))
          note("AT MOST 4 BUTTONS PER INPUT");
      }
    }
  }
}

}  // namespace

std::string ReadControls(const json& controls, const json& pad, Controls& out) {
  // Starts from fresh defaults, so nothing of the old out survives. Keys are read first, so their
  // notice hides one about the pad.
  Controls c = Controls::Defaults();
  std::string notice;
  readMember(controls, true, c, notice);
  readMember(pad, false, c, notice);
  out = c;
  return notice;
}

void WriteControls(const Controls& c, json& controls, json& pad) {
  const Controls d = Controls::Defaults();
  controls = json::object();
  pad = json::object();
  for (int i = 0; i < kActionCount; ++i) {
    const Binding& b = c.in[i];
    const Binding& db = d.in[i];
    const std::string name(kActions[i].name);
    // An emptied binding is written as [], not left out; otherwise the default keys would return
    // at the next read.
    if (!b.sameKeys(db)) {
      json list = json::array();
      for (int k = 0; k < b.nkeys; ++k) list.push_back(std::string(platform::KeyName(b.keys[k])));
      controls[name] = std::move(list);
    }
    if (!b.sameButtons(db)) {
      json list = json::array();
      for (int k = 0; k < b.nbuttons; ++k) list.push_back(b.buttons[k]);
      pad[name] = std::move(list);
    }
  }
}

// Compares game inputs only and gives the lowest index that shares a key. If Left is given KeyZ
// beside the default Fire, asking for Fire gives 3 and asking for Left gives 7, so both rows can
// warn.
int SharedGameKey(const Controls& c, Action a) {
  const int ai = static_cast<int>(a);
  if (ai >= kGameInputs) return -1;
  const Binding& b = c.in[ai];
  for (int i = 0; i < kGameInputs; ++i) {
    if (i == ai) continue;
    for (int k = 0; k < b.nkeys; ++k)
      if (c.in[i].hasKey(b.keys[k])) return i;
  }
  return -1;
}

std::string_view ButtonName(int n) {
  static constexpr std::array<std::string_view, platform::kPadButtons> kNames = {
      "A",  "B",  "X",  "Y",  "L1", "R1",   "L2",   "R2",    "SELECT",
      "START", "L3", "R3", "UP", "DOWN", "LEFT", "RIGHT", "HOME"};
  return n >= 0 && n < platform::kPadButtons ? kNames[n] : std::string_view("?");
}

std::string KeysText(const Binding& b) {
  if (b.nkeys == 0) return "-";
  std::string s;
  for (int i = 0; i < b.nkeys; ++i) {
    // App::rotate cuts this text at its first space to show one key, so the separator must begin
    // with a space.
    if (i) s += " / ";
    s += upper(platform::KeyLabel(b.keys[i]));
  }
  return s;
}

std::string ButtonsText(const Binding& b) {
  if (b.nbuttons == 0) return "-";
  std::string s;
  for (int i = 0; i < b.nbuttons; ++i) {
    if (i) s += " / ";
    s += ButtonName(b.buttons[i]);
  }
  return s;
}

std::string DefaultsHelp() {
  const Controls d = Controls::Defaults();
  std::string out;
  for (int i = 0; i < kActionCount; ++i) {
    const Binding& b = d.in[i];
    std::string keys;
    for (int k = 0; k < b.nkeys; ++k) {
      if (k) keys += " / ";
      keys += platform::KeyLabel(b.keys[k]);
    }
    std::string pads = ButtonsText(b);
    if (i == static_cast<int>(Action::Coin)) pads += " (tapped)";
    char line[128];
    std::snprintf(line, sizeof line, "  %-13s %-19s %s\n", std::string(kActions[i].name).c_str(),
                  keys.empty() ? "-" : keys.c_str(), b.nbuttons ? pads.c_str() : "");
    // Drops the padding before the line feed when the last column is empty. AutofireToggle's "-"
    // is padded to 19 characters plus one space, so 19 spaces go.
    std::string l = line;
    while (l.size() > 1 && l[l.size() - 2] == ' ') l.erase(l.size() - 2, 1);
    out += l;
  }
  out +=
      "  The left stick turns too. A tap of the coin button (under 40 ticks) inserts a\n"
      "  coin; the coin and start buttons held together for one second quit.\n";
  return out;
}

// Both arrays are overwritten for each input, so states from another device have to be merged in
// after this call. A duration of 1 marks the tick a key went down: with Pause held for 30 ticks
// and F6 just down, the input is held and pressed again.
void KeyboardActions(const platform::Host& h, const Controls& c, ActionFrame& out) {
  for (int i = 0; i < kActionCount; ++i) {
    const Binding& b = c.in[i];
    bool held = false, pressed = false;
    for (int k = 0; k < b.nkeys; ++k) {
      const int d = h.KeyPressDuration(b.keys[k]);
      held = held || d > 0;
      pressed = pressed || d == 1;
    }
    out.held[i] = held;
    out.pressed[i] = pressed;
  }
}

}  // namespace vantor::app
