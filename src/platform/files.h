// File and folder operations for files the program writes: folders are
// made with mode 0755, files replaced atomically (temporary file in the
// same folder, flushed, renamed over the target) with mode 0644.
#pragma once

#include <cstdio>
#include <span>
#include <string>
#include <string_view>

namespace vantor::platform {

// Creates dir and its missing parents with mode 0755. Empty on success.
std::string MakeDirs(const std::string& dir);

// Reads a whole file; false when it cannot be read.
bool ReadFile(const std::string& path, std::string& out);

// Replaces path with data atomically, mode 0644. Empty on success.
std::string WriteFileAtomic(const std::string& path, std::string_view data);

// A file written in pieces and put in place atomically by Commit. Dropping
// the writer without Commit removes the temporary file.
class AtomicWriter {
 public:
  AtomicWriter() = default;
  AtomicWriter(const AtomicWriter&) = delete;
  AtomicWriter& operator=(const AtomicWriter&) = delete;
  ~AtomicWriter();

  std::string Open(const std::string& path);
  bool IsOpen() const { return f_ != nullptr; }
  std::string Write(std::span<const unsigned char> data);
  std::string Write(std::string_view data);
  // Flushes, sets mode 0644 and renames over the target.
  std::string Commit();

 private:
  std::FILE* f_ = nullptr;
  std::string path_, tmp_;
  bool failed_ = false;
};

}  // namespace vantor::platform
