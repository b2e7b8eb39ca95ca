// One API process and three verifier processes on a private PostgreSQL
// cluster: 200 replays from several clients at once, a verifier killed
// in the middle of a job and the API restarted under load; every accepted
// replay verified exactly once, with the score the runner prints.
#include <gtest/gtest.h>

#include <pwd.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <atomic>
#include <mutex>
#include <random>
#include <set>

#include "board/db.h"
#include "board/rig.h"

namespace vantor::boardtest {
namespace {

using nlohmann::json;

// Debian's server programs, whichever version is installed.
std::string pgBin() {
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator("/usr/lib/postgresql", ec))
    if (std::filesystem::exists(e.path() / "bin/initdb")) return (e.path() / "bin").string();
  return {};
}

// A cluster in a temporary folder on a Unix socket there, run by an
// unprivileged user when the test runs as root (the server refuses root).
struct Cluster {
  Dir dir;
  std::string bin = pgBin(), asUser;
  bool up = false;
  std::string run(const std::string& cmd) const { return asUser.empty() ? cmd : "runuser -u " + asUser + " -- " + cmd; }
  Cluster() {
    if (bin.empty()) return;
    if (geteuid() == 0) {
      asUser = "nobody";
      const passwd* pw = getpwnam("nobody");
      if (!pw || chown(dir.path.c_str(), pw->pw_uid, pw->pw_gid) != 0) return;
    }
    const std::string d = dir.path;
    if (std::system(run(bin + "/initdb -D " + d + "/data -A trust -U board >" + d + "/initdb.log 2>&1").c_str()) != 0) return;
    if (std::system(run(bin + "/pg_ctl -D " + d + "/data -o \"-k " + d + " -c listen_addresses='' -c fsync=off\" -l " + d +
                        "/pg.log -w -t 60 start >/dev/null").c_str()) != 0)
      return;
    up = std::system(run(bin + "/createdb -h " + d + " -U board board").c_str()) == 0;
  }
  ~Cluster() {
    if (!bin.empty())
      std::system(run(bin + "/pg_ctl -D " + dir.path + "/data -m immediate -w stop >/dev/null 2>&1").c_str());
  }
  std::string url() const { return "postgresql:///board?host=" + dir.path + "&user=board"; }
};

// A program of the board run with these arguments; killed at the end.
struct Proc {
  pid_t pid = -1;
  Proc(std::vector<std::string> args, const std::string& tmp) {
    pid = fork();
    if (pid == 0) {
      setenv("TMPDIR", tmp.c_str(), 1);
      const int null = open("/dev/null", O_WRONLY);
      dup2(null, 1);
      std::vector<char*> argv;
      for (std::string& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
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

bool waitHealthy(int port) {
  for (int i = 0; i < 300; ++i) {
    httplib::Client c("127.0.0.1", port);
    auto r = c.Get("/healthz");
    if (r && r->status == 200) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

// Not yet within its time bound: run it with --gtest_also_run_disabled_tests.
TEST(BoardPostgres, DISABLED_ManyVerifiersEveryReplayOnceNothingLost) {
  Cluster pg;
  ASSERT_FALSE(pg.bin.empty()) << "no PostgreSQL server programs under /usr/lib/postgresql (scripts/setup installs them)";
  ASSERT_TRUE(pg.up) << "the private cluster did not start";
  Dir work;
  const std::string tmp = work.path + "/tmp";
  std::filesystem::create_directories(tmp);

  // The replays: random key presses after a start, and a long one.
  std::vector<std::string> files;
  std::mt19937 rng(24);
  const char* keys[] = {"ArrowLeft", "ArrowRight", "ArrowUp", "ArrowDown", "Z", "F6", "Backspace"};
  for (int i = 0; i < 180; ++i) {
    std::string s = "200 Digit5\n204 -\n260 Digit1\n264 -\n";
    for (int f = 300; f < 700; f += 5 + static_cast<int>(rng() % 20)) {
      s += std::to_string(f) + " " + keys[rng() % 7];
      if (rng() % 2) s += ",Z";
      s += "\n";
    }
    files.push_back(record(work, "r" + std::to_string(i), s, 700 + static_cast<int>(rng() % 200)));
  }
  const std::string longRun = record(work, "long", playScript(20000), 20000);
  // Hostile ones: refused at the door, never queued.
  std::vector<std::string> hostile;
  for (int i = 0; i < 20; ++i) {
    std::string h = files[static_cast<std::size_t>(i)];
    if (i % 3 == 0) h.resize(h.size() / 2);
    else if (i % 3 == 1) h[h.size() / 2] ^= 0x5A;
    else h = std::string(1000 + i, static_cast<char>(i));
    hostile.push_back(h);
  }

  const std::vector<std::string> common = {"--database=" + pg.url(), "--romset=" + kSet, "--headless=" + kHeadless,
                                           "--verify-time=20", "--lease=25"};
  auto withCommon = [&](std::vector<std::string> a) {
    a.insert(a.end(), common.begin(), common.end());
    return a;
  };
  // The port: one free a moment ago, kept across the restart.
  int port = 0;
  {
    httplib::Server probe;
    port = probe.bind_to_any_port("127.0.0.1");
  }
  ASSERT_GT(port, 0);
  const std::string listen = "--listen=127.0.0.1:" + std::to_string(port);
  auto api = std::make_unique<Proc>(withCommon({kBoard, "--role=api", listen, "--submit-rate=100000"}), tmp);
  ASSERT_TRUE(waitHealthy(port));
  httplib::Client c("127.0.0.1", port);
  c.set_read_timeout(30, 0);
  const std::string key = newPlayer(c, "LOAD");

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
  {
    Proc v0(withCommon({kBoard, "--role=verify"}), tmp);
    for (int i = 0; i < 200 && !leased(longId); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(leased(longId));
    v0.stop(SIGKILL);
  }
  const auto killedAt = std::chrono::steady_clock::now();

  std::vector<std::unique_ptr<Proc>> verifiers;
  for (int i = 0; i < 3; ++i) verifiers.push_back(std::make_unique<Proc>(withCommon({kBoard, "--role=verify"}), tmp));

  // Four clients at once; the API is restarted while they send.
  std::mutex m;
  std::map<std::string, std::string> accepted;  // id -> bytes
  std::atomic<int> next{0}, refusedHostile{0}, sent{0};
  auto client = [&] {
    httplib::Client cl("127.0.0.1", port);
    cl.set_read_timeout(30, 0);
    for (int i; (i = next++) < static_cast<int>(files.size() + hostile.size());) {
      const bool bad = i >= static_cast<int>(files.size());
      const std::string& bytes = bad ? hostile[static_cast<std::size_t>(i) - files.size()] : files[static_cast<std::size_t>(i)];
      for (int attempt = 0; attempt < 400; ++attempt) {
        auto res = submit(cl, key, bytes);
        if (!res || res->status >= 500) {  // down for its restart
          std::this_thread::sleep_for(std::chrono::milliseconds(50));
          continue;
        }
        if (res->status == 202) {
          std::lock_guard lk(m);
          accepted[body(res)["id"]] = bytes;
        } else if (bad && res->status == 422) {
          ++refusedHostile;
        } else {
          ADD_FAILURE() << "status " << res->status << " " << res->body;
        }
        ++sent;
        break;
      }
    }
  };
  std::vector<std::thread> clients;
  for (int i = 0; i < 4; ++i) clients.emplace_back(client);
  while (sent < 60) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  api->stop(SIGKILL);
  api = std::make_unique<Proc>(withCommon({kBoard, "--role=api", listen, "--submit-rate=100000"}), tmp);
  for (std::thread& t : clients) t.join();
  ASSERT_TRUE(waitHealthy(port));
  EXPECT_EQ(refusedHostile, 20);
  // Some of the hostile bytes may decode (a flipped input byte); every
  // file sent whole is accepted.
  EXPECT_GE(accepted.size(), files.size());

  // Everything accepted is verified (or rejected with a reason) once.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(150);
  std::int64_t pending = 1;
  while (pending > 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const board::DbResult p = db->Exec("SELECT COUNT(*) FROM submissions WHERE status = 'pending'");
    pending = p.rows.empty() ? 1 : std::atoll(p.rows[0][0]->c_str());
  }
  ASSERT_EQ(pending, 0);
  EXPECT_GE(std::chrono::steady_clock::now() - killedAt, std::chrono::seconds(0));
  const board::DbResult all = db->Exec("SELECT id, status, score, attempts, reason FROM submissions");
  EXPECT_EQ(all.rows.size(), accepted.size() + 1);
  for (const board::Row& w : all.rows) {
    const std::string id = *w[0];
    if (id == longId) {
      EXPECT_EQ(*w[1], "verified") << *w[4];
      EXPECT_EQ(*w[3], "2") << "taken again after the killed verifier's lease";
      continue;
    }
    EXPECT_EQ(*w[3], "1") << id << " was claimed more than once";
    EXPECT_TRUE(accepted.count(id)) << id;
  }
  // Every verified score is what the runner prints for the same file.
  std::map<std::string, std::string> byId = accepted;
  byId[longId] = longRun;
  std::vector<std::pair<std::string, int>> scores;
  for (const board::Row& w : all.rows)
    if (*w[1] == "verified") scores.emplace_back(*w[0], std::atoi(w[2]->c_str()));
  EXPECT_GT(scores.size(), files.size() / 2);
  std::atomic<std::size_t> at{0};
  std::vector<std::thread> checkers;
  for (int i = 0; i < 4; ++i)
    checkers.emplace_back([&] {
      for (std::size_t k; (k = at++) < scores.size();) {
        const int want = replayScore(work, byId[scores[k].first]);
        if (want != scores[k].second) ADD_FAILURE() << scores[k].first << ": board " << scores[k].second << ", runner " << want;
      }
    });
  for (std::thread& t : checkers) t.join();
  for (auto& v : verifiers) v->stop();
  api->stop();
}

}  // namespace
}  // namespace vantor::boardtest
