// vantor: the game in a window.
#include <cstdio>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "app/app.h"
#include "app/cmdline.h"
#include "app/config.h"
#include "app/fatal.h"
#include "app/findrom.h"
#include "headless/paths.h"
#include "platform/console.h"
#ifdef VANTOR_HTTP
#include "platform/http/post.h"
#endif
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

// No audio device: the same stop, but the box also offers to go on as with
// -nosound. True when the user chose that; otherwise the stop's line is on
// standard error and the program is to end with status 1.
bool askPlayWithoutSound(vantor::platform::Host& host, const std::string& msg) {
  constexpr std::string_view buttons[] = {"Quit", "Play without sound"};
  const std::string text = msg + "\n\nThe game can go on without sound, as with -nosound.";
  if (host.AskError("Vantor", text, buttons) == 1) {
    const std::string line = vantor::app::DatedLine(msg + " (playing without sound)", std::time(nullptr)) + "\n";
    std::fputs(line.c_str(), stderr);
    return true;
  }
  vantor::app::PrintFatal(msg);
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  vantor::platform::UseParentConsole();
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
  bool quitWithoutSound = false;
  o.playWithoutSound = [&](const std::string& e) {
    quitWithoutSound = !askPlayWithoutSound(host, e);
    return !quitWithoutSound;
  };
  o.backgroundWrites = true;
#ifdef VANTOR_HTTP
  o.boardPost = &vantor::platform::http::Post;
#endif
  o.record = cl.record;
  o.replay = cl.replay;
  if (cl.runAhead >= 0) o.runAhead = cl.runAhead;
  if (auto e = a->Start(o); !e.empty()) return quitWithoutSound ? 1 : stop(host, e);
  if (auto e = a->Run(); !e.empty()) return stop(host, e);
  return 0;
}
