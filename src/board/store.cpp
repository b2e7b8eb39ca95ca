/*
 * Keeps the board's data in SQLite or PostgreSQL behind a small pool of connections that the
 * queries borrow through with. Submit adds a pending row, Claim leases the oldest free one to a
 * verifier under a fresh token, and Finish accepts the verdict if that token still stands and
 * updates the player's best entry in the same transaction. Board and Boards read from those best
 * entries. A Store has to come from Open, which creates the schema and fills the pool.
 */
#include "board/store.h"

#include <chrono>
#include <filesystem>

#include "board/keys.h"
#include "platform/files.h"

namespace vantor::board {

namespace fs = std::filesystem;

// Wall-clock time, since leases and dates are stored and compared by other processes. Machines
// that share a database need clocks that roughly agree, or leases seem to end early or late.
std::int64_t NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

namespace {

// A NULL cell reads as 0 here and as an empty string in str, so callers cannot tell NULL from
// those values.
std::int64_t num(const Cell& c) { return c ? std::atoll(c->c_str()) : 0; }
std::string str(const Cell& c) { return c ? *c : std::string(); }

// The migrations, in order; schema_version holds how many ran. Each is
// run in one transaction. Where the two databases spell a type apart,
// {PK} and {BLOB} stand for it.
constexpr const char* kMigrations[] = {
    // 1: players, submissions (the queue), each player's best per board
    R"(CREATE TABLE players (
         id {PK},
         name TEXT NOT NULL,
         name_key TEXT NOT NULL UNIQUE,
         key_hash TEXT NOT NULL UNIQUE,
         created BIGINT NOT NULL);
       CREATE TABLE submissions (
         seq {PK},
         id TEXT NOT NULL UNIQUE,
         player_id BIGINT NOT NULL REFERENCES players(id),
         romset TEXT NOT NULL,
         status TEXT NOT NULL,
         reason TEXT NOT NULL DEFAULT '',
         games TEXT NOT NULL DEFAULT '[]',
         score BIGINT NOT NULL DEFAULT 0,
         frames BIGINT NOT NULL DEFAULT 0,
         category TEXT NOT NULL DEFAULT '',
         program TEXT NOT NULL DEFAULT '',
         submitted BIGINT NOT NULL,
         verified BIGINT NOT NULL DEFAULT 0,
         seconds DOUBLE PRECISION NOT NULL DEFAULT 0,
         lease_until BIGINT NOT NULL DEFAULT 0,
         lease_token TEXT NOT NULL DEFAULT '',
         attempts BIGINT NOT NULL DEFAULT 0);
       CREATE INDEX submissions_queue ON submissions (status, seq);
       CREATE TABLE best (
         romset TEXT NOT NULL,
         category TEXT NOT NULL,
         player_id BIGINT NOT NULL REFERENCES players(id),
         seq BIGINT NOT NULL,
         score BIGINT NOT NULL,
         PRIMARY KEY (romset, category, player_id));
       CREATE INDEX best_order ON best (romset, category, score DESC, seq, player_id);
       CREATE TABLE files (id TEXT PRIMARY KEY, data {BLOB} NOT NULL);)",
};

// Each placeholder is replaced until none is found, so a replacement must not contain its own
// placeholder, or the loop would not end.
std::string dialect(std::string sql, bool pg) {
  auto put = [&](const std::string& from, const std::string& to) {
    for (std::size_t p; (p = sql.find(from)) != std::string::npos;) sql.replace(p, from.size(), to);
  };
  put("{PK}", pg ? "BIGSERIAL PRIMARY KEY" : "INTEGER PRIMARY KEY AUTOINCREMENT");
  put("{BLOB}", pg ? "BYTEA" : "BLOB");
  return sql;
}

// Brings the schema up to date in a single transaction, so a failing step leaves the database at
// the version it had. The advisory lock on PostgreSQL belongs to that transaction and goes with
// its commit or rollback; a process that waited for it then reads the version already raised and
// has nothing left to run.
std::string migrate(Db& db) {
  if (auto r = db.Begin(); !r.ok()) return r.error;
  // Processes starting together on one PostgreSQL take turns here.
  if (db.Postgres()) db.Exec("SELECT pg_advisory_xact_lock(7370001)");
  DbResult r = db.Exec("CREATE TABLE IF NOT EXISTS schema_version (version BIGINT NOT NULL)");
  if (r.ok()) r = db.Exec("SELECT version FROM schema_version");
  if (!r.ok()) {
    db.Rollback();
    return r.error;
  }
  std::int64_t have = 0;
  // A table without a row is a new database: it gets version 0, and have stays 0 so that the whole
  // list runs.
  if (r.rows.empty()) {
    r = db.Exec("INSERT INTO schema_version (version) VALUES (0)");
  } else {
    have = num(r.rows[0][0]);
  }
  constexpr std::int64_t kKnown = std::size(kMigrations);
  // A schema from a later program may have tables this one would misuse, so it is refused instead
  // of being opened.
  if (have > kKnown) {
    db.Rollback();
    return "the database has schema version " + std::to_string(have) + ", newer than this program's " +
           std::to_string(kKnown);
  }
  // The stored version is also the index of the next migration: at 0, kMigrations[0] runs and 1 is
  // stored. New migrations therefore go at the end; one that has run in some database is not run
  // there again, so editing or reordering it would have no effect or the wrong one.
  for (std::int64_t v = have; v < kKnown && r.ok(); ++v) {
    r = db.Exec(dialect(kMigrations[v], db.Postgres()));
    if (r.ok()) r = db.Exec("UPDATE schema_version SET version = $1", {Param::integer(v + 1)});
  }
  if (r.ok()) r = db.Commit();
  if (!r.ok()) {
    db.Rollback();
    return "migrating the database: " + r.error;
  }
  return {};
}

}  // namespace

// Lends fn a connection from the pool and waits while none is free. fn must not call another Store
// method that borrows one: with a single connection, as the verifiers' stores have, it would wait
// for itself forever.
template <class F>
auto Store::with(F&& fn) {
  std::unique_ptr<Db> db;
  {
    std::unique_lock lk(m_);
    cv_.wait(lk, [&] { return !free_.empty(); });
    db = std::move(free_.back());
    free_.pop_back();
  }
  // The destructor gives the connection back on every way out, an exception included. It runs
  // after fn's result has been made, so fn has to end its transaction itself before it returns.
  struct Back {
    Store* s;
    std::unique_ptr<Db>& db;
    ~Back() {
      std::lock_guard lk(s->m_);
      s->free_.push_back(std::move(db));
      s->cv_.notify_one();
    }
  } back{this, db};
  return fn(*db);
}

// Opens at least one connection, even for a count of 0 or less. out is set at the very end, so on
// an error the caller's pointer is unchanged and the connections opened so far are closed with s.
std::string Store::Open(const std::string& dataDir, const std::string& url, int connections,
                        std::unique_ptr<Store>& out) {
  auto s = std::make_unique<Store>();
  s->postgres_ = !url.empty();
  s->dataDir_ = dataDir;
  if (!s->postgres_) {
    std::error_code ec;
    fs::create_directories(fs::path(dataDir) / "replays", ec);
    if (ec) return dataDir + ": " + ec.message();
  }
  for (int i = 0; i < std::max(1, connections); ++i) {
    std::unique_ptr<Db> db;
    const std::string e = s->postgres_ ? OpenPostgres(url, db)
                                       : OpenSqlite((fs::path(dataDir) / "board.sqlite").string(), db);
    if (!e.empty()) return e;
    // The first connection migrates before the next is opened, so the others find the finished
    // schema.
    if (i == 0)
      if (auto m = migrate(*db); !m.empty()) return m;
    s->free_.push_back(std::move(db));
  }
  out = std::move(s);
  return {};
}

// The first two characters of the id name a subfolder, which spreads the files out: an id starting
// "ab12" lies in replays/ab/.
std::string Store::fileName(const std::string& id) const {
  return (fs::path(dataDir_) / "replays" / id.substr(0, 2) / id).string();
}

Store::Made Store::CreatePlayer(const std::string& name, const std::string& keyHash, std::string& err) {
  return with([&](Db& db) {
    const DbResult r = db.Exec(
        "INSERT INTO players (name, name_key, key_hash, created) VALUES ($1, $2, $3, $4)",
        {Param::text(name), Param::text(NameKey(name)), Param::text(keyHash), Param::integer(NowMs())});
    // Both name_key and key_hash are UNIQUE, so Taken does not say which of them clashed. err is
    // left alone, since this is an answer and not a failure.
    if (r.conflict) return Made::Taken;
    if (!r.ok()) {
      err = r.error;
      return Made::Failed;
    }
    return Made::Ok;
  });
}

std::optional<std::string> Store::PlayerByKey(const std::string& keyHash, std::string& err) {
  return with([&](Db& db) -> std::optional<std::string> {
    const DbResult r = db.Exec("SELECT name, key_hash FROM players WHERE key_hash = $1", {Param::text(keyHash)});
    if (!r.ok()) {
      err = r.error;
      return std::nullopt;
    }
    // An unknown key gives nullopt with err untouched; a failed query sets err. Callers need err
    // to tell the two apart.
    if (r.rows.empty() || !ConstantTimeEqual(str(r.rows[0][1]), keyHash)) return std::nullopt;
    return str(r.rows[0][0]);
  });
}

std::string Store::Submit(const std::string& id, const std::string& player, const std::string& romset,
                          const std::string& program, const std::string& bytes, bool& created) {
  // Beside SQLite the file goes in place first (atomically): a row never
  // names a file that is not there.
  if (!postgres_) {
    const std::string path = fileName(id);
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    if (ec) return ec.message();
    // The name comes from the content, so a file already there is kept. If the insert below fails,
    // the file stays without a row, and File does not serve it because it asks the table first.
    if (!fs::exists(path, ec)) {
      platform::AtomicWriter w;
      if (auto e = w.Open(path); !e.empty()) return e;
      if (auto e = w.Write(bytes); !e.empty()) return e;
      if (auto e = w.Commit(); !e.empty()) return e;
    }
  }
  return with([&](Db& db) -> std::string {
    if (auto r = db.Begin(); !r.ok()) return r.error;
    DbResult r;
    if (postgres_)
      r = db.Exec("INSERT INTO files (id, data) VALUES ($1, $2) ON CONFLICT (id) DO NOTHING",
                  {Param::text(id), Param::blob(bytes)});
    if (r.ok())
      r = db.Exec(
          "INSERT INTO submissions (id, player_id, romset, status, program, submitted) "
          "SELECT $1, id, $2, 'pending', $3, CAST($4 AS BIGINT) FROM players WHERE name = $5 "
          "ON CONFLICT (id) DO NOTHING",
          {Param::text(id), Param::text(romset), Param::text(program), Param::integer(NowMs()),
           Param::text(player)});
    if (r.ok()) {
      // An id already present inserts no row, so changed is 0 and created false. The SELECT also
      // yields no row for a name not in players: the player must exist before this call. created
      // has a meaning only when the returned error is empty.
      created = r.changed == 1;
      r = db.Commit();
    }
    if (!r.ok()) {
      db.Rollback();
      return r.error;
    }
    return {};
  });
}

namespace {
// Get reads these by position, w[0] to w[11], so the order here and there must change together.
constexpr const char* kSubmissionColumns =
    "s.id, p.name, s.romset, s.status, s.reason, s.games, s.score, s.frames, s.category, s.program, "
    "s.submitted, s.verified";
}

std::optional<Submission> Store::Get(const std::string& id, std::string& err) {
  return with([&](Db& db) -> std::optional<Submission> {
    const DbResult r = db.Exec(std::string("SELECT ") + kSubmissionColumns +
                                   " FROM submissions s JOIN players p ON p.id = s.player_id WHERE s.id = $1",
                               {Param::text(id)});
    if (!r.ok()) err = r.error;
    if (!r.ok() || r.rows.empty()) return std::nullopt;
    const Row& w = r.rows[0];
    Submission s;
    s.id = str(w[0]);
    s.player = str(w[1]);
    s.romset = str(w[2]);
    s.status = str(w[3]);
    s.reason = str(w[4]);
    s.games = str(w[5]);
    s.score = num(w[6]);
    s.frames = num(w[7]);
    s.category = str(w[8]);
    s.program = str(w[9]);
    s.submitted = num(w[10]);
    s.verified = num(w[11]);
    return s;
  });
}

std::optional<std::string> Store::File(const std::string& id, std::string& err) {
  if (!postgres_) {
    // Only ids the table knows name a file.
    std::string e;
    // Get has returned its connection by the time the file is read. For an unknown id err ends up
    // empty, for a failed query it holds the error.
    if (!Get(id, e)) {
      err = e;
      return std::nullopt;
    }
    std::string bytes;
    // Reads at most 1 << 20 = 1048576 bytes, the limit passed for one replay.
    const platform::ReadResult r = platform::ReadRegularFile(fileName(id), 1u << 20, bytes);
    if (!r.ok()) {
      err = r.error;
      return std::nullopt;
    }
    return bytes;
  }
  return with([&](Db& db) -> std::optional<std::string> {
    const DbResult r = db.Exec("SELECT data FROM files WHERE id = $1", {Param::text(id)});
    if (!r.ok()) err = r.error;
    if (!r.ok() || r.rows.empty()) return std::nullopt;
    return str(r.rows[0][0]);
  });
}

std::vector<BoardEntry> Store::Board(const std::string& romset, const std::string& category, int limit,
                                     int offset, std::string& err) {
  return with([&](Db& db) {
    std::vector<BoardEntry> out;
    // On equal scores the lower seq, the earlier submission, ranks first. The outer ORDER BY
    // repeats the inner one because a join does not promise to keep the order of its subquery.
    const DbResult r = db.Exec(
        // The page is cut from the index alone (it covers the columns), so
        // a deep offset skips index entries, not joined rows.
        "SELECT p.name, s.id, b.score, s.frames FROM "
        "(SELECT player_id, seq, score FROM best WHERE romset = $1 AND category = $2 "
        " ORDER BY score DESC, seq ASC LIMIT $3 OFFSET $4) b "
        "JOIN players p ON p.id = b.player_id JOIN submissions s ON s.seq = b.seq "
        "ORDER BY b.score DESC, b.seq ASC",
        {Param::text(romset), Param::text(category), Param::integer(limit), Param::integer(offset)});
    if (!r.ok()) err = r.error;
    for (const Row& w : r.rows) out.push_back({str(w[0]), str(w[1]), num(w[2]), num(w[3])});
    return out;
  });
}

std::vector<std::pair<std::string, std::string>> Store::Boards(std::string& err) {
  return with([&](Db& db) {
    std::vector<std::pair<std::string, std::string>> out;
    const DbResult r = db.Exec("SELECT DISTINCT romset, category FROM best ORDER BY romset, category");
    if (!r.ok()) err = r.error;
    for (const Row& w : r.rows) out.emplace_back(str(w[0]), str(w[1]));
    return out;
  });
}

std::optional<Job> Store::Claim(std::int64_t leaseMs, std::string& err) {
  return with([&](Db& db) -> std::optional<Job> {
    if (auto r = db.Begin(); !r.ok()) {
      err = r.error;
      return std::nullopt;
    }
    // One reading of the clock serves both the test and the new lease. At 1000000 with leaseMs
    // 330000 the lease runs to 1330000, and the row can be claimed again from 1330001. A verifier
    // that dies needs no cleanup: its row is still pending and comes free by itself.
    const std::int64_t now = NowMs();
    // PostgreSQL: rows another verifier is claiming right now are skipped,
    // not waited for. SQLite: the write transaction holds every other
    // claimer off until this one is done.
    DbResult r = db.Exec(std::string("SELECT seq, id, romset, attempts FROM submissions "
                                     "WHERE status = 'pending' AND lease_until < $1 ORDER BY seq LIMIT 1") +
                             (db.Postgres() ? " FOR UPDATE SKIP LOCKED" : ""),
                         {Param::integer(now)});
    std::optional<Job> job;
    if (r.ok() && !r.rows.empty()) {
      Job j;
      j.id = str(r.rows[0][1]);
      j.romset = str(r.rows[0][2]);
      // Counted when the job is handed out, not when it ends, so runs that crash or time out count
      // as well.
      j.attempts = num(r.rows[0][3]) + 1;
      // A new token for each claim overwrites the last one, which shuts an earlier holder out of
      // Finish.
      j.token = RandomHex(16);
      r = db.Exec("UPDATE submissions SET lease_until = $1, lease_token = $2, attempts = $3 WHERE seq = $4",
                  {Param::integer(now + leaseMs), Param::text(j.token), Param::integer(j.attempts),
                   Param::integer(num(r.rows[0][0]))});
      if (r.ok()) job = j;
    }
    // An empty queue also commits, to end the transaction. The result is then nullopt with err
    // untouched, unlike a failure.
    if (r.ok()) r = db.Commit();
    if (!r.ok()) {
      db.Rollback();
      err = r.error;
      return std::nullopt;
    }
    return job;
  });
}

bool Store::Finish(const Job& job, const Verdict& v, std::string& err) {
  return with([&](Db& db) {
    if (auto r = db.Begin(); !r.ok()) {
      err = r.error;
      return false;
    }
    // The token decides, not the time: a result that comes after lease_until is still accepted if
    // nobody has claimed the job since. After a new claim, or once a verdict is stored, no row
    // matches.
    DbResult r = db.Exec(
        "UPDATE submissions SET status = $1, reason = $2, games = $3, score = $4, frames = $5, "
        "category = $6, program = $7, verified = $8, seconds = $9 "
        "WHERE id = $10 AND status = 'pending' AND lease_token = $11",
        {Param::text(v.verified ? "verified" : "rejected"), Param::text(v.reason), Param::text(v.games),
         Param::integer(v.score), Param::integer(v.frames), Param::text(v.category), Param::text(v.program),
         Param::integer(NowMs()), Param::text(std::to_string(v.seconds)), Param::text(job.id),
         Param::text(job.token)});
    const bool written = r.ok() && r.changed == 1;
    // Without the test of written, a verifier that lost its lease could still put an entry on the
    // board. The upsert keeps one row per player and board: against 500 points at seq 7, a 500 at
    // seq 9 changes nothing, while a 500 at seq 5 or a 501 at seq 9 replaces it.
    if (written && v.verified)
      r = db.Exec(
          "INSERT INTO best (romset, category, player_id, seq, score) "
          "SELECT romset, $1, player_id, seq, score FROM submissions WHERE id = $2 "
          "ON CONFLICT (romset, category, player_id) DO UPDATE SET seq = excluded.seq, score = excluded.score "
          "WHERE excluded.score > best.score OR (excluded.score = best.score AND excluded.seq < best.seq)",
          {Param::text(v.category), Param::text(job.id)});
    if (r.ok()) r = db.Commit();
    if (!r.ok()) {
      db.Rollback();
      err = r.error;
      return false;
    }
    // False with err untouched means that the result came too late; false with err set means that
    // the database failed and nothing was written.
    return written;
  });
}

Totals Store::Count(std::string& err) {
  return with([&](Db& db) {
    Totals t;
    const DbResult r = db.Exec(
        "SELECT status, COUNT(*), COALESCE(SUM(seconds), 0) FROM submissions GROUP BY status");
    if (!r.ok()) err = r.error;
    // A status without submissions has no row, so its total stays 0. The seconds are added up over
    // the statuses.
    for (const Row& w : r.rows) {
      const std::string s = str(w[0]);
      const std::int64_t n = num(w[1]);
      if (s == "pending") t.pending = n;
      if (s == "verified") t.verified = n;
      if (s == "rejected") t.rejected = n;
      t.seconds += w[2] ? std::atof(w[2]->c_str()) : 0;
    }
    return t;
  });
}

}  // namespace vantor::board
