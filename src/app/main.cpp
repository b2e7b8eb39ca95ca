// vantor: the game in a window.
#include <cstdio>
#include <string>
#include <vector>

#if defined(_WIN32)
#include <windows.h>
#endif

#include "app/app.h"
#include "app/fatal.h"
#include "platform/sdl/host.h"
#include "platform/system.h"

namespace {

constexpr const char* kUsage =
    "usage: vantor [ROMSET] [-classic]\n"
    "\n"
    "ROMSET is the ravlin.zip archive or a folder with its eleven files. Without it\n"
    "the game looks for ravlin.zip in the working folder, next to the program and in\n"
    "the home folder. -classic (or --classic) shows the upright arcade screen alone\n"
    "with the statistics panels off.\n"
    "\n"
    "Keyboard:  5 coin   1 / 2 start one / two players   arrows turn   Z fire\n"
    "           Tab DIP switches   F4 machine reset   L layout   P statistics panels\n"
    "           F11 full screen   F3 debug overlay   Escape quit\n"
    "Mouse, touch: the DIP button at the bottom left of the wide layout opens the\n"
    "           DIP switches while no game is being played\n"
    "DIP screen: arrows move, Enter / Space change, click or touch an item,\n"
    "           Tab / Escape close\n"
    "Gamepad:   d-pad or left stick turn   A / B fire   Select coin (tap)\n"
    "           Start one player   X / Y two players   R1 layout   right stick press\n"
    "           statistics panels   left stick press DIP switches (d-pad moves,\n"
    "           A changes, B or left stick press closes)\n"
    "           Select + Start held one second: quit\n";

}  // namespace

int main(int argc, char** argv) {
#if defined(_WIN32)
  // Started from the desktop: the console belongs to us alone; let it go.
  DWORD procs[2];
  if (GetConsoleProcessList(procs, 2) == 1) FreeConsole();
#endif
  std::vector<std::string> args = vantor::platform::Arguments(argc, argv);
  for (const std::string& a : args) {
    if (a == "--help" || a == "-help" || a == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
  }
  vantor::platform::sdl::Host host;
  if (auto e = host.Init(); !e.empty()) vantor::app::fatal(e);
  auto a = std::make_unique<vantor::app::App>(host);
  vantor::app::StartOptions o;
  o.args = args;
  if (auto e = a->Start(o); !e.empty()) vantor::app::fatal(e);
  if (auto e = a->Run(); !e.empty()) vantor::app::fatal(e);
  return 0;
}
