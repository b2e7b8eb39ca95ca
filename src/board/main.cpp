// vantor-board: the score board server, and its submit command.
#include <pthread.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/fatal.h"
#include "app/findrom.h"
#include "assets/roms.h"
#include "board/api.h"
#include "board/options.h"
#include "board/store.h"
#include "board/submit.h"
#include "board/verifier.h"
#include "version.h"

namespace {

using namespace vantor;

// Holds the address of the Api in main's own scope, set once Bind has succeeded and cleared before
// that object is destroyed. Null tells the signal thread that there is no listener to stop.
std::atomic<board::Api*> gApi{nullptr};
std::atomic<bool> gStop{false};

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  // These two are looked for across the whole command line before parsing, so they answer even
  // beside a malformed option or a submit.
  for (const std::string& a : args) {
    if (a == "--help" || a == "-h") {
      std::fputs(board::BoardUsage(), stdout);
      return 0;
    }
    if (a == "--version") {
      std::printf("vantor-board %s\n", std::string(kVersion).c_str());
      return 0;
    }
  }
  board::BoardOptions o;
  if (auto e = board::ParseBoardOptions(args, o); !e.empty()) {
    std::fprintf(stderr, "vantor-board: %s\n%s", e.c_str(), board::BoardUsage());
    return 2;
  }
  if (o.submit) {
    std::string out;
    if (auto e = board::Submit({o.url, o.file, o.name, o.key, {}}, out); !e.empty()) {
      std::fprintf(stderr, "vantor-board: %s\n", e.c_str());
      return 1;
    }
    std::fputs(out.c_str(), stdout);
    return 0;
  }

  // The ROM sets: as given, else the one the game would find.
  const std::string exeDir = app::executableDir();
  if (o.romsets.empty()) {
    const std::string found = app::findROM({});
    if (!found.empty()) o.romsets.push_back(found);
    else if (!exeDir.empty() && std::filesystem::exists(exeDir + "/romset/ravlin.zip"))
      o.romsets.push_back(exeDir + "/romset/ravlin.zip");
  }
  board::VerifierConfig vc;
  board::ApiConfig ac;
  // A ROM set is loaded here just to compute its digest; the ROMs are dropped at the end of the
  // pass. The verifiers get id, digest and absolute path, the API the digest alone. One set that
  // does not load ends the start.
  for (const std::string& p : o.romsets) {
    assets::ROMs roms;
    if (auto e = assets::Load(p, roms); !e.empty()) app::fatal("ROM set " + p + ": " + e);
    board::RomSetPath r;
    r.digest = assets::RomSetDigest(roms);
    r.id = assets::DigestHex(r.digest, 16);
    r.path = std::filesystem::absolute(p).string();
    vc.romsets.push_back(r);
    ac.romsets.push_back(r.digest);
  }
  if (vc.romsets.empty()) app::fatal("no ROM set found: give one with --romset=PATH");
  vc.headless = !o.headless.empty() ? o.headless : exeDir + "/vantor-headless";
  vc.cpuSeconds = vc.wallSeconds = o.verifyTime;
  vc.leaseMs = static_cast<std::int64_t>(o.lease) * 1000;
  const bool api = o.role != "verify", verify = o.role != "api";
  if (verify && access(vc.headless.c_str(), X_OK) != 0) app::fatal("no runner at " + vc.headless + ": give --headless=PATH");

  if (o.database.empty() && o.data.empty()) app::fatal("no data folder: give --data=DIR");
  std::unique_ptr<board::Store> store;
  // This first open runs the migrations, before any worker opens a store of its own.
  if (auto e = board::Store::Open(o.data, o.database, api ? 8 : 1, store); !e.empty()) app::fatal(e);
  if (verify && !board::NetworkIsolated())
    std::fprintf(stderr, "vantor-board: no network namespace here: the runner shares the network (it opens no socket)\n");

  // SIGINT and SIGTERM end the server: one thread waits for them (every
  // other thread has them blocked), stops the listener and the verifiers.
  std::signal(SIGPIPE, SIG_IGN);
  sigset_t quit;
  sigemptyset(&quit);
  sigaddset(&quit, SIGINT);
  sigaddset(&quit, SIGTERM);
  // New threads inherit the signal mask, so this has to come before the first one is started. A
  // thread with SIGINT unblocked could take the signal and end the process without the orderly
  // stop.
  pthread_sigmask(SIG_BLOCK, &quit, nullptr);
  std::thread([quit] {
    int sig = 0;
    sigwait(&quit, &sig);
    // The flag is set before gApi is read, while main stores gApi before it reads the flag.
    // Whichever side comes second sees the other, so a signal during start-up either finds the Api
    // or keeps Serve from being called.
    gStop.store(true);
    if (board::Api* a = gApi.load()) a->Stop();
  }).detach();

  std::vector<std::thread> workers;
  std::vector<std::unique_ptr<board::Store>> workerStores;
  if (verify) {
    // A count of 0 still starts one verifier; --role=api is what runs none.
    for (int i = 0; i < std::max(1, o.verifiers); ++i) {
      std::unique_ptr<board::Store> s;
      if (auto e = board::Store::Open(o.data, o.database, 1, s); !e.empty()) app::fatal(e);
      workerStores.push_back(std::move(s));
      // The thread keeps a plain pointer to its Store. It stays valid when workerStores grows,
      // since that moves the unique_ptr and not the Store.
      workers.emplace_back([&, s = workerStores.back().get()] { board::VerifyLoop(*s, vc, gStop); });
    }
  }
  if (api) {
    ac.host = o.host;
    ac.port = o.port;
    ac.submitRate = o.submitRate;
    ac.site = o.site;
    board::Api server(*store, ac);
    if (auto e = server.Bind(); !e.empty()) app::fatal(e);
    gApi.store(&server);
    std::printf("vantor-board %s: listening on http://%s:%d/\n", std::string(kVersion).c_str(), o.host.c_str(), server.Port());
    std::fflush(stdout);
    if (!gStop.load()) server.Serve();
    gApi.store(nullptr);
    // Serve can also return without a signal; the workers need the flag then too, or the joins
    // below would not end.
    gStop.store(true);
  } else {
    std::printf("vantor-board %s: verifying\n", std::string(kVersion).c_str());
    std::fflush(stdout);
    while (!gStop.load()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  // workerStores is declared after workers and so destroyed first: the threads must have ended
  // before main returns.
  for (std::thread& t : workers) t.join();
  return 0;
}
