#include "app/cmdline.h"

#include "version.h"

namespace vantor::app {

const char* Usage() {
  return "usage: vantor [ROMSET] [-classic] [-nosound]\n"
         "       vantor --help | --version\n"
         "\n"
         "ROMSET is the ravlin.zip archive or a folder with its eleven files. Without it\n"
         "the game looks for ravlin.zip in the working folder, next to the program and in\n"
         "the home folder.\n"
         "  -classic   (or --classic) the upright arcade screen alone, statistics panels off\n"
         "  -nosound   (or --nosound) play without sound, without opening an audio device\n"
         "  --version  print the program's name and version\n"
         "  --help     print this text\n"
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
}

std::string VersionLine() { return "vantor " + std::string(kVersion) + "\n"; }

std::string ParseCommandLine(const std::vector<std::string>& args, CommandLine& out) {
  CommandLine c;
  bool havePath = false;
  for (const std::string& a : args) {
    if (a == "--help" || a == "-help" || a == "-h") {
      c.help = true;
    } else if (a == "--version") {
      c.version = true;
    } else if (a == "-classic" || a == "--classic") {
      c.classic = true;
    } else if (a == "-nosound" || a == "--nosound") {
      c.nosound = true;
    } else if (a.starts_with("-")) {
      return "unknown option \"" + a + "\"";
    } else if (havePath) {
      return "unexpected argument \"" + a + "\" (one ROM set only)";
    } else {
      c.romset = a;
      havePath = true;
    }
  }
  out = std::move(c);
  return {};
}

}  // namespace vantor::app
