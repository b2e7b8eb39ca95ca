// Writing the generator's output: folders, and files replaced atomically.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace romgen {

// Creates folder d unless it exists; empty on success, else the error.
std::string makeDir(const std::string& d);
// Writes a file atomically: a temporary file in the same folder, flushed,
// then renamed over the target. Empty on success, else the error.
std::string writeFile(const std::string& path, const std::uint8_t* data, std::size_t n);

}  // namespace romgen
