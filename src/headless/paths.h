// The one check of a run's output files, for both programs (the headless
// runner's --trace, --events, --wav, --record and --screenshot, the window
// program's --record): before anything is written, no output may be a
// folder, the ROM set or a file inside a ROM folder, an input of the run,
// another output, or a settings file of the configuration folder
// (stats.json, dips.json, options.json, plus.txt, settings.lock, and
// anything under states/, hiscores/ and replays/).
#pragma once

#include <string>
#include <vector>

namespace vantor::headless {

struct NamedPath {
  std::string option;  // e.g. "--trace", for messages
  std::string path;
};

struct RunFiles {
  std::string romset;               // the ROM set's path (zip or folder); may be empty
  std::vector<NamedPath> inputs;    // read by the run (key script, replay)
  std::vector<NamedPath> outputs;   // written by it
  std::string configDir;            // the settings folder; empty: none
};

// Empty when every output may be written, else what is wrong with the first
// that may not ("--record \"x\" is the ROM set").
std::string CheckOutputs(const RunFiles& f);

}  // namespace vantor::headless
