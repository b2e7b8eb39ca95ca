// Everything the program does with files on disk lives here, and every
// system-specific call with it:
//   - reading: only regular files, opened without blocking, bounded in size,
//     so a FIFO, a device or a huge file cannot stall or exhaust the program;
//   - writing: a temporary file beside the target, flushed and renamed over
//     it, so a reader sees the old or the new content and never a mix; a
//     symlinked target is written through to the file it names; new files
//     get the user's umask, replaced ones keep their mode;
//   - an advisory lock on a lock file, for programs sharing one folder;
//   - keeping a damaged settings file as NAME.bad before anything replaces it.
// Errors are returned as text naming the path the caller gave.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace vantor::platform {

// A settings file larger than this counts as damaged.
constexpr std::size_t kSettingsFileLimit = 64 * 1024;

// What a bounded read found.
enum class ReadState {
  Ok,
  Missing,     // nothing at the path
  NotRegular,  // a folder, FIFO, device or socket
  TooLarge,    // more than the limit
  Failed,      // open or read error, or no memory for the text
};

struct ReadResult {
  ReadState state = ReadState::Ok;
  std::uint64_t size = 0;  // the file's size when it is a regular file
  std::string error;       // empty when Ok, else a message naming the path
  bool ok() const { return state == ReadState::Ok; }
};

// Reads the regular file at path, at most `limit` bytes, into out (left
// alone unless Ok). The file is opened without blocking and checked before
// anything is read.
ReadResult ReadRegularFile(const std::string& path, std::size_t limit, std::string& out);

// ReadRegularFile without a size limit; false unless Ok.
bool ReadFile(const std::string& path, std::string& out);

// True when something (of any kind) is at path.
bool Exists(const std::string& path);
// True when path names a folder.
bool IsFolder(const std::string& path);

// What is at a path, symlinks followed.
enum class PathKind {
  Regular,
  Folder,
  Other,   // a FIFO, device or socket
  Failed,  // nothing there, or it cannot be looked at
};
// The kind of what is at path; for Failed, error names the path and why
// ("stat PATH: ...").
PathKind KindOf(const std::string& path, std::string& error);

// Why dir could never be created or used as a folder (it, or the nearest
// part of it that exists, is not a folder); empty when it is a folder or
// could be made one. Permissions are not judged.
std::string FolderProblem(const std::string& dir);

// Creates dir and its missing parents with mode 0755. Empty on success.
std::string MakeDirs(const std::string& dir);

// Replaces path with data atomically. Empty on success.
std::string WriteFileAtomic(const std::string& path, std::string_view data);
// Makes path readable and writable by its owner only (created empty when
// missing), so that the next WriteFileAtomic keeps it so: for a file about
// to hold a secret. Empty on success. On Windows the user's profile
// folder already keeps it from other users.
std::string MakePrivate(const std::string& path);

// A file written in pieces and put in place atomically by Commit. Dropping
// the writer without Commit removes the temporary file. Errors name the
// path given to Open.
class AtomicWriter {
 public:
  AtomicWriter() = default;
  AtomicWriter(const AtomicWriter&) = delete;
  AtomicWriter& operator=(const AtomicWriter&) = delete;
  ~AtomicWriter();

  std::string Open(const std::string& path);
  bool IsOpen() const { return fd_ >= 0; }
  std::string Write(std::span<const unsigned char> data);
  std::string Write(std::string_view data);
  // Overwrites bytes already written, at offset from the start (a header
  // whose sizes are known only at the end).
  std::string WriteAt(std::uint64_t offset, std::span<const unsigned char> data);
  // Flushes, sets the mode and renames over the target.
  std::string Commit();
  // Removes the temporary file without touching the target.
  void Abandon();

 private:
  int fd_ = -1;
  std::string path_;    // as the caller gave it, for messages
  std::string target_;  // the file actually replaced (symlinks followed)
  std::string tmp_;
  std::string err_;     // the first write error
};

// A regular file read in pieces from the start (a recording played as it
// goes, so that its size never sits in memory): opened without blocking,
// refused unless it is a regular file of at most `limit` bytes.
class FileReader {
 public:
  FileReader() = default;
  FileReader(const FileReader&) = delete;
  FileReader& operator=(const FileReader&) = delete;
  ~FileReader() { Close(); }

  ReadResult Open(const std::string& path, std::uint64_t limit);
  // Fills buf with up to buf.size() bytes; how many (0 at the end), or -1
  // with error set (naming the path).
  long long Read(std::span<unsigned char> buf, std::string& error);
  std::uint64_t Size() const { return size_; }
  void Close();

 private:
  std::intptr_t h_ = -1;  // a descriptor, or a HANDLE on Windows
  std::string path_;
  std::uint64_t size_ = 0;
};

// A new file written in pieces as they come (a recording): each Append
// writes and hands the bytes to the system, so a crash loses only what was
// not yet appended. Only a regular file is written; a FIFO, a device or a
// folder is refused without blocking.
class AppendFile {
 public:
  enum class Create {
    Exclusive,  // the name must be free: Taken() tells when it was not
    Replace,    // a regular file there is emptied and written anew
  };
  AppendFile() = default;
  AppendFile(const AppendFile&) = delete;
  AppendFile& operator=(const AppendFile&) = delete;
  ~AppendFile() { Close(); }

  std::string Open(const std::string& path, Create how);
  // The last Exclusive Open failed because something has that name.
  bool Taken() const { return taken_; }
  bool IsOpen() const { return h_ != -1; }
  std::string Append(std::span<const unsigned char> data);
  // Flushes to the disk and closes. Empty on success.
  std::string Close();

 private:
  std::intptr_t h_ = -1;
  std::string path_;
  bool taken_ = false;
};

// Removes the temporary files a save killed half-way left in dir: names
// "NAME.tmpXXXXXX" (six letters or digits, as AtomicWriter makes them) of
// regular files not changed for `minAgeSeconds`. Returns how many went.
int SweepTemporaries(const std::string& dir, long long minAgeSeconds);
// True for a name of that pattern.
bool IsTemporaryName(std::string_view name);

// An advisory lock held on a lock file from Lock until Unlock or
// destruction. Other programs taking the same lock wait meanwhile.
class FileLock {
 public:
  FileLock() = default;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  ~FileLock() { Unlock(); }

  // Creates the lock file if needed and waits for the lock. Empty on
  // success.
  std::string Lock(const std::string& lockPath);
  void Unlock();

 private:
  int fd_ = -1;
};

// Moves a file that could not be used out of the way so that no save
// replaces it: renames path to "path.bad", or "path.bad.2" ... when that is
// taken; whatever it is (a folder or a FIFO too) is moved, not copied.
// Sets keptAs to the new name. Empty on success.
std::string KeepDamaged(const std::string& path, std::string& keptAs);

// What became of a settings file read at start-up.
struct SettingsLoad {
  bool used = false;     // it was read and decoded
  bool damaged = false;  // it was there but could not be used
  bool kept = false;     // and was moved aside (KeepDamaged)
  std::string notice;    // what to tell the user, e.g.
                         // "STATS.JSON DAMAGED: KEPT AS STATS.JSON.BAD"
  // A damaged file that could not be moved aside must not be replaced.
  bool mayReplace() const { return !damaged || kept; }
};

// The one rule for every settings file: read it bounded (at most
// kSettingsFileLimit bytes, regular files only) and hand its text to
// decode. A missing file is no damage; a file that is there but cannot be
// read or decoded is kept as NAME.bad so that no later save replaces it.
SettingsLoad LoadSettings(const std::string& path,
                          const std::function<bool(const std::string&)>& decode);

}  // namespace vantor::platform
