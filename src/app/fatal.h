// Fatal stops: one dated line on standard error, then exit status 1. Some
// messages are followed by one more line telling the user what to try.
#pragma once

#include <ctime>
#include <string>
#include <string_view>

namespace vantor::app {

// "YYYY/MM/DD HH:MM:SS message" in local time.
std::string DatedLine(std::string_view msg, std::time_t when);

// The line that follows msg on standard error, or empty: a failing audio
// device suggests -nosound, a stop on an unported routine suggests a ROM
// set other than the one the program plays.
std::string_view FatalAdvice(std::string_view msg);

// Writes DatedLine(msg, now), a line feed, and FatalAdvice(msg) on a line
// of its own when there is one, to stderr.
void PrintFatal(std::string_view msg);

// PrintFatal(msg), then exit with 1.
[[noreturn]] void fatal(std::string_view msg);

}  // namespace vantor::app
