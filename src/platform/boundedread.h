// The part of a bounded file read that is the same on every system, used by
// files.cpp and files_win.cpp once they have opened a regular file.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "platform/files.h"

namespace vantor::platform {

// Reads up to one byte past `limit` through `chunk` (it fills buf with at
// most n bytes and returns how many, 0 at the end of the file, or -1 after
// setting its error text) into out, which is left alone unless the read is
// Ok. r.size must hold the file's size; a size over the limit, or a file
// that grows past it while being read, gives TooLarge.
void ReadBounded(const std::string& path, std::size_t limit, ReadResult& r, std::string& out,
                 const std::function<long long(char* buf, std::size_t n, std::string& error)>& chunk);

}  // namespace vantor::platform
