// Command line of vantor-board.
#pragma once

#include <string>
#include <vector>

namespace vantor::board {

struct BoardOptions {
  std::string host = "127.0.0.1";
  int port = 8080;             // --listen=HOST:PORT
  std::string data;            // --data=DIR
  std::string database;        // --database=postgresql://...
  std::string role = "both";   // --role=api|verify|both
  int submitRate = 10;         // --submit-rate=N
  std::string headless;        // --headless=PATH
  std::vector<std::string> romsets;  // --romset=PATH, repeatable
  std::string site;            // --site=DIR, served under /play/
  int verifiers = 1;           // --verifiers=N: verifier threads
  int verifyTime = 300;        // --verify-time=SECONDS: CPU and wall-clock limit
  int lease = 0;               // --lease=SECONDS (default verify-time + 30)
  bool submit = false;         // vantor-board submit URL FILE --name=NAME [--key=KEY]
  std::string url, file, name, key;
};

std::string ParseBoardOptions(const std::vector<std::string>& args, BoardOptions& out);
const char* BoardUsage();

// $XDG_DATA_HOME/vantor-board, else ~/.local/share/vantor-board.
std::string DefaultDataDir();

}  // namespace vantor::board
