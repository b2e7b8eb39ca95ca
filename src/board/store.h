// The board's records: players, submissions (which are also the
// verification queue), each player's best entry per board, and the replay
// files. One implementation over either database; the replay bytes sit in
// files named by their SHA-256 beside an SQLite database, and in a table of
// PostgreSQL, so that machines sharing it need nothing else.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "board/db.h"

namespace vantor::board {

struct Submission {
  std::string id;  // SHA-256 of the file, 64 hex digits
  std::string player;
  std::string romset;
  std::string status;  // pending, verified, rejected
  std::string reason;
  std::string games = "[]";  // JSON: each game's final score per player
  std::int64_t score = 0, frames = 0;
  std::string category, program;
  std::int64_t submitted = 0, verified = 0;  // Unix milliseconds (verified 0: not yet)
};

struct BoardEntry {
  std::string player, id;
  std::int64_t score = 0, frames = 0;
};

// What a verifier found.
struct Verdict {
  bool verified = false;  // else rejected
  std::string reason, category, games = "[]", program;
  std::int64_t score = 0, frames = 0;
  double seconds = 0;  // time spent verifying
};

// A job handed to one verifier until its lease ends.
struct Job {
  std::string id, romset, token;
  std::int64_t attempts = 0;
};

struct Totals {
  std::int64_t pending = 0, verified = 0, rejected = 0;
  double seconds = 0;
};

class Store {
 public:
  // url empty: SQLite in dataDir; else a postgresql:// URL. Runs the
  // migrations. connections: how many the API may use at once.
  static std::string Open(const std::string& dataDir, const std::string& url, int connections,
                          std::unique_ptr<Store>& out);

  enum class Made { Ok, Taken, Failed };
  Made CreatePlayer(const std::string& name, const std::string& keyHash, std::string& err);
  // The player's name for a key's hash; the hash is compared in constant
  // time once found.
  std::optional<std::string> PlayerByKey(const std::string& keyHash, std::string& err);

  // Stores a submission and its file; an id already present keeps its row.
  // Sets created false for a file submitted before.
  std::string Submit(const std::string& id, const std::string& player, const std::string& romset,
                     const std::string& program, const std::string& bytes, bool& created);
  std::optional<Submission> Get(const std::string& id, std::string& err);
  std::optional<std::string> File(const std::string& id, std::string& err);
  std::vector<BoardEntry> Board(const std::string& romset, const std::string& category, int limit,
                                int offset, std::string& err);
  // The boards that have entries: (romset, category) pairs.
  std::vector<std::pair<std::string, std::string>> Boards(std::string& err);

  // The oldest pending submission whose lease is free, leased for
  // leaseMs. Nothing when the queue is empty.
  std::optional<Job> Claim(std::int64_t leaseMs, std::string& err);
  // Writes a result once: only while the job's lease is this one and the
  // submission still pending. False when someone else's result stands.
  bool Finish(const Job& job, const Verdict& v, std::string& err);
  Totals Count(std::string& err);

  bool Postgres() const { return postgres_; }

 private:
  // Runs fn on a free connection.
  template <class F>
  auto with(F&& fn);

  std::string fileName(const std::string& id) const;

  bool postgres_ = false;
  std::string dataDir_;
  std::mutex m_;
  std::condition_variable cv_;
  std::vector<std::unique_ptr<Db>> free_;
};

// Milliseconds since the epoch.
std::int64_t NowMs();

}  // namespace vantor::board
