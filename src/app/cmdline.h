// The window program's command line: the options it knows, its usage text
// and its version line.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantor::app {

// One row per option: what --help, the man page and the Windows README say
// of it. ParseCommandLine accepts these spellings (and the old -help).
struct CommandOption {
  std::string_view name;   // "-classic", "--run-ahead"
  std::string_view alias;  // another spelling, or empty
  std::string_view value;  // what follows "=", or empty for a flag
  std::string_view help;   // a phrase, lower case, no full stop
};

inline constexpr std::array kCommandOptions = {
    CommandOption{"-classic", "--classic", "", "the upright arcade screen alone, statistics panels off"},
    CommandOption{"-nosound", "--nosound", "", "play without sound, without opening an audio device"},
    CommandOption{"--run-ahead", "", "N", "show the picture N frames ahead (0-4) for less input lag"},
    CommandOption{"--record", "", "FILE", "record the run into FILE (F2 records into the settings folder)"},
    CommandOption{"--replay", "", "FILE", "show a recording; Escape ends it"},
    CommandOption{"--version", "", "", "print the program's name and version"},
    CommandOption{"--help", "-h", "", "print the usage and the controls"},
};

// "--run-ahead=N", "-classic, --classic": an option as written.
std::string OptionSpelling(const CommandOption& o);

struct CommandLine {
  bool help = false;     // --help, -help, -h
  bool version = false;  // --version
  bool classic = false;  // -classic, --classic
  bool nosound = false;  // -nosound, --nosound
  // The one argument not beginning with "-" (an empty one too), if any.
  std::optional<std::string> romset;
  int runAhead = -1;     // --run-ahead=N (0-4); -1: as options.json says
  std::string record, replay;  // --record=FILE, --replay=FILE
};

// Parses argv[1..]. Empty on success, else what is wrong (an unknown
// option or a second ROM set).
std::string ParseCommandLine(const std::vector<std::string>& args, CommandLine& out);

// The text printed for --help, and to standard error after a wrong option.
const char* Usage();

// "vantor 1.0.0" (with a line feed).
std::string VersionLine();

}  // namespace vantor::app
