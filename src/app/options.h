// "options.json": the settings of what this program adds to the arcade
// machine. Every setting is a member of Options with its default, and one
// row of kOptionFields gives its name in the file; adding a setting is
// those two lines.
//
// The file is a JSON object. Names match without regard to ASCII letter
// case; members nobody knows are kept when the file is rewritten (down to
// kMaxOptionDepth levels, and only while the file stays readable). A file
// that is missing gives the defaults; one that cannot be decoded (not a
// regular file, over 64 KiB, not a JSON object, a known member of the
// wrong type) also gives the defaults and is kept as "options.json.bad".
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json.hpp>

#include "app/input/autofire.h"

namespace vantor::app {

struct Options {
  bool keepHighScores = true;    // the high-score table survives power-off
  bool pauseOnFocusLoss = true;  // the window pauses while it has no input focus
  // Keys and gamepad buttons per input: {"Fire": ["KeyX"]}, {"Fire": [0]}
  // (read by ReadControls; inputs not named keep their defaults).
  nlohmann::json controls = nlohmann::json::object();
  nlohmann::json pad = nlohmann::json::object();
  int rotation = 0;           // upright picture turned 0, 90 (clockwise) or 270 degrees
  bool integerScale = false;  // whole scaling factors only
  int volume = 100;           // output volume in percent
  bool muted = false;
  int runAhead = 0;           // frames shown ahead of the machine, 0-4
  // The audio player's buffer in milliseconds, one of kAudioBufferChoices
  // (applied at start). A sound is heard up to two buffers after the tick
  // that asked for it; smaller buffers need a machine that keeps up.
  int audioBufferMs = 60;
  // The window's renderer: "auto" (the GPU's, unless that is a software
  // rasteriser), "software" or "accelerated"; other values mean "auto".
  nlohmann::json renderer = "auto";
  std::string autofire = "off";  // "off", "hold" or "toggle" (input/autofire.h)
  int autofireOn = kAutofireDefault, autofireOff = kAutofireDefault;  // ticks
  bool inputDisplay = false;  // the machine's inputs as marks on the picture (present/inputdisplay.h)
  int speed = 100;  // percent of 60 ticks a second in slow motion (time/speed.h)
  // The score board ranked runs go to (an http:// or https:// URL; empty:
  // none), the player's name there and its key (written by the program
  // when it creates the player; the file is then readable by its owner only).
  nlohmann::json board = "";
  nlohmann::json boardName = "";
  nlohmann::json boardKey = "";

  // Every member of the file as read, the unknown ones included; written
  // back with the known members replaced.
  nlohmann::json raw = nlohmann::json::object();
};

// Where a member lives: a flag, a whole number clamped to [lo, hi], a
// number clamped to [lo, hi], one word of a list (a word not in the list
// gives the default), or any JSON value (an object of key names) kept as it
// is for its owner to read.
using OptionSlot = std::variant<bool Options::*, int Options::*, double Options::*,
                                std::string Options::*, nlohmann::json Options::*>;

struct OptionField {
  std::string_view name;  // as written to the file
  OptionSlot slot;
  double lo = 0, hi = 0;  // numbers only
  std::string_view what = {};   // what it does, for the documentation
  std::string_view range = {};  // the values it takes, when not lo-hi or a flag
  std::span<const std::string_view> words = {};  // the words of a word member
  std::string_view label = {};  // capitals, as the OPTIONS screen shows it (empty: not shown)
  int step = 1;                 // a whole number's step on the OPTIONS screen
  std::span<const int> values = {};  // a whole number's values, when only some are allowed
};

inline constexpr std::array<int, 3> kRotations = {0, 90, 270};
inline constexpr std::array kAudioBufferChoices = {10, 20, 30, 40, 60};

// Every option, once: the file, the README's table (OptionsTable) and the
// screens that will show them all read it.
inline const std::array kOptionFields = {
    OptionField{.name = "keepHighScores", .slot = &Options::keepHighScores,
                .what = "the high-score table survives power-off (`hiscores/`)",
                .label = "KEEP HIGH SCORES"},
    OptionField{.name = "pauseOnFocusLoss", .slot = &Options::pauseOnFocusLoss,
                .what = "the window pauses while it has no input focus",
                .label = "PAUSE ON FOCUS LOSS"},
    OptionField{.name = "controls", .slot = &Options::controls,
                .what = "keys per input, e.g. `{\"Fire\": [\"KeyX\"]}` (see Controls)",
                .range = "input names to lists of key names"},
    OptionField{.name = "pad", .slot = &Options::pad,
                .what = "pad buttons per input, e.g. `{\"Fire\": [0]}`",
                .range = "input names to lists of buttons 0-16"},
    OptionField{.name = "rotation", .slot = &Options::rotation, .lo = 0, .hi = 270,
                .what = "the upright picture turned clockwise (90) or anticlockwise (270)",
                .range = "0, 90 or 270", .label = "ROTATION", .values = kRotations},
    OptionField{.name = "integerScale", .slot = &Options::integerScale,
                .what = "the picture scaled by whole factors only",
                .label = "INTEGER SCALING"},
    OptionField{.name = "volume", .slot = &Options::volume, .lo = 0, .hi = 100,
                .what = "output volume in percent", .label = "VOLUME", .step = 10},
    OptionField{.name = "muted", .slot = &Options::muted, .what = "no sound from the audio device",
                .label = "MUTE"},
    OptionField{.name = "runAhead", .slot = &Options::runAhead, .lo = 0, .hi = 4,
                .what = "frames the picture is shown ahead of the machine",
                .label = "RUN-AHEAD"},
    OptionField{.name = "audioBufferMs", .slot = &Options::audioBufferMs, .lo = 10, .hi = 60,
                .what = "the audio player's buffer in milliseconds, applied at start; a sound is heard at most two buffers after the tick that started it, so smaller buffers answer sooner but need a machine that keeps the device fed",
                .range = "10, 20, 30, 40 or 60 (another value takes the nearest)",
                .label = "AUDIO BUFFER MS", .values = kAudioBufferChoices},
    OptionField{.name = "renderer", .slot = &Options::renderer,
                .what = "how the window draws: `\"auto\"` uses the graphics card, except where the system's OpenGL is a software rasteriser (llvmpipe, softpipe, swrast), where SDL's own software renderer costs less",
                .range = "`\"auto\"`, `\"software\"` or `\"accelerated\"`"},
    OptionField{.name = "autofire", .slot = &Options::autofire,
                .what = "a held Fire fires again and again: while held (`hold`), or from one tap "
                        "to the next (`toggle`)",
                .words = kAutofireModes, .label = "AUTOFIRE"},
    OptionField{.name = "autofireOn", .slot = &Options::autofireOn, .lo = kAutofireMin,
                .hi = kAutofireMax, .what = "autofire: frames Fire reads pressed",
                .label = "AUTOFIRE FRAMES ON"},
    OptionField{.name = "autofireOff", .slot = &Options::autofireOff, .lo = kAutofireMin,
                .hi = kAutofireMax, .what = "autofire: frames Fire reads released between presses",
                .label = "AUTOFIRE FRAMES OFF"},
    OptionField{.name = "inputDisplay", .slot = &Options::inputDisplay,
                .what = "the inputs the machine reads (directions, fire, coin, starts) as marks in "
                        "the picture's top right corner",
                .label = "INPUT DISPLAY"},
    OptionField{.name = "speed", .slot = &Options::speed, .lo = 10, .hi = 100,
                .what = "the game speed in percent that `SlowMotion` switches to",
                .range = "10-100 in steps of 10", .label = "SLOW MOTION SPEED", .step = 10},
    OptionField{.name = "board", .slot = &Options::board,
                .what = "the score board a ranked run (`F8`) is submitted to, e.g. `\"http://127.0.0.1:8080\"`; empty: the run stays in `replays/`",
                .range = "an http:// or https:// URL"},
    OptionField{.name = "boardName", .slot = &Options::boardName,
                .what = "the player's name on the board (created there on first use)",
                .range = "1-12 of A-Z, 0-9, space, `.`, `-`"},
    OptionField{.name = "boardKey", .slot = &Options::boardKey,
                .what = "the player's secret key, written by the program when it creates the player (the file is then readable by its owner only)",
                .range = "32 hex digits"},
};

// Deepest nesting kept: the object is depth 0, its members' values 1, ...;
// deeper parts of members nobody knows are left out when the file is read.
constexpr int kMaxOptionDepth = 8;
// The README's table of options.json: one row per field with its name,
// its default (from Options{}), its values and what it does.
std::string OptionsTable();
// The same for the usage text: "  volume            100      (0-100)" per
// line, the controls left to their own listing.
std::string OptionsFileHelp();

// The choice nearest to ms (the larger of two as near).
constexpr int AudioBufferChoice(int ms) {
  int best = kAudioBufferChoices.back();
  for (int c : kAudioBufferChoices) {
    const int d = c > ms ? c - ms : ms - c, bd = best > ms ? best - ms : ms - best;
    if (d < bd || (d == bd && c > best)) best = c;
  }
  return best;
}

// One step of a member as the OPTIONS screen changes it: a flag flips, a
// word goes to the next (dir 1) or the one before (-1), wrapping; a whole
// number moves by its step or to its next allowed value, wrapping past its
// ends when `wrap` (Enter, a click), else stopping there (the arrows).
void StepOption(const OptionField& f, Options& o, int dir, bool wrap);
// A member's value as the screen shows it ("ON", "100", "HOLD").
std::string OptionText(const OptionField& f, const Options& o);
// Every member the screen shows back to its default (the controls stay).
void ResetOptions(Options& o);

// Decodes text over the defaults. False (and out untouched) when the text
// is not a JSON object or a known member has the wrong type.
bool ParseOptions(std::string_view text, Options& out);
// The file's text: raw with every known member written under its name
// (replacing any spelling of it), two-space indented, ending in a newline.
// It always fits the settings read limit: compact when the indented form
// would not, and without the unknown members (droppedUnknown set) when
// even that would not.
std::string EncodeOptions(const Options& o, bool* droppedUnknown = nullptr);

// Loads path into o (defaults when missing or damaged). Returns a notice
// for the user when a damaged file was set aside, else empty. An empty path
// (no configuration folder) reads nothing.
std::string LoadOptions(const std::string& path, Options& o);
// Creates folder and replaces path atomically. Empty on success, else the
// reason; an empty path writes nothing.
std::string SaveOptions(const std::string& folder, const std::string& path, const Options& o);

}  // namespace vantor::app
