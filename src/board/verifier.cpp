/*
 * Plays submitted replays in a separate runner process and turns each result into a Verdict.
 * VerifyLoop claims a job from the Store, gives its bytes to Verify and returns the verdict
 * through Finish. Verify writes the replay to a temporary folder, forks, sets the limits in the
 * child, polls until it exits or the deadline passes, and then reads the report left in that
 * folder. A failure along the way becomes an unverified verdict that carries the reason.
 */
#include "board/verifier.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/prctl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

#include <nlohmann/json.hpp>

#include "board/categories.h"
#include "headless/report.h"
#include "platform/files.h"
#include "version.h"

namespace vantor::board {

namespace fs = std::filesystem;

namespace {

// A private folder under the system's temporary folder, removed with it.
struct TempDir {
  std::string path;
  TempDir() {
    // mkdtemp fills in the X's within t itself. On failure path stays empty, which Verify tests
    // before going on.
    std::string t = (fs::temp_directory_path() / "vantor-verify-XXXXXX").string();
    if (mkdtemp(t.data())) path = t;
  }
  ~TempDir() {
    // The error_code form keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    if (!path.empty()) fs::remove_all(path, ec);
  }
};

bool writeFile(const std::string& path, const std::string& bytes) {
  // O_EXCL makes the call fail if the name already exists, even as a symbolic link.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  std::size_t done = 0;
  while (done < bytes.size()) {
    // write may accept only part of the data, so the loop goes on from the first byte not yet
    // written.
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) {
      ::close(fd);
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return ::close(fd) == 0;
}

// Network namespace: alone as root, or inside a user namespace of our own.
bool isolateNetwork() {
  if (unshare(CLONE_NEWNET) == 0) return true;
  // Creating a user namespace needs a single-threaded process. Both callers run this in a freshly
  // forked child, which has one thread even when the server has many.
  return unshare(CLONE_NEWUSER | CLONE_NEWNET) == 0;
}

std::string lastLine(const std::string& path) {
  std::string text;
  if (!platform::ReadRegularFile(path, 1u << 16, text).ok()) return {};
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  const std::size_t nl = text.rfind('\n');
  std::string line = nl == std::string::npos ? text : text.substr(nl + 1);
  // The fatal line begins with a date and the program's name.
  if (const std::size_t p = line.find("vantor-headless: "); p != std::string::npos) line = line.substr(p + 17);
  if (line.size() > 200) line.resize(200);
  return line;
}

}  // namespace

bool NetworkIsolated() {
  const pid_t pid = fork();
  // unshare changes the process that calls it, so the trial runs in a throwaway child and the
  // answer comes back as its exit status. _exit skips the exit handlers inherited from the parent.
  if (pid == 0) _exit(isolateNetwork() ? 0 : 1);
  int st = 0;
  // A failed fork gives -1 and stops at the first test, so it reads as not isolated.
  return pid > 0 && waitpid(pid, &st, 0) == pid && WIFEXITED(st) && WEXITSTATUS(st) == 0;
}

Verdict Verify(const VerifierConfig& c, const std::string& romset, const std::string& bytes) {
  const auto t0 = std::chrono::steady_clock::now();
  Verdict v;
  auto reject = [&](std::string why) {
    v.verified = false;
    v.reason = std::move(why);
    v.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    return v;
  };
  const RomSetPath* rs = nullptr;
  for (const RomSetPath& r : c.romsets)
    if (r.id == romset) rs = &r;
  if (!rs) return reject("recorded with a ROM set this board does not play");

  TempDir tmp;
  if (tmp.path.empty()) return reject("no temporary folder for the run");
  const std::string replay = tmp.path + "/run.replay", report = tmp.path + "/report.json",
                    out = tmp.path + "/out.txt";
  if (!writeFile(replay, bytes)) return reject("cannot write the temporary replay");

  // Everything the child needs is made before fork: after it only system
  // calls run until exec.
  std::vector<std::string> args = {c.headless, rs->path, "--replay=" + replay, "--report=" + report};
  // The runner gets this list instead of the server's environment, and its home, configuration and
  // data paths all lead into the temporary folder.
  std::vector<std::string> env = {"PATH=/usr/bin:/bin", "HOME=" + tmp.path, "XDG_CONFIG_HOME=" + tmp.path,
                                  "XDG_DATA_HOME=" + tmp.path, "TMPDIR=" + tmp.path, "LC_ALL=C"};
  // These arrays point into the strings of args and env, so neither vector may change before
  // execve.
  std::vector<char*> argv, envp;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  // At the soft limit the kernel sends SIGXCPU, and at the hard limit, one second later, SIGKILL:
  // with 300 these come at 300 and 301 seconds of CPU time.
  const rlimit cpu{static_cast<rlim_t>(c.cpuSeconds), static_cast<rlim_t>(c.cpuSeconds) + 1};
  const rlimit mem{c.memoryBytes, c.memoryBytes};
  const rlimit fsize{16u << 20, 16u << 20};
  const rlimit core{0, 0};
  const rlimit files{64, 64};

  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid < 0) return reject("cannot start the runner");
  if (pid == 0) {
    // A process group of its own lets the parent kill the runner together with whatever it starts.
    setpgid(0, 0);
    isolateNetwork();  // where the system refuses, the runner still opens no socket
    // A verifier killed mid-job takes its runner with it (set after the
    // namespaces, whose new credentials would clear it): the job goes back
    // to the queue, and nothing keeps playing it into a folder no one owns.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The parent may have died before prctl took effect, in which case no signal would come; a
    // changed parent id reveals that.
    if (getppid() != parent) _exit(126);
    setrlimit(RLIMIT_CPU, &cpu);
    if (c.memoryBytes) setrlimit(RLIMIT_AS, &mem);
    setrlimit(RLIMIT_FSIZE, &fsize);
    setrlimit(RLIMIT_CORE, &core);
    const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int in = ::open("/dev/null", O_RDONLY);
    if (o < 0 || in < 0 || chdir(tmp.path.c_str()) != 0) _exit(126);
    // The copies made by dup2 stay open across execve, while the originals are closed with
    // everything else from 3 upwards.
    dup2(in, 0);
    dup2(o, 1);
    dup2(o, 2);
    // No descriptor of the server (database, sockets) reaches the runner.
    syscall(SYS_close_range, 3u, ~0u, 0u);
    setrlimit(RLIMIT_NOFILE, &files);
    execve(argv[0], argv.data(), envp.data());
    // Reached only when execve fails; the parent reads 127 as "cannot run".
    _exit(127);
  }

  int status = 0;
  rusage ru{};
  bool timedOut = false;
  // Counted from the start of Verify, so writing the replay uses up part of the allowance too.
  const auto deadline = t0 + std::chrono::seconds(c.wallSeconds);
  for (;;) {
    const pid_t w = wait4(pid, &status, WNOHANG, &ru);
    if (w == pid) break;
    if (w < 0 && errno != EINTR) return reject("lost the runner");
    if (std::chrono::steady_clock::now() >= deadline) {
      timedOut = true;
      // The group kill reaches the runner's own children. The second kill covers a child that has
      // not yet called setpgid and so has no group under its pid.
      kill(-pid, SIGKILL);
      kill(pid, SIGKILL);
      // Waiting without WNOHANG reaps the killed child, so no zombie stays behind.
      wait4(pid, &status, 0, &ru);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  const double cpuUsed = ru.ru_utime.tv_sec + ru.ru_stime.tv_sec + (ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
  if (timedOut) return reject("ran past the time limit of " + std::to_string(c.wallSeconds) + " s");
  if (WIFSIGNALED(status)) {
    const int sig = WTERMSIG(status);
    // SIGKILL alone does not tell the cause, so the CPU time used decides: with a limit of 300, a
    // kill after 301 s counts as the CPU limit, one after 12 s as a crash.
    if (sig == SIGXCPU || (sig == SIGKILL && cpuUsed >= c.cpuSeconds))
      return reject("ran past the CPU time limit of " + std::to_string(c.cpuSeconds) + " s");
    return reject("the runner crashed (signal " + std::to_string(sig) + ")");
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    const std::string why = lastLine(out);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 127) return reject("cannot run " + c.headless);
    return reject(why.empty() ? "the runner failed (exit status " + std::to_string(WEXITSTATUS(status)) + ")"
                              : "it does not play: " + why);
  }
  std::string text;
  if (!platform::ReadRegularFile(report, 1u << 20, text).ok()) return reject("the runner wrote no report");
  headless::RunReport rep;
  if (auto e = headless::ParseReport(text, rep); !e.empty()) return reject(e);
  if (rep.romset != romset) return reject("the run played another ROM set");

  nlohmann::json games = nlohmann::json::array();
  for (const headless::GameScore& g : rep.games) games.push_back({{"scores", g.scores}, {"finished", g.finished}});
  v.games = games.dump();
  v.frames = static_cast<std::int64_t>(rep.frames);
  const Ranking k = Rank(rep);
  // A run that ends normally can still be unverified: Rank decides, and its reason is passed on.
  v.verified = k.ranked;
  v.category = k.category;
  v.reason = k.reason;
  v.score = k.score;
  v.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  return v;
}

void VerifyLoop(Store& s, const VerifierConfig& c, const std::atomic<bool>& stop, int pollMs) {
  while (!stop.load()) {
    std::string err;
    const std::optional<Job> job = s.Claim(c.leaseMs, err);
    if (!job) {
      // Sleeping in steps of 10 ms lets a stop request end the idle wait early; 200 ms makes at
      // most 20 steps.
      for (int t = 0; t < pollMs && !stop.load(); t += 10) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      continue;
    }
    Verdict v;
    // With a limit of 3, a job whose count is 3 is still played and one with 4 is given up, so a
    // replay that keeps bringing the verifier down cannot circulate forever.
    if (job->attempts > c.attempts) {
      v.reason = "its verification was cut off " + std::to_string(c.attempts) + " times";
    } else {
      const std::optional<std::string> bytes = s.File(job->id, err);
      if (bytes) {
        v = Verify(c, job->romset, *bytes);
      } else {
        v.reason = "its file is missing: " + err;
      }
    }
    // Each claimed job ends here, whether it was played, given up or had no file.
    s.Finish(*job, v, err);
  }
}

}  // namespace vantor::board
