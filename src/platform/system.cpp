/*
 * Answers from the process environment, the /proc link to the running executable and the C
 * library's clock conversion. The directory functions build on EnvVar, which turns an unset
 * variable into empty text, so unset and empty look the same to them.
 */
#include "platform/system.h"

#include <cstdlib>
#include <unistd.h>

namespace vantor::platform {

std::string EnvVar(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

std::string ExecutableDir() {
  char buf[4096];
  // readlink adds no terminator, so the string is built from the returned length.
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return {};
  std::string p(buf, static_cast<std::size_t>(n));
  const std::size_t slash = p.rfind('/');
  if (slash == std::string::npos) return {};
  // A program at "/vantor" gives "/", since an empty result would mean unknown.
  return slash == 0 ? std::string("/") : p.substr(0, slash);
}

std::vector<std::string> Arguments(int argc, char** argv) {
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

std::string UserConfigDir() {
#if defined(__APPLE__)
  const std::string home = EnvVar("HOME");
  return home.empty() ? std::string() : home + "/Library/Application Support";
#else
  const std::string xdg = EnvVar("XDG_CONFIG_HOME");
  if (!xdg.empty() && xdg.front() == '/') return xdg;
  const std::string home = EnvVar("HOME");
  return home.empty() ? std::string() : home + "/.config";
#endif
}

std::string HomeDir() { return EnvVar("HOME"); }

const char* ProgramFile() { return "vantor"; }

// A program started from a desktop here has no console of its own.
std::tm LocalTime(std::time_t when) {
  std::tm tm{};
  // Fills the caller's own struct, not the static one localtime shares.
  localtime_r(&when, &tm);
  return tm;
}

}  // namespace vantor::platform
