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

void fatal(std::string_view msg) {
  const std::string line = DatedLine(msg, std::time(nullptr)) + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
  std::exit(1);
}

}  // namespace vantor::app
