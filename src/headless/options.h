// Command line of vantor-headless.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "sound/wav.h"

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
  int runAhead = -1;                      // --run-ahead=N (0-4); -1: options.json's
  std::string record;                     // --record=FILE
  std::string replay;                     // --replay=FILE
  std::string report;                     // --report=FILE (with --replay)
  std::vector<Screenshot> screenshots;    // --screenshot=N:FILE.png, repeatable
};

// The longest run a --wav recording can hold: a WAV file counts its data
// in 32 bits after a 36-byte header, 4 bytes per stereo sample.
constexpr int kMaxWavFrames =
    static_cast<int>((0xFFFFFFFFull - 36) / (4 * sound::kFramesPerTick));

// Parses argv[1..]. Empty on success, else what is wrong. Frames count
// from 0, so a screenshot must name a frame below --frames.
std::string ParseOptions(const std::vector<std::string>& args, Options& out);

// Checks the paths of the outputs (trace, events, screenshots, wav,
// recording) before anything runs: none may be a folder, name the ROM set
// (or a file in a ROM folder), the key script or the replay played, or
// name the same file as another output.
// Empty when they are fine, else what is wrong.
std::string CheckOutputPaths(const Options& o);

// "vantor-headless 1.0.0" (with a line feed).
std::string VersionLine();

// The usage text printed for --help and after a command-line error.
const char* Usage();

}  // namespace vantor::headless
