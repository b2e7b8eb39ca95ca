// Fatal stops: one dated line on standard error, then exit status 1.
#pragma once

#include <ctime>
#include <string>
#include <string_view>

namespace vantor::app {

// "YYYY/MM/DD HH:MM:SS message" in local time.
std::string DatedLine(std::string_view msg, std::time_t when);

// Writes DatedLine(msg, now) and a line feed to stderr and exits with 1.
[[noreturn]] void fatal(std::string_view msg);

}  // namespace vantor::app
