#include "romgen/output.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace romgen {

std::string makeDir(const std::string& d) {
  if (mkdir(d.c_str(), 0755) != 0 && errno != EEXIST) return d + ": " + std::strerror(errno);
  return "";
}

// Writes a file atomically: a temporary file in the same folder, flushed,
// then renamed over the target.
std::string writeFile(const std::string& path, const std::uint8_t* data, std::size_t n) {
  const std::string tmp = path + ".tmp";
  std::FILE* f = std::fopen(tmp.c_str(), "wb");
  if (f == nullptr) return tmp + ": " + std::strerror(errno);
  const bool ok = std::fwrite(data, 1, n, f) == n && std::fflush(f) == 0;
  if (std::fclose(f) != 0 || !ok) return tmp + ": write failed";
  chmod(tmp.c_str(), 0644);
  if (std::rename(tmp.c_str(), path.c_str()) != 0) return path + ": " + std::strerror(errno);
  return "";
}

}  // namespace romgen
