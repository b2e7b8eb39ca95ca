/*
 * Creates a uniquely named folder for a test and deletes it with its contents on destruction.
 */
#include "support/tempdir.h"

#include <filesystem>
#include <random>
#include <stdexcept>
#include <system_error>

namespace vantor::testing {

TempDir::TempDir(const std::string& tag) {
  std::random_device rd;
  const std::filesystem::path base = std::filesystem::temp_directory_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::filesystem::path p =
        base / ("vantor-" + tag + "-" + std::to_string(rd()) + std::to_string(rd()));
    std::error_code ec;
    // create_directory is false when the name is taken: try another.
    if (std::filesystem::create_directory(p, ec)) {
      path_ = p.string();
      return;
    }
    // A taken name leaves ec clear; a set ec is a real error that another name would hardly cure.
    if (ec) throw std::runtime_error("cannot make a temporary folder in " + base.string());
  }
  throw std::runtime_error("no free temporary folder name in " + base.string());
}

TempDir::~TempDir() {
  // With an error code remove_all reports failures without throwing filesystem errors out of the
  // destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

}  // namespace vantor::testing
