// vantor-headless: the game without a window, for tests and recordings.
#include <cstdio>
#include <string>
#include <vector>

#include "app/fatal.h"
#include "headless/options.h"
#include "headless/runner.h"
#include "platform/system.h"

int main(int argc, char** argv) {
  std::vector<std::string> args = vantor::platform::Arguments(argc, argv);
  for (const std::string& a : args) {
    if (a == "--help" || a == "-h") {
      std::fputs(vantor::headless::Usage(), stdout);
      return 0;
    }
  }
  vantor::headless::Options o;
  if (auto e = vantor::headless::ParseOptions(args, o); !e.empty()) {
    std::fprintf(stderr, "vantor-headless: %s\n%s", e.c_str(), vantor::headless::Usage());
    return 2;
  }
  if (auto e = vantor::headless::Run(o); !e.empty()) vantor::app::fatal(e);
  return 0;
}
