// Command line of vantor-headless.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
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

// One row per option: what --help and the man page say of it; a line feed
// in help starts a continuation line of the usage text.
struct RunnerOption {
  std::string_view name;   // "--frames"
  std::string_view value;  // what follows "=", or empty for a flag
  std::string_view help;
};

inline constexpr std::array kRunnerOptions = {
    RunnerOption{"--frames", "N", "run frames 0 to N-1 (60 per second)"},
    RunnerOption{"--keys", "FILE",
                 "key script: lines \"FRAME KEY[,KEY...]\" or \"FRAME -\"; keys:\n"
                 "Digit5 Digit1 Digit2 ArrowLeft ArrowRight ArrowUp ArrowDown Z\n"
                 "Escape L P F11 F3 F4 Tab Enter Space Pad.N Pad.LX=v Pad.LY=v\n"
                 "Mouse=x,y Click Touch=x,y (every key name of options.json works)"},
    RunnerOption{"--dsw0", "HEX", "DIP switch bank 0, two hexadecimal digits (default FF)"},
    RunnerOption{"--dsw1", "HEX", "DIP switch bank 1, two hexadecimal digits (default 4B)"},
    RunnerOption{"--trace", "FILE", "4613 bytes of machine memory after every frame"},
    RunnerOption{"--events", "FILE", "one line per game event: FRAME KIND STAGE PLAYER N POINTS"},
    RunnerOption{"--screenshot", "N:FILE.png", "PNG of the window contents after frame N;\nrepeatable"},
    RunnerOption{"--wav", "FILE", "the audio of the run, 48000 Hz 16-bit stereo"},
    RunnerOption{"--classic", "", "portrait arcade screen, plus mode off (also -classic)"},
    RunnerOption{"--config-dir", "DIR", "folder of the settings files (default: none)"},
    RunnerOption{"--record", "FILE", "record the run's inputs into a replay file"},
    RunnerOption{"--run-ahead", "N",
                 "show the picture N frames ahead (0-4); the trace, events,\n"
                 "sound and statistics stay those of the real frames"},
    RunnerOption{"--replay", "FILE",
                 "play a replay file instead of a key script (to its end,\n"
                 "or N frames), then print frames, scores and high score"},
    RunnerOption{"--report", "FILE",
                 "with --replay: JSON of what the run did (frames, switches,\n"
                 "pauses, state loads, rewinds, memory writes, switch changes,\n"
                 "resets, each game's final scores, the ROM set id)"},
    RunnerOption{"--version", "", "print the program's name and version"},
    RunnerOption{"--help", "", "print this text"},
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
