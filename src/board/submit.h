// vantor-board submit: sends a recording to a board as a player, creating
// the player on first use and keeping its key in a file only the user can
// read.
#pragma once

#include <string>

namespace vantor::board {

struct SubmitArgs {
  std::string url;   // http://HOST:PORT or https://...
  std::string file;  // the recording
  std::string name;  // the player
  std::string key;   // empty: the kept one, else a new player
  std::string keysFile;  // where keys are kept (empty: the user's)
};

// Prints the submission's id and status. Empty on success, else what went
// wrong.
std::string Submit(const SubmitArgs& a, std::string& out);

// "<config>/vantor/board-keys.json" of the user.
std::string DefaultKeysFile();

}  // namespace vantor::board
