#include "platform/signals.h"

#include <csignal>
#if !defined(_WIN32)
#include <unistd.h>
#endif

namespace vantor::platform {

namespace {

// A signal handler can reach nothing but static storage: the request is
// the one flag of the process.
volatile std::sig_atomic_t quitSignal = 0;

extern "C" void onQuitSignal(int sig) { quitSignal = sig; }

}  // namespace

void CatchQuitSignals(std::initializer_list<int> signals) {
#if defined(_WIN32)
  for (int s : signals) std::signal(s, onQuitSignal);
#else
  struct sigaction sa {};
  sa.sa_handler = onQuitSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;  // reads and writes in progress go on
  for (int s : signals) sigaction(s, &sa, nullptr);
#endif
}

bool QuitRequested() { return quitSignal != 0; }

#if defined(_WIN32)
FatalSignals::FatalSignals() = default;
FatalSignals::~FatalSignals() = default;
#else
namespace {
constexpr int kFatalSignals[] = {SIGINT, SIGTERM, SIGHUP};
// _exit only: the program is inside a library's loop, and nothing but
// what is safe in a signal handler may run.
extern "C" void onFatalSignal(int) { _exit(1); }
}  // namespace

FatalSignals::FatalSignals() {
  struct sigaction sa {};
  sa.sa_handler = onFatalSignal;
  sigemptyset(&sa.sa_mask);
  for (int i = 0; i < 3; ++i) sigaction(kFatalSignals[i], &sa, &saved_[i]);
}

FatalSignals::~FatalSignals() {
  for (int i = 0; i < 3; ++i) sigaction(kFatalSignals[i], &saved_[i], nullptr);
}
#endif

}  // namespace vantor::platform
