// vantor-headless: runs the game for a number of frames without a window,
// driven by a key script, and writes traces, events, screenshots and audio.
#pragma once

#include <string>

#include "headless/options.h"

namespace vantor::headless {

// Runs o. Empty when all frames ran, else the fatal message (the caller
// prints it dated and exits with 1). Output files hold every completed
// frame either way.
std::string Run(const Options& o);

}  // namespace vantor::headless
