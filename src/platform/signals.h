// Signals that ask the program to end (SIGINT, SIGTERM, SIGHUP) turned
// into a request the loop polls, so that the program ends as if the user
// had quit: statistics saved, output files put in place, nothing left
// half-written.
#pragma once

#include <csignal>
#include <initializer_list>

namespace vantor::platform {

// Catches these signals from now on: each sets the request instead of
// ending the process. Does nothing where there are no such signals.
void CatchQuitSignals(std::initializer_list<int> signals);

// True once a caught signal arrived.
bool QuitRequested();

// While one lives, SIGINT, SIGTERM and SIGHUP end the process at once with
// exit status 1, for a program that waits in a loop which reads no quit
// request (a fatal message box). The handlers before it come back when it
// goes. Does nothing where there are no such signals.
class FatalSignals {
 public:
  FatalSignals();
  ~FatalSignals();
  FatalSignals(const FatalSignals&) = delete;
  FatalSignals& operator=(const FatalSignals&) = delete;

 private:
#if !defined(_WIN32)
  struct sigaction saved_[3];  // SIGINT, SIGTERM, SIGHUP as they were
#endif
};

}  // namespace vantor::platform
