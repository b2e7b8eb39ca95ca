/*
 * Picks a ROM path by trying a fixed list of places in order, where the first that exists wins.
 */
#include "app/findrom.h"

#include "app/config.h"
#include "platform/files.h"
#include "platform/system.h"

namespace vantor::app {

std::vector<std::string> romCandidates(const std::string& exeDir, const std::string& home) {
  // A bare name resolves against the current directory, so a set there beats those beside the
  // executable.
  std::vector<std::string> c{"ravlin.zip"};
  if (!exeDir.empty()) {
    c.push_back(joinPath(exeDir, "ravlin.zip"));
    c.push_back(joinPath(exeDir, "../Resources/ravlin.zip"));
    c.push_back(joinPath(exeDir, "../../../ravlin.zip"));
  }
  if (!home.empty()) c.push_back(joinPath(home, "ravlin.zip"));
  // The open set an installed program carries (PREFIX/share/vantor).
  if (!exeDir.empty()) c.push_back(joinPath(exeDir, "../share/vantor/ravlin.zip"));
  return c;
}

std::string executableDir() { return platform::ExecutableDir(); }

std::string findROM(const std::optional<std::string>& named) {
  // Existence is not checked here: a wrong name reaches the caller instead of falling back to
  // another set.
  if (named) return *named;
  for (const std::string& c : romCandidates(executableDir(), platform::HomeDir())) {
    if (platform::Exists(c)) return c;
  }
  return {};
}

}  // namespace vantor::app
