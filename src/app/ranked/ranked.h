// The ranked run: one press resets the machine to power-on with the
// factory DIP switches and records the run from there, writing nothing
// into the machine (no kept high scores go in); the game over of the last
// player ends it. The ended recording goes to the score board named in
// options.json ("board", with "boardName" and "boardKey") on a thread of
// its own, so the game never waits for the network; the player is created
// on the board on first use and its key handed back to be kept.
//
// Owns: whether a ranked run is on, whether its game started, whether the
// machine is still the one the run started (the kept high scores stay out
// of it), and the queue of submissions with their worker thread.
// Touches: nothing of the machine; App carries out the reset and the
// recording and tells it what each frame left (ranked.cpp of App).
#pragma once

#include <memory>
#include <optional>
#include <string>

namespace vantor::app {

// One request to the board and its answer (platform/http does the sending).
struct BoardRequest {
  std::string origin;  // scheme://host[:port]
  std::string path;    // from the root, with the board's own prefix
  std::string bearer;  // the player's key, or empty
  std::string type;    // the body's content type
  std::string body;
};
struct BoardReply {
  int status = 0;  // 0: no answer (error says why)
  std::string body;
  std::string error;
};
// Sends one request and waits for the answer (called on the worker thread).
using BoardPost = BoardReply (*)(const BoardRequest&);

// Where a board lives: "http://host:port/prefix" split into the origin the
// client connects to and the prefix of its paths. False for anything that
// is not an http:// or https:// URL with a host.
bool SplitBoardUrl(const std::string& url, std::string& origin, std::string& prefix);

// What a submission needs, copied when it is handed over.
struct Submission {
  std::string url;   // options.json "board"
  std::string name;  // "boardName"
  std::string key;   // "boardKey"; empty: the player is created first
  std::string file;  // the recording
};

// How a submission went, for the notice and for options.json.
struct SubmitOutcome {
  bool ok = false;
  std::string id;      // the board's id of the replay
  std::string notice;  // "SUBMITTED <id>" or "NOT SUBMITTED: <why>" (capitals)
  std::string line;    // the same for stderr, never with the key
  std::string newKey;  // a player created on the board: its key, to keep
  std::string url, name;  // what the key belongs to
};

// The whole exchange of one submission: the player first when it has no
// key, then the recording. Runs on the worker thread; exposed for tests.
SubmitOutcome SubmitRun(const Submission& s, BoardPost post);

class RankedRun {
 public:
  explicit RankedRun(BoardPost post = nullptr) : post_(post) {}
  // A submission still on its way is left to finish or to die with the
  // program; its recording stays in replays/ either way.
  ~RankedRun();
  RankedRun(const RankedRun&) = delete;
  RankedRun& operator=(const RankedRun&) = delete;

  // The machine was reset for a ranked run and its recording began.
  void begin();
  // The run is over (its recording ended, for whatever reason).
  void end() { active_ = false; }
  bool active() const { return active_; }
  // The machine is still the one a ranked run started: the kept high
  // scores neither go into it nor are written from it.
  bool machineRanked() const { return machineRanked_; }
  // A reset or power-on that was not a ranked run's start.
  void otherBoot() { machineRanked_ = false; }
  // After each frame of a ranked run: true on the frame the game over of
  // the last player ended it (a game was played and none is any more).
  bool over(bool playing);

  // Hands an ended run to the worker; false without a way to send (a
  // build without the network).
  bool submit(Submission s);
  // A submission that finished since the last call.
  std::optional<SubmitOutcome> poll();

 private:
  struct Queue;  // shared with the worker, which may outlive the program's end
  BoardPost post_;
  bool active_ = false, started_ = false, machineRanked_ = false;
  std::shared_ptr<Queue> q_;
};

}  // namespace vantor::app
