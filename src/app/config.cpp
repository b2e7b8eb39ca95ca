#include "app/config.h"

#include "platform/system.h"

namespace vantor::app {

namespace {

std::string env(const char* name) { return platform::EnvVar(name); }

}  // namespace

std::string userConfigDir() {
#if defined(_WIN32)
  return env("AppData");
#elif defined(__APPLE__)
  const std::string home = env("HOME");
  return home.empty() ? std::string() : home + "/Library/Application Support";
#else
  const std::string xdg = env("XDG_CONFIG_HOME");
  if (!xdg.empty() && xdg.front() == '/') return xdg;
  const std::string home = env("HOME");
  return home.empty() ? std::string() : home + "/.config";
#endif
}

std::string defaultConfigFolder() {
  const std::string dir = userConfigDir();
  return dir.empty() ? std::string() : joinPath(dir, "vantor");
}

std::string joinPath(const std::string& a, const std::string& b) {
  if (a.empty()) return b;
  if (a.back() == '/') return a + b;
  return a + "/" + b;
}

}  // namespace vantor::app
