/*
 * Builds a dated line from the message, picks an optional hint by how the message begins, and
 * sends both to standard error before the process ends with status 1.
 */
#include "app/fatal.h"

#include <cstdio>
#include <cstdlib>

#include "platform/system.h"

namespace vantor::app {

std::string DatedLine(std::string_view msg, std::time_t when) {
  const std::tm tm = platform::LocalTime(when);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y/%m/%d %H:%M:%S", &tm);
  std::string line = stamp;
  line += ' ';
  line += msg;
  return line;
}

std::string_view FatalAdvice(std::string_view msg) {
  // Matching is case-sensitive and looks only at the start, so a reworded message loses its hint.
  if (msg.starts_with("audio:")) return "start with -nosound to play without sound";
  if (msg.starts_with("unported routine ")) return "the ROM set may not be the one this program plays";
  return {};
}

void PrintFatal(std::string_view msg) {
  std::string text = DatedLine(msg, std::time(nullptr)) + "\n";
  if (const std::string_view advice = FatalAdvice(msg); !advice.empty()) {
    text += advice;
    text += '\n';
  }
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

void fatal(std::string_view msg) {
  PrintFatal(msg);
  std::exit(1);
}

}  // namespace vantor::app
