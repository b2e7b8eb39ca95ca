/*
 * Turns the program's arguments into a CommandLine and builds the texts for help and version. The
 * options' help lines come from the kCommandOptions table, but the parser matches its spellings by
 * hand, so a new option needs both a table entry and a branch in ParseCommandLine.
 */
#include "app/cmdline.h"

#include <algorithm>

#include "app/controls.h"
#include "app/options.h"
#include "version.h"

namespace vantor::app {

// Joins name, value and alias, leaving out empty parts: a name "--record" with value "FILE" gives
// "--record=FILE".
std::string OptionSpelling(const CommandOption& o) {
  std::string s(o.name);
  if (!o.value.empty()) s += "=" + std::string(o.value);
  if (!o.alias.empty()) s += ", " + std::string(o.alias);
  return s;
}

namespace {

// The options' lines of the usage text, from the table.
std::string OptionsHelp() {
  std::string out;
  for (const CommandOption& o : kCommandOptions) {
    std::string line = "  " + OptionSpelling(o);
    // Help starts at column 24, or two spaces after a longer spelling: a line of 10 characters is
    // padded to 24, one of 30 to 32.
    line.resize(std::max<std::size_t>(line.size() + 2, 24), ' ');
    out += line + std::string(o.help) + "\n";
  }
  return out;
}

}  // namespace

const char* Usage() {
  // Built once, on the first call; being static, it keeps the returned pointer valid after the
  // return.
  static const std::string text =
      std::string("usage: vantor [ROMSET] [-classic] [-nosound]\n"
                  "       vantor [ROMSET] [options] --record=FILE | --replay=FILE\n"
                  "       vantor --help | --version\n"
                  "\n"
                  "ROMSET is the ravlin.zip archive or a folder with its eleven files. Without it\n"
                  "the game looks for ravlin.zip in the working folder, next to the program and in\n"
                  "the home folder.\n") +
      OptionsHelp() +
      "\n"
      "Controls (the defaults; F1 opens the CONTROLS screen to change them, or set\n"
      "\"controls\" and \"pad\" in options.json):\n"
      "  INPUT         KEYS                GAMEPAD (standard layout, by position)\n" +
      DefaultsHelp() +
      "Mouse, touch: the DIP button at the bottom left of the wide layout opens the\n"
      "  DIP switches while no game is being played\n"
      "DIP and CONTROLS screens: arrows or d-pad move, Enter / Space / A change, click\n"
      "  or touch an item, Escape / B close (Tab also closes the DIP screen)\n"
      "OPTIONS screen (F10, or its button on the DIP screen): up and down choose, left\n"
      "  and right or Enter / A change; every change is saved at once\n"
      "\n"
      "options.json in the settings folder (the defaults):\n" +
      OptionsFileHelp();
  return text.c_str();
}

std::string VersionLine() { return "vantor " + std::string(kVersion) + "\n"; }

// Fills a local copy and moves it to out at the end, so an error leaves out untouched. Help and
// version don't stop the loop: a bad argument after them is still an error.
std::string ParseCommandLine(const std::vector<std::string>& args, CommandLine& out) {
  CommandLine c;
  for (const std::string& a : args) {
    if (a == "--help" || a == "-h" || a == "-help") {
      c.help = true;
    } else if (a == "--version") {
      c.version = true;
    } else if (a == "-classic" || a == "--classic") {
      c.classic = true;
    } else if (a == "-nosound" || a == "--nosound") {
      c.nosound = true;
    } else if (a.starts_with("--run-ahead=")) {
      const std::string v = a.substr(12);
      // Exactly one digit passes, so an empty value and "04" are both refused.
      if (v.size() != 1 || v[0] < '0' || v[0] > '4')
        return "--run-ahead wants a number of frames from 0 to 4, got \"" + v + "\"";
      c.runAhead = v[0] - '0';
    } else if (a.starts_with("--record=") || a.starts_with("--replay=")) {
      // Index 4 is the first letter where the two differ, 'c' or 'p'; both prefixes are 9
      // characters long.
      std::string& dst = a[4] == 'c' ? c.record : c.replay;
      dst = a.substr(9);
      if (dst.empty()) return a + " wants a file name";
      if (!c.record.empty() && !c.replay.empty()) return "--record and --replay cannot be used together";
    } else if (a.starts_with("-")) {
      return "unknown option \"" + a + "\"";
    } else if (c.romset) {
      return "unexpected argument \"" + a + "\" (one ROM set only)";
    } else {
      // An empty argument also ends up here and counts as the one ROM set, since the branch above
      // tests presence, not length.
      c.romset = a;
    }
  }
  out = std::move(c);
  return {};
}

}  // namespace vantor::app
