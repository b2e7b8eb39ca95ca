// vantor: the game in a window.
#include <cstdio>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/cmdline.h"
#include "app/config.h"
#include "app/fatal.h"
#include "app/findrom.h"
#include "headless/paths.h"
#include "platform/sdl/host.h"
#include "platform/system.h"

namespace {

// A fatal stop of the window program: the dated line (and its advice) on
// standard error, and the same text in a message box for a user who
// started the game from a desktop entry. Exit status 1.
int stop(vantor::platform::Host& host, const std::string& msg) {
  vantor::app::PrintFatal(msg);
  std::string text = msg;
  if (const std::string_view advice = vantor::app::FatalAdvice(msg); !advice.empty()) {
    text += "\n\n";
    text += advice;
  }
  host.ShowError("Vantor", text);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  vantor::platform::ReleaseConsole();
  std::vector<std::string> args = vantor::platform::Arguments(argc, argv);
  vantor::app::CommandLine cl;
  if (auto e = vantor::app::ParseCommandLine(args, cl); !e.empty()) {
    std::fprintf(stderr, "vantor: %s\n%s", e.c_str(), vantor::app::Usage());
    return 2;
  }
  if (cl.help) {
    std::fputs(vantor::app::Usage(), stdout);
    return 0;
  }
  if (cl.version) {
    std::fputs(vantor::app::VersionLine().c_str(), stdout);
    return 0;
  }
  if (!cl.record.empty()) {
    // The recording may not replace the ROM set, a settings file or the
    // replay shown: the headless runner's check of its outputs.
    vantor::headless::RunFiles f;
    f.romset = vantor::app::findROM(cl.romset);
    f.configDir = vantor::app::defaultConfigFolder();
    if (!cl.replay.empty()) f.inputs.push_back({"--replay", cl.replay});
    f.outputs.push_back({"--record", cl.record});
    if (auto e = vantor::headless::CheckOutputs(f); !e.empty()) {
      std::fprintf(stderr, "vantor: %s\n%s", e.c_str(), vantor::app::Usage());
      return 2;
    }
  }
  vantor::platform::sdl::Host host;
  if (auto e = host.Init(); !e.empty()) return stop(host, e);
  auto a = std::make_unique<vantor::app::App>(host);
  vantor::app::StartOptions o;
  o.romset = cl.romset;
  o.classic = cl.classic;
  o.nosound = cl.nosound;
  o.backgroundWrites = true;
  o.record = cl.record;
  o.replay = cl.replay;
  if (cl.runAhead >= 0) o.runAhead = cl.runAhead;
  if (auto e = a->Start(o); !e.empty()) return stop(host, e);
  if (auto e = a->Run(); !e.empty()) return stop(host, e);
  return 0;
}
