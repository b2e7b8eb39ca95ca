// The run report of vantor-headless --report=FILE: what a played recording
// did, as seen while playing it (never what the file says of itself). The
// score board's verifier ranks runs by it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/replayfile.h"
#include "game/game.h"

namespace vantor::headless {

// One game: from a start to its game over (or to the end of the run).
struct GameScore {
  int players = 1;                 // 2 in a two-player game
  std::vector<int> scores;         // final score per player
  bool finished = false;           // it reached its game over
};

struct RunReport {
  std::string romset;              // 16 hex digits of the ROM set's SHA-256
  std::uint64_t frames = 0;        // ticks played
  std::uint64_t machineFrames = 0; // ticks in which the machine ran a frame
  std::uint8_t dsw0 = 0xFF, dsw1 = 0x4B;  // the switches the run started with
  bool fromState = false;          // it starts from a saved state, not power-on
  int pauses = 0;                  // stretches of ticks without a frame, no rewind in them
  int stateLoads = 0, rewinds = 0, memoryWrites = 0, dipChanges = 0, resets = 0;
  std::uint64_t slowTicks = 0;     // ticks played in slow motion (a speed under 100 %)
  bool autofire = false;           // the recording's mark: autofire was on
  bool practice = false;           // the recording's mark: a practice start
  std::vector<GameScore> games;
};

// Counts the shell's interventions in the ticks [0, played) of a reader
// just opened (it is read to there). Empty, or why the ticks stopped.
std::string CountActions(app::ReplayReader& r, std::size_t played, RunReport& out);

// Follows the machine after each frame and cuts the run into games by the
// game-active cell.
class GameWatcher {
 public:
  void Frame(const game::Game& g);
  // The games seen; one still running counts with its score now.
  std::vector<GameScore> Games() const;

 private:
  std::vector<GameScore> games_;
  bool active_ = false;
};

// The report as one JSON object.
std::string ReportJson(const RunReport& r);

}  // namespace vantor::headless

namespace vantor::headless {

// Reads a report written by ReportJson. Empty on success, else what is
// wrong with it.
std::string ParseReport(std::string_view json, RunReport& out);

}  // namespace vantor::headless
