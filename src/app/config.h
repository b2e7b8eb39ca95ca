// The per-user configuration folder and the files in it.
#pragma once

#include <string>

namespace vantor::app {

// The user's configuration directory, computed from the environment:
// Linux and other Unix: XDG_CONFIG_HOME when set, non-empty and absolute,
// else $HOME/.config; macOS: $HOME/Library/Application Support; Windows:
// %AppData%. Empty when it cannot be determined.
std::string userConfigDir();

// The program's folder in it ("<dir>/vantor"), or empty.
std::string defaultConfigFolder();

// Joins two path parts with one '/'.
std::string joinPath(const std::string& a, const std::string& b);

}  // namespace vantor::app
