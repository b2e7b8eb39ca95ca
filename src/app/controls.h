// The control mapping: which keys and standard-gamepad buttons drive each
// input of the arcade and each action of the program. The defaults are the
// arcade cabinet's own layout; options.json's "controls" (keys) and "pad"
// (button numbers) replace an input's list member by member.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/keys.h"
#include "platform/platform.h"

namespace vantor::app {

// The inputs, in the order the CONTROLS screen lists them. The first
// kGameInputs are the arcade's; the rest are the program's own.
enum class Action : std::uint8_t {
  Coin, Start1, Start2, Left, Right, Up, Down, Fire,
  Controls, Dips, Reset, Layout, Panels, FullScreen, Debug, Quit,
  Pause, SaveState, LoadState, Rewind, Record, Ranked,
  Rotate, IntegerScale, Mute, VolumeDown, VolumeUp, AutofireToggle, Options, SlowMotion,
};

// One row per input: its name in options.json and the words shown for it.
struct ActionInfo {
  std::string_view name;
  std::string_view label;  // capitals, as the screens show it
};

constexpr std::array<ActionInfo, 30> kActions = {{
    {"Coin", "COIN"},
    {"Start1", "START 1 PLAYER"},
    {"Start2", "START 2 PLAYERS"},
    {"Left", "TURN LEFT"},
    {"Right", "TURN RIGHT"},
    {"Up", "TURN UP"},
    {"Down", "TURN DOWN"},
    {"Fire", "FIRE"},
    {"Controls", "CONTROLS SCREEN"},
    {"Dips", "DIP SWITCHES"},
    {"Reset", "MACHINE RESET"},
    {"Layout", "LAYOUT"},
    {"Panels", "STATS PANELS"},
    {"FullScreen", "FULL SCREEN"},
    {"Debug", "DEBUG OVERLAY"},
    {"Quit", "QUIT"},
    {"Pause", "PAUSE"},
    {"SaveState", "SAVE STATE"},
    {"LoadState", "LOAD STATE"},
    {"Rewind", "REWIND"},
    {"Record", "RECORD REPLAY"},
    {"Ranked", "RANKED RUN"},
    {"Rotate", "ROTATE"},
    {"IntegerScale", "INTEGER SCALING"},
    {"Mute", "MUTE"},
    {"VolumeDown", "VOLUME DOWN"},
    {"VolumeUp", "VOLUME UP"},
    {"AutofireToggle", "AUTOFIRE ON/OFF"},
    {"Options", "OPTIONS SCREEN"},
    {"SlowMotion", "SLOW MOTION"},
}};
constexpr int kActionCount = static_cast<int>(kActions.size());
static_assert(kActionCount == static_cast<int>(Action::SlowMotion) + 1);
// Coin up to Fire: the inputs the arcade machine reads.
constexpr int kGameInputs = static_cast<int>(Action::Fire) + 1;

constexpr std::string_view ActionName(Action a) { return kActions[static_cast<int>(a)].name; }
constexpr std::string_view ActionLabel(Action a) { return kActions[static_cast<int>(a)].label; }
// Finds an input by its options.json name (ASCII case ignored).
bool ActionFromName(std::string_view name, Action& out);

// Keys or buttons of one input: at most kMaxBound of each, no repeats.
constexpr int kMaxBound = 4;
struct Binding {
  std::array<platform::Key, kMaxBound> keys{};
  std::uint8_t nkeys = 0;
  std::array<std::uint8_t, kMaxBound> buttons{};  // standard-layout numbers 0-16
  std::uint8_t nbuttons = 0;

  bool hasKey(platform::Key k) const;
  bool hasButton(int b) const;
  // Appends unless already there or full; false when it was not added.
  bool addKey(platform::Key k);
  bool addButton(int b);
  // Same keys (buttons) in the same order.
  bool sameKeys(const Binding& o) const;
  bool sameButtons(const Binding& o) const;
  bool operator==(const Binding& o) const { return sameKeys(o) && sameButtons(o); }
};

struct Controls {
  std::array<Binding, kActionCount> in{};

  Binding& operator[](Action a) { return in[static_cast<int>(a)]; }
  const Binding& operator[](Action a) const { return in[static_cast<int>(a)]; }
  bool operator==(const Controls&) const = default;

  // The arcade layout with the program's keys beside it.
  static Controls Defaults();
};

// Reads the "controls" and "pad" members (objects from input names to
// lists of key names or button numbers) over the defaults. A member given
// replaces that input's list; unknown inputs, unknown keys, bad button
// numbers and values of the wrong shape are skipped. Returns a notice
// naming the first thing skipped (capitals), or empty.
std::string ReadControls(const nlohmann::json& controls, const nlohmann::json& pad, Controls& out);
// The members that differ from the defaults, in the same shape.
void WriteControls(const Controls& c, nlohmann::json& controls, nlohmann::json& pad);

// The first game input other than `a` that shares one of its keys (for the
// warning on the CONTROLS screen), or -1. Program actions are not compared.
int SharedGameKey(const Controls& c, Action a);

// The keys of an input as shown to players ("5", "ARROWLEFT / Z"), or
// "-" when it has none.
std::string KeysText(const Binding& b);
// The buttons of an input ("A", "SELECT", "L1 / 16"), or "-".
std::string ButtonsText(const Binding& b);
// The name of standard-layout button n ("A", "B", "X", "Y", "L1", "R1",
// "L2", "R2", "SELECT", "START", "L3", "R3", "UP", "DOWN", "LEFT",
// "RIGHT", "HOME").
std::string_view ButtonName(int n);

// The default mapping as the usage text shows it: one line per input
// ("  Coin          5                   SELECT (tapped)"), then what the
// left stick and the coin and start buttons do.
std::string DefaultsHelp();

// What every input does this tick: held, and newly pressed.
struct ActionFrame {
  std::array<bool, kActionCount> held{}, pressed{};
  bool operator()(Action a) const { return pressed[static_cast<int>(a)]; }
  bool isHeld(Action a) const { return held[static_cast<int>(a)]; }
};

// The keyboard's part: held when any of the input's keys is, pressed on
// the tick one of them went down.
void KeyboardActions(const platform::Host& h, const Controls& c, ActionFrame& out);

}  // namespace vantor::app
