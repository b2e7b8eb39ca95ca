#include "app/findrom.h"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

#include "app/config.h"

namespace vantor::app {

std::vector<std::string> romCandidates(const std::string& exeDir, const std::string& home) {
  std::vector<std::string> c{"ravlin.zip"};
  if (!exeDir.empty()) {
    c.push_back(joinPath(exeDir, "ravlin.zip"));
    c.push_back(joinPath(exeDir, "../Resources/ravlin.zip"));
    c.push_back(joinPath(exeDir, "../../../ravlin.zip"));
  }
  if (!home.empty()) c.push_back(joinPath(home, "ravlin.zip"));
  return c;
}

std::string executableDir() {
  char buf[4096];
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return {};
  std::string p(buf, static_cast<std::size_t>(n));
  const std::size_t slash = p.rfind('/');
  if (slash == std::string::npos) return {};
  return slash == 0 ? std::string("/") : p.substr(0, slash);
}

std::string findROM(const std::vector<std::string>& args) {
  for (const std::string& a : args) {
    if (!a.starts_with("-")) return a;
  }
  const char* home = std::getenv("HOME");
  for (const std::string& c : romCandidates(executableDir(), home ? home : "")) {
    struct stat st {};
    if (::stat(c.c_str(), &st) == 0) return c;
  }
  return {};
}

bool classicFlag(const std::vector<std::string>& args) {
  for (const std::string& a : args) {
    if (a == "-classic" || a == "--classic") return true;
  }
  return false;
}

}  // namespace vantor::app
