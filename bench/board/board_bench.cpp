// Figures of the score board: board reads per second and their latency
// with 100 000 entries (SQLite; PostgreSQL when VANTOR_BENCH_PG names a
// database URL), and verification speed in play-hours per core-hour.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include <httplib.h>

#include "board/api.h"
#include "board/db.h"
#include "board/keys.h"
#include "board/store.h"
#include "assets/roms.h"
#include "board/verifier.h"
#include "headless/options.h"
#include "headless/runner.h"
#include "platform/files.h"

namespace {

using namespace vantor;
namespace fs = std::filesystem;

// Must be a multiple of fill's batch of 500, since fill inserts whole batches only: here 200 of
// them, ids 1 to 100 000.
constexpr int kEntries = 100'000;
const std::string kSet = std::string(VANTOR_BINARY_DIR) + "/romset/ravlin.zip";

// Fills the tables with kEntries players and one verified entry each, in
// one transaction of multi-row INSERTs (every value bound). The first
// error, or empty.
std::string fill(board::Db& db) {
  std::string err;
  // After the first error every later statement is skipped, COMMIT included, so a partly filled
  // set of tables is not committed.
  auto run = [&](const std::string& sql, const std::vector<board::Param>& p = {}) {
    if (!err.empty()) return;
    if (const board::DbResult r = db.Exec(sql, p); !r.ok()) err = r.error;
  };
  // The old rows are deleted before the transaction begins, so a database named by URL loses what
  // these three tables held even if the filling then fails. Rows that carry a player's id go
  // before the players.
  run("DELETE FROM best");
  run("DELETE FROM submissions");
  run("DELETE FROM players");
  // IMMEDIATE takes SQLite's write lock at once instead of at the first INSERT; PostgreSQL does
  // not know the word.
  run(db.Postgres() ? "BEGIN" : "BEGIN IMMEDIATE");
  // A fixed seed gives the same scores in every run, so figures stay comparable.
  std::mt19937 rng(1);
  // The widest row binds three values, so a statement carries up to 1500 parameters. A larger
  // batch must stay within both databases' limits on bound parameters.
  constexpr int kBatch = 500;
  // n rows of placeholders; an 'i' in types is a BIGINT column (cast, so
  // that PostgreSQL does not take the VALUES column for text).
  auto rows = [](int n, const std::string& types) {
    std::string v;
    // k runs on across the rows, because placeholders are numbered through the whole statement:
    // with "itt" the first row takes $1 to $3 and the second $4 to $6. The values must be bound in
    // that same order.
    for (int r = 0, k = 1; r < n; ++r) {
      v += r ? ",(" : "(";
      for (std::size_t c = 0; c < types.size(); ++c, ++k) {
        if (c) v += ",";
        const std::string ph = "$" + std::to_string(k);
        v += types[c] == 'i' ? "CAST(" + ph + " AS BIGINT)" : ph;
      }
      v += ")";
    }
    return v;
  };
  const std::string players = "INSERT INTO players (id, name, name_key, key_hash, created) SELECT column1, column2, "
                              "column2, column3, 0 FROM (VALUES " + rows(kBatch, "itt") + ") AS v";
  for (int at = 0; at < kEntries; at += kBatch) {
    std::vector<board::Param> p, q, b;
    for (int i = at; i < at + kBatch; ++i) {
      const std::string name = "P" + std::to_string(i);
      const std::int64_t score = rng() % 1'000'000;
      p.insert(p.end(), {board::Param::integer(i + 1), board::Param::text(name), board::Param::text(std::to_string(i))});
      q.insert(q.end(), {board::Param::integer(i + 1), board::Param::text(board::Sha256Hex(name)), board::Param::integer(score)});
      b.insert(b.end(), {board::Param::integer(i + 1), board::Param::integer(score)});
    }
    run(players, p);
    run("INSERT INTO submissions (seq, id, player_id, romset, status, score, frames, category, submitted) "
            "SELECT column1, column2, column1, 'r', 'verified', column3, 36000, 'arcade', 0 FROM (VALUES " +
                rows(kBatch, "iti") + ") AS v",
            q);
    // The submission's seq was set to the player's id, so column1 serves for both here.
    run("INSERT INTO best (romset, category, player_id, seq, score) SELECT 'r', 'arcade', column1, column1, "
            "column2 FROM (VALUES " + rows(kBatch, "ii") + ") AS v",
            b);
  }
  run("COMMIT");
  // The planner's statistics, as a board that grew to this size has them
  // (PostgreSQL's autovacuum gathers them within a minute of a bulk load;
  // before, it takes the tables for empty and joins by scanning).
  run("ANALYZE");
  return err;
}

// Serves the filled store from a thread of this process and reads random pages over loopback HTTP.
// Only the loop is timed, but the benchmark library may call this several times to settle the
// iteration count, and each call fills the tables again.
void boardReads(benchmark::State& state, const std::string& url) {
  const std::string dir = (fs::temp_directory_path() / ("vantor-board-bench-" + std::to_string(getpid()))).string();
  std::unique_ptr<board::Store> store;
  // The store is opened before the filling because fill creates no tables and needs them to exist.
  if (auto e = board::Store::Open(dir, url, 8, store); !e.empty()) {
    state.SkipWithError(e.c_str());
    return;
  }
  {
    std::unique_ptr<board::Db> db;
    if (url.empty()) board::OpenSqlite(dir + "/board.sqlite", db);
    else board::OpenPostgres(url, db);
    if (auto e = fill(*db); !e.empty()) {
      state.SkipWithError(("filling the tables: " + e).c_str());
      return;
    }
  }
  board::ApiConfig c;
  // Port 0 lets the system pick a free port, so Bind has to come before Port is asked for the
  // client.
  c.port = 0;
  board::Api api(*store, c);
  api.Bind();
  std::thread t([&] { api.Serve(); });
  httplib::Client cli("127.0.0.1", api.Port());
  // One connection is reused, which keeps TCP set-up out of most latencies, and no-delay stops
  // small writes from being held back.
  cli.set_keep_alive(true);
  cli.set_tcp_nodelay(true);
  std::mt19937 rng(2);
  std::vector<double> ms;
  for (auto _ : state) {
    // Offsets run from 0 to 99 900 in steps of 100, so even the last page is a full one.
    const int offset = static_cast<int>(rng() % 1000) * 100;
    const auto t0 = std::chrono::steady_clock::now();
    auto r = cli.Get("/api/v1/board?romset=r&category=arcade&limit=100&offset=" + std::to_string(offset));
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    if (!r || r->status != 200) state.SkipWithError("a board read failed");
  }
  std::sort(ms.begin(), ms.end());
  if (!ms.empty()) {
    // With 1000 reads sorted, these are the elements at index 500 and 990.
    state.counters["p50_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
  }
  state.counters["reads_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  // Stop comes before join, which waits for Serve to return; the store is released only once that
  // thread is done, and its directory goes last.
  api.Stop();
  t.join();
  store.reset();
  std::error_code ec;
  fs::remove_all(dir, ec);
}

void BM_BoardReadsSqlite(benchmark::State& state) { boardReads(state, ""); }
// Real time, because the server's work happens on other threads, which the main thread's CPU time
// leaves out.
BENCHMARK(BM_BoardReadsSqlite)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

void BM_BoardReadsPostgres(benchmark::State& state) {
  const char* url = std::getenv("VANTOR_BENCH_PG");
  if (!url) {
    state.SkipWithError("VANTOR_BENCH_PG is not set");
    return;
  }
  boardReads(state, url);
}
BENCHMARK(BM_BoardReadsPostgres)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

// One game played for ten minutes, verified as the board does.
void BM_Verification(benchmark::State& state) {
  const std::string dir = (fs::temp_directory_path() / ("vantor-verify-bench-" + std::to_string(getpid()))).string();
  fs::create_directories(dir);
  constexpr int kFrames = 36'000;
  std::string script = "200 Digit5\n204 -\n260 Digit1\n264 -\n";
  // Fire changes every four frames: 300 / 4 = 75 is odd and releases, 304 / 4 = 76 is even and
  // presses, so there is one press every eight frames.
  for (int f = 300; f < kFrames; f += 4) script += std::to_string(f) + ((f / 4) % 2 ? " -\n" : " Z\n");
  platform::WriteFileAtomic(dir + "/k.txt", script);
  headless::Options o;
  headless::ParseOptions({kSet, "--frames=" + std::to_string(kFrames), "--keys=" + dir + "/k.txt",
                          "--record=" + dir + "/r.replay"},
                         o);
  headless::Run(o);
  std::string bytes;
  platform::ReadFile(dir + "/r.replay", bytes);
  board::VerifierConfig c;
  c.headless = std::string(VANTOR_BINARY_DIR) + "/vantor-headless";
  board::RomSetPath rs;
  rs.path = kSet;
  assets::ROMs roms;
  assets::Load(kSet, roms);
  rs.id = assets::DigestHex(assets::RomSetDigest(roms), 16);
  c.romsets = {rs};
  rusage before{}, after{};
  // Counts only child processes that have ended and been waited for; the reading before the loop
  // is subtracted so that earlier children do not count.
  getrusage(RUSAGE_CHILDREN, &before);
  double played = 0;
  for (auto _ : state) {
    const board::Verdict v = board::Verify(c, rs.id, bytes);
    if (!v.verified) state.SkipWithError(("not verified: " + v.reason).c_str());
    played += kFrames / 60.0;
  }
  getrusage(RUSAGE_CHILDREN, &after);
  auto sec = [](const rusage& r) {
    return r.ru_utime.tv_sec + r.ru_stime.tv_sec + (r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
  };
  // Both sides are in seconds, so the ratio equals hours per hour: three rounds play 1800 seconds,
  // and 6 seconds of user and system time would give 300.
  state.counters["play_hours_per_core_hour"] = played / (sec(after) - sec(before));
  std::error_code ec;
  fs::remove_all(dir, ec);
}
BENCHMARK(BM_Verification)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
