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

// The broken-down local time of when.
std::tm LocalTime(std::time_t when);

}  // namespace vantor::platform
