#include "platform/signals.h"

#include <csignal>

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

}  // namespace vantor::platform
