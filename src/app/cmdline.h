// The window program's command line: the options it knows, its usage text
// and its version line.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vantor::app {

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
