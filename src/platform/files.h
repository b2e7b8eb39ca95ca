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

// Settings files are small; a larger one counts as damaged.
constexpr std::size_t kSettingsMaxBytes = 64 * 1024;

// What reading a bounded file found.
enum class ReadStatus {
  Ok,       // out holds the whole file
  Missing,  // no such file
  Bad,      // not a regular file, larger than the bound, or unreadable
};
struct ReadOutcome {
  ReadStatus status = ReadStatus::Ok;
  std::string error;  // why, for Bad
};
// Reads path only when it is a regular file of at most maxBytes bytes
// (opened without blocking, checked with fstat, then read).
ReadOutcome ReadBounded(const std::string& path, std::size_t maxBytes, std::string& out);

// Keeps a file that could not be decoded: renames path to path + ".bad"
// (replacing an older one). Empty on success.
std::string KeepBad(const std::string& path);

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
