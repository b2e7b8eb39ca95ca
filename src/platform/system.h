// What the program asks of the operating system besides files: the
// environment, its own location, its arguments and the local time. Text is
// UTF-8 on every system; the Windows versions convert at the system's wide
// interface.
#pragma once

#include <ctime>
#include <string>
#include <vector>

namespace vantor::platform {

// The value of an environment variable, or empty when it is not set.
std::string EnvVar(const char* name);

// The folder holding the running executable, or empty when unknown.
std::string ExecutableDir();

// The command-line arguments after the program name. On Windows they are
// read from the wide command line, so names outside the code page survive.
std::vector<std::string> Arguments(int argc, char** argv);

// The user's configuration directory, from the environment: Linux and
// other Unix: XDG_CONFIG_HOME when set, non-empty and absolute, else
// $HOME/.config; macOS: $HOME/Library/Application Support; Windows:
// %AppData%. Empty when it cannot be determined.
std::string UserConfigDir();

// The user's home folder ($HOME; %USERPROFILE% on Windows), or empty.
std::string HomeDir();

// The program file as it is named on this system ("vantor", "vantor.exe").
const char* ProgramFile();

// The broken-down local time of when.
std::tm LocalTime(std::time_t when);

}  // namespace vantor::platform
