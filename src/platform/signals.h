// Signals that ask the program to end (SIGINT, SIGTERM, SIGHUP) turned
// into a request the loop polls, so that the program ends as if the user
// had quit: statistics saved, output files put in place, nothing left
// half-written.
#pragma once

#include <initializer_list>

namespace vantor::platform {

// Catches these signals from now on: each sets the request instead of
// ending the process. Does nothing where there are no such signals.
void CatchQuitSignals(std::initializer_list<int> signals);

// True once a caught signal arrived.
bool QuitRequested();

}  // namespace vantor::platform
