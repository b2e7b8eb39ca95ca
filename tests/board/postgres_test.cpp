// One API process and three verifier processes on a private PostgreSQL
// cluster: 200 replays from several clients at once, a verifier killed
// in the middle of a job and the API restarted under load; every accepted
// replay verified exactly once, with the score the runner prints.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <sys/stat.h>

#include <atomic>
#include <mutex>
#include <random>
#include <set>

#include "board/db.h"
#include "board/keys.h"
#include "board/store.h"
#include "board/rig.h"
#include "romset/openset.h"

extern char** environ;

namespace vantor::boardtest {
namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

// Debian's server programs, whichever version is installed, else PATH.
std::string pgBin() {
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator("/usr/lib/postgresql", ec))
    if (std::filesystem::exists(e.path() / "bin/initdb")) return (e.path() / "bin").string();
  if (std::system("command -v initdb >/dev/null 2>&1 && command -v pg_ctl >/dev/null 2>&1") == 0) return "PATH";
  return {};
}

// A cluster in a temporary folder on a Unix socket there, run by an
// unprivileged user when the test runs as root (the server refuses root).
// Stopped, and its folder removed, however the test ends.
struct Cluster {
  Dir dir;
  std::string bin = pgBin(), asUser;
  bool up = false;
  std::string tool(const std::string& name) const {
    const std::string p = bin == "PATH" ? name : bin + "/" + name;
    return asUser.empty() ? p : "runuser -u " + asUser + " -- " + p;
  }
  Cluster() {
    if (bin.empty()) return;
    if (geteuid() == 0) {
      asUser = "nobody";
      const passwd* pw = getpwnam("nobody");
      if (!pw || chown(dir.path.c_str(), pw->pw_uid, pw->pw_gid) != 0) return;
    }
    const std::string d = dir.path;
    if (std::system((tool("initdb") + " -D " + d + "/data -A trust -U board >" + d + "/initdb.log 2>&1").c_str()) != 0)
      return;
    if (std::system((tool("pg_ctl") + " -D " + d + "/data -o \"-k " + d +
                     " -c listen_addresses='' -c fsync=off -c max_connections=60\" -l " + d + "/pg.log -w -t 60 start >/dev/null")
                        .c_str()) != 0)
      return;
    up = std::system((tool("createdb") + " -h " + d + " -U board board").c_str()) == 0;
  }
  ~Cluster() {
    if (!bin.empty())
      std::system((tool("pg_ctl") + " -D " + dir.path + "/data -m immediate -w stop >/dev/null 2>&1").c_str());
  }
  std::string url() const { return "postgresql:///board?host=" + dir.path + "&user=board"; }
};

// A program of the board run with these arguments, killed at the end.
// Everything the child needs is made before fork (the test has threads
// running): after it only dup2 and execve. The first line the program
// prints is kept (the API's "listening on" line).
struct Proc {
  pid_t pid = -1;
  std::string firstLine;
  Proc(std::vector<std::string> args, const std::string& tmp) {
    std::vector<std::string> env = {"TMPDIR=" + tmp};
    for (char** e = environ; *e; ++e)
      if (std::strncmp(*e, "TMPDIR=", 7) != 0) env.emplace_back(*e);
    std::vector<char*> argv, envp;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return;
    pid = fork();
    if (pid == 0) {
      dup2(fds[1], 1);
      execve(argv[0], argv.data(), envp.data());
      _exit(127);
    }
    close(fds[1]);
    // The first line, within a minute.
    const auto until = Clock::now() + std::chrono::seconds(60);
    char c = 0;
    while (Clock::now() < until) {
      pollfd p{fds[0], POLLIN, 0};
      if (poll(&p, 1, 100) <= 0) continue;
      if (read(fds[0], &c, 1) != 1 || c == '\n') break;
      firstLine += c;
    }
    close(fds[0]);  // the programs print nothing more
  }
  int port() const {
    const std::size_t at = firstLine.find("127.0.0.1:");
    return at == std::string::npos ? 0 : std::atoi(firstLine.c_str() + at + 10);
  }
  void stop(int sig = SIGTERM) {
    if (pid <= 0) return;
    kill(pid, sig);
    int st;
    waitpid(pid, &st, 0);
    pid = -1;
  }
  ~Proc() { stop(); }
};

// Records a game flown by the autopilot from frame 300: its choices,
// made on a machine of the test's own, become the key script.
std::string autopilotRun(const Dir& d, const std::string& name, int frames) {
  using namespace romsettest;
  auto m = std::make_unique<Machine>();
  EXPECT_EQ(m->start(), "");
  std::string s = "200 Digit5\n204 -\n260 Digit1\n264 -\n";
  while (m->frame < 300) {
    const int f = m->frame;
    const std::uint8_t in0 = (f >= 200 && f < 204) ? static_cast<std::uint8_t>(~kCoin)
                             : (f >= 260 && f < 264) ? static_cast<std::uint8_t>(~kStart1)
                                                     : 0xFF;
    m->step(in0);
  }
  std::uint8_t last = 0xFF;
  while (m->frame < frames) {
    const std::uint8_t in1 = autopilot(m->g, m->frame);
    if (in1 != last) {
      std::string keys;
      auto add = [&](std::uint8_t bit, const char* k) {
        if (!(in1 & bit)) keys += (keys.empty() ? "" : ",") + std::string(k);
      };
      add(kLeft, "ArrowLeft");
      add(kRight, "ArrowRight");
      add(kUp, "ArrowUp");
      add(kDown, "ArrowDown");
      add(kFire, "Z");
      s += std::to_string(m->frame) + " " + (keys.empty() ? "-" : keys) + "\n";
      last = in1;
    }
    if (!m->step(0xFF, in1)) break;
  }
  return record(d, name, s, frames);
}

TEST(BoardPostgres, ManyVerifiersEveryReplayOnceNothingLost) {
  const auto t0 = Clock::now();
  Cluster pg;
  ASSERT_FALSE(pg.bin.empty()) << "no PostgreSQL server programs (initdb, pg_ctl; scripts/setup installs them)";
  ASSERT_TRUE(pg.up) << "the private cluster did not start";
  Dir work;
  const std::string tmp = work.path + "/tmp";
  std::filesystem::create_directories(tmp);

  // 200 replays: random key presses after a start (a few seconds of
  // play each), games flown by the autopilot (half a minute each), a long
  // one for the verifier that is killed, and hostile bytes.
  constexpr int kRandom = 160, kAutopilot = 19, kHostile = 20;
  std::vector<std::string> files(kRandom + kAutopilot);
  {
    std::vector<std::string> scripts(kRandom);
    std::vector<int> lengths(kRandom);
    std::mt19937 rng(24);
    const char* keys[] = {"ArrowLeft", "ArrowRight", "ArrowUp", "ArrowDown", "Z", "F6", "Backspace"};
    for (int i = 0; i < kRandom; ++i) {
      std::string s = "200 Digit5\n204 -\n260 Digit1\n264 -\n";
      for (int f = 300; f < 700; f += 5 + static_cast<int>(rng() % 20)) {
        s += std::to_string(f) + " " + keys[rng() % 7];
        if (rng() % 2) s += ",Z";
        s += "\n";
      }
      scripts[static_cast<std::size_t>(i)] = s;
      lengths[static_cast<std::size_t>(i)] = 700 + static_cast<int>(rng() % 200);
    }
    std::atomic<int> at{0};
    std::vector<std::thread> makers;
    for (int t = 0; t < 2; ++t)
      makers.emplace_back([&] {
        for (int i; (i = at++) < kRandom + kAutopilot;) {
          const auto k = static_cast<std::size_t>(i);
          files[k] = i < kRandom ? record(work, "r" + std::to_string(i), scripts[k], lengths[k])
                                 : autopilotRun(work, "a" + std::to_string(i), 1800 + 60 * (i - kRandom));
        }
      });
    for (std::thread& t : makers) t.join();
  }
  for (const std::string& f : files) ASSERT_FALSE(f.empty());
  const std::string longRun = record(work, "long", playScript(12000), 12000);
  // Hostile ones, refused at the door and never queued: cut short, one
  // byte changed (it may still decode: then it is a replay like any
  // other), garbage, and larger than any replay.
  std::vector<std::string> hostile;
  for (int i = 0; i < kHostile; ++i) {
    std::string h = files[static_cast<std::size_t>(i)];
    if (i % 4 == 0) h.resize(h.size() / 2);
    else if (i % 4 == 1) h[h.size() / 2] ^= 0x5A;
    else if (i % 4 == 2) h = std::string(1000 + i, static_cast<char>(i));
    else h = std::string(300 * 1024, 'x');
    hostile.push_back(h);
  }
  const auto made = Clock::now();

  // A job that runs past its lease would be claimed twice: the wall-clock
  // limit is below the lease.
  constexpr int kLease = 15;
  const std::vector<std::string> common = {"--database=" + pg.url(), "--romset=" + kSet, "--headless=" + kHeadless,
                                           "--verify-time=12", "--lease=" + std::to_string(kLease)};
  auto withCommon = [&](std::vector<std::string> a) {
    a.insert(a.end(), common.begin(), common.end());
    return a;
  };
  auto api = std::make_unique<Proc>(withCommon({kBoard, "--role=api", "--listen=127.0.0.1:0", "--submit-rate=100000"}), tmp);
  const int port = api->port();
  ASSERT_GT(port, 0) << "the API did not start: " << api->firstLine;
  httplib::Client c("127.0.0.1", port);
  c.set_read_timeout(30, 0);
  const std::string key = newPlayer(c, "LOAD");
  ASSERT_FALSE(key.empty());

  std::unique_ptr<board::Db> db;
  ASSERT_EQ(board::OpenPostgres(pg.url(), db), "");
  auto leased = [&](const std::string& id) {
    const board::DbResult r =
        db->Exec("SELECT lease_token FROM submissions WHERE id = $1", {board::Param::text(id)});
    return !r.rows.empty() && r.rows[0][0] && !r.rows[0][0]->empty();
  };

  // One verifier takes the long job and is killed in the middle of it.
  auto r = submit(c, key, longRun);
  ASSERT_TRUE(r) << httplib::to_string(r.error());
  ASSERT_EQ(r->status, 202) << r->body;
  const std::string longId = body(r)["id"];
  std::int64_t killedAtMs = 0;
  {
    Proc v0(withCommon({kBoard, "--role=verify"}), tmp);
    for (int i = 0; i < 500 && !leased(longId); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(leased(longId));
    v0.stop(SIGKILL);
    killedAtMs = board::NowMs();
  }

  std::vector<std::unique_ptr<Proc>> verifiers;
  for (int i = 0; i < 3; ++i) verifiers.push_back(std::make_unique<Proc>(withCommon({kBoard, "--role=verify"}), tmp));

  // Four clients at once; the API is killed and started again on the
  // same port while they send. A client whose upload got no answer sends
  // it again, as any uploader would: the same file is the same entry.
  std::mutex m;
  std::map<std::string, std::string> accepted;  // id -> bytes
  std::atomic<int> next{0}, refusedHostile{0}, sent{0}, unanswered{0};
  const int total = static_cast<int>(files.size() + hostile.size());
  auto client = [&] {
    httplib::Client cl("127.0.0.1", port);
    cl.set_read_timeout(30, 0);
    cl.set_connection_timeout(5, 0);
    for (int i; (i = next++) < total;) {
      const bool bad = i >= static_cast<int>(files.size());
      const std::string& bytes = bad ? hostile[static_cast<std::size_t>(i) - files.size()] : files[static_cast<std::size_t>(i)];
      const auto giveUp = Clock::now() + std::chrono::seconds(60);
      httplib::Result res = submit(cl, key, bytes);
      while (!res && Clock::now() < giveUp) {
        ++unanswered;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        res = submit(cl, key, bytes);
      }
      if (!res) {
        ADD_FAILURE() << "replay " << i << " got no answer: " << httplib::to_string(res.error());
      } else if (res->status == 202) {
        std::lock_guard lk(m);
        accepted[body(res)["id"]] = bytes;
      } else if (bad && (res->status == 422 || res->status == 413)) {
        ++refusedHostile;
      } else {
        ADD_FAILURE() << "replay " << i << ": status " << res->status << " " << res->body;
      }
      ++sent;
    }
  };
  std::vector<std::thread> clients;
  for (int i = 0; i < 4; ++i) clients.emplace_back(client);
  while (sent < 60 && Clock::now() < made + std::chrono::seconds(60))
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  const int sentBeforeRestart = sent;
  api->stop(SIGKILL);
  api = std::make_unique<Proc>(
      withCommon({kBoard, "--role=api", "--listen=127.0.0.1:" + std::to_string(port), "--submit-rate=100000"}), tmp);
  for (std::thread& t : clients) t.join();
  ASSERT_EQ(api->port(), port) << "the API did not start again: " << api->firstLine;
  EXPECT_GE(sentBeforeRestart, 60);
  EXPECT_LT(sentBeforeRestart, total) << "the restart came after the last upload";
  // A flipped byte may still decode; every other hostile upload is refused.
  EXPECT_GE(refusedHostile, kHostile - kHostile / 4);
  // Every file sent whole is accepted, under its SHA-256.
  for (const std::string& f : files) EXPECT_TRUE(accepted.count(board::Sha256Hex(f)));

  // Everything accepted is verified (or rejected with a reason) once.
  const auto deadline = Clock::now() + std::chrono::seconds(120);
  std::int64_t pending = 1;
  while (pending > 0 && Clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const board::DbResult p = db->Exec("SELECT COUNT(*) FROM submissions WHERE status = 'pending'");
    pending = p.rows.empty() ? 1 : std::atoll(p.rows[0][0]->c_str());
  }
  ASSERT_EQ(pending, 0);
  const auto verifiedAll = Clock::now();
  const board::DbResult all = db->Exec("SELECT id, status, score, attempts, reason, verified FROM submissions");
  EXPECT_EQ(all.rows.size(), accepted.size() + 1);
  std::map<std::string, std::string> byId = accepted;
  byId[longId] = longRun;
  std::vector<std::pair<std::string, int>> scores;
  for (const board::Row& w : all.rows) {
    const std::string id = *w[0];
    EXPECT_TRUE(byId.count(id)) << id << " was never accepted";
    if (id == longId) {
      EXPECT_EQ(*w[1], "verified") << *w[4];
      EXPECT_EQ(*w[3], "2") << "taken again after the killed verifier's lease";
      EXPECT_GE(std::atoll(w[5]->c_str()), killedAtMs + kLease * 1000 - 1000) << "verified before the lease ended";
    } else {
      EXPECT_EQ(*w[3], "1") << id << " was claimed more than once";
    }
    // Random presses may reset or rewind (rejected or assisted, with the
    // reason); the autopilot's games are ranked.
    const auto f = std::find(files.begin(), files.end(), byId[id]);
    if (f != files.end() && f - files.begin() >= kRandom) {
      EXPECT_EQ(*w[1], "verified") << "autopilot game " << (f - files.begin() - kRandom) << ": " << *w[4];
    }
    if (*w[1] == "rejected") {
      EXPECT_FALSE(w[4]->empty()) << id;
    }
    if (*w[1] == "verified") scores.emplace_back(id, std::atoi(w[2]->c_str()));
  }
  // Every verified score is what the runner prints for the same file.
  EXPECT_GE(scores.size(), static_cast<std::size_t>(kAutopilot + 1 + 10));
  std::atomic<std::size_t> at{0};
  std::vector<std::thread> checkers;
  for (int i = 0; i < 2; ++i)
    checkers.emplace_back([&] {
      for (std::size_t k; (k = at++) < scores.size();) {
        const int want = replayScore(work, byId[scores[k].first]);
        if (want != scores[k].second) ADD_FAILURE() << scores[k].first << ": board " << scores[k].second << ", runner " << want;
      }
    });
  for (std::thread& t : checkers) t.join();
  // The autopilot scores: it plays (and the random ones mostly do not).
  int autopilotBest = 0;
  for (std::size_t k = kRandom; k < files.size(); ++k)
    for (const auto& [id, score] : scores)
      if (id == board::Sha256Hex(files[k])) autopilotBest = std::max(autopilotBest, score);
  EXPECT_GT(autopilotBest, 0);
  for (auto& v : verifiers) v->stop();
  api->stop();
  using S = std::chrono::duration<double>;
  std::printf("recording %.1f s, uploads and verification %.1f s, checking %.1f s; %d uploads sent again after no answer\n",
              S(made - t0).count(), S(verifiedAll - made).count(), S(Clock::now() - verifiedAll).count(),
              unanswered.load());
}

}  // namespace
}  // namespace vantor::boardtest
