/*
 * Builds the path of the program's settings folder; when the user's directory is unknown the
 * result is empty, not a relative "vantor".
 */
#include "app/config.h"

#include "platform/system.h"

namespace vantor::app {

std::string userConfigDir() { return platform::UserConfigDir(); }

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
