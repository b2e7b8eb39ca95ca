// vantor-headless: the game without a window, for tests and recordings.
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "app/fatal.h"
#include "headless/options.h"
#include "headless/runner.h"
#include "platform/system.h"
#include "platform/signals.h"

int main(int argc, char** argv) {
  std::vector<std::string> args = vantor::platform::Arguments(argc, argv);
  for (const std::string& a : args) {
    if (a == "--help" || a == "-h") {
      std::fputs(vantor::headless::Usage(), stdout);
      return 0;
    }
    if (a == "--version") {
      std::fputs(vantor::headless::VersionLine().c_str(), stdout);
      return 0;
    }
  }
  vantor::headless::Options o;
  std::string e = vantor::headless::ParseOptions(args, o);
  if (e.empty()) e = vantor::headless::CheckOutputPaths(o);
  if (!e.empty()) {
    std::fprintf(stderr, "vantor-headless: %s\n%s", e.c_str(), vantor::headless::Usage());
    return 2;
  }
  // Interrupted or terminated: the run ends as Escape ends it, with the
  // records of the completed frames written and the files in place.
  vantor::platform::CatchQuitSignals({SIGINT, SIGTERM
#if defined(SIGHUP)
                                      , SIGHUP
#endif
  });
  if (auto e = vantor::headless::Run(o); !e.empty()) vantor::app::fatal(e);
  return 0;
}
