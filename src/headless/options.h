// Command line of vantor-headless.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace vantor::headless {

struct Screenshot {
  int frame = 0;     // taken after the Draw of this frame
  std::string path;  // PNG file
};

struct Options {
  std::vector<std::string> args;  // the arguments after the program name
  std::string romset;             // first argument not beginning with "-"
  int frames = -1;                // --frames=N
  std::string keys;               // --keys=FILE
  bool hasDsw0 = false, hasDsw1 = false;
  std::uint8_t dsw0 = 0xFF, dsw1 = 0x4B;  // --dsw0=HEX, --dsw1=HEX
  std::string trace;                      // --trace=FILE
  std::string events;                     // --events=FILE
  std::string wav;                        // --wav=FILE
  bool classic = false;                   // --classic or -classic
  std::string configDir;                  // --config-dir=DIR
  std::vector<Screenshot> screenshots;    // --screenshot=N:FILE.png, repeatable
};

// Parses argv[1..]. Empty on success, else what is wrong.
std::string ParseOptions(const std::vector<std::string>& args, Options& out);

// The usage text printed for --help and after a command-line error.
const char* Usage();

}  // namespace vantor::headless
