// The Windows side of files.h. Names are UTF-8 inside the program and wide
// at the system interface. A replacement is written to a temporary file
// beside the target, flushed to disk and moved over the target with
// MoveFileExW(MOVEFILE_REPLACE_EXISTING). Reads take only disk files (no
// folders, pipes or devices such as CON), bounded in size. The descriptor
// fields hold C runtime descriptors wrapping the Windows handles.
#include "platform/files.h"

#include <windows.h>
#include <fcntl.h>
#include <io.h>

#include <atomic>

#include "platform/boundedread.h"
#include "platform/widepath_win.h"

namespace vantor::platform {

namespace {

std::string winError(const std::string& what, const std::string& path, DWORD code) {
  return what + " " + path + ": " + WindowsError(code);
}

std::string badName(const std::string& path) { return path + ": not a valid UTF-8 name"; }

// A name that cannot be widened gives the same answer as a path whose attributes cannot be read,
// so callers have one value to test.
DWORD attributes(const std::string& path) {
  std::wstring w;
  return Widen(path, w) ? GetFileAttributesW(w.c_str()) : INVALID_FILE_ATTRIBUTES;
}

bool missingCode(DWORD e) {
  return e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND || e == ERROR_INVALID_NAME;
}

// The descriptor goes on owning the handle: _close ends both, so the result must not be passed to
// CloseHandle.
HANDLE handleOf(int fd) { return reinterpret_cast<HANDLE>(_get_osfhandle(fd)); }

// A C runtime descriptor owning h, or -1 (h closed).
int adopt(HANDLE h) {
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), _O_BINARY);
  if (fd < 0) CloseHandle(h);
  return fd;
}

// WriteFile takes a 32-bit count, so data goes out in pieces of at most 1 GiB; 3 GiB needs at
// least three rounds. A round that writes nothing counts as failure, or the loop would never end.
// With at null the writes follow the file pointer.
bool writeAll(HANDLE h, const unsigned char* p, std::size_t n, OVERLAPPED* at) {
  while (n > 0) {
    const DWORD chunk = n > 0x40000000 ? 0x40000000 : static_cast<DWORD>(n);
    DWORD done = 0;
    if (!::WriteFile(h, p, chunk, &done, at) || done == 0) return false;
    // The system does not advance an offset given in OVERLAPPED, so it is moved here. The 64-bit
    // sum carries between the halves: Offset 0xC0000000 plus 0x40000000 gives Offset 0 and
    // OffsetHigh one more.
    if (at) {
      ULARGE_INTEGER o;
      o.LowPart = at->Offset;
      o.HighPart = at->OffsetHigh;
      o.QuadPart += done;
      at->Offset = o.LowPart;
      at->OffsetHigh = o.HighPart;
    }
    p += done;
    n -= done;
  }
  return true;
}

void removeFile(const std::string& path) {
  std::wstring w;
  if (Widen(path, w)) DeleteFileW(w.c_str());
}

// Opens path for reading if it is a regular file: the handle, with r.size
// set; else INVALID_HANDLE_VALUE with r's state and error saying why.
HANDLE openRegular(const std::string& path, ReadResult& r) {
  std::wstring w;
  if (!Widen(path, w)) {
    r.state = ReadState::Failed;
    r.error = badName(path);
    return INVALID_HANDLE_VALUE;
  }
  // Without the backup flag, opening a folder fails with an access error, which would be reported
  // as Failed. Asking first gives NotRegular instead.
  const DWORD attr = GetFileAttributesW(w.c_str());
  if (attr != INVALID_FILE_ATTRIBUTES && (attr & FILE_ATTRIBUTE_DIRECTORY)) {
    r.state = ReadState::NotRegular;
    r.error = path + ": not a regular file";
    return INVALID_HANDLE_VALUE;
  }
  HANDLE h = CreateFileW(w.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    // Saved at once, because later calls may overwrite the thread's last error.
    const DWORD e = GetLastError();
    r.state = missingCode(e) ? ReadState::Missing : ReadState::Failed;
    r.error = winError("open", path, e);
    return INVALID_HANDLE_VALUE;
  }
  LARGE_INTEGER size{};
  // Pipes and devices can open without an error, so the kind is checked on the handle itself,
  // before a size is asked for.
  if (GetFileType(h) != FILE_TYPE_DISK) {
    CloseHandle(h);
    r.state = ReadState::NotRegular;
    r.error = path + ": not a regular file";
    return INVALID_HANDLE_VALUE;
  }
  if (!GetFileSizeEx(h, &size)) {
    r.state = ReadState::Failed;
    // The message is built before CloseHandle, which could replace the error code.
    r.error = winError("stat", path, GetLastError());
    CloseHandle(h);
    return INVALID_HANDLE_VALUE;
  }
  r.size = static_cast<std::uint64_t>(size.QuadPart);
  return h;
}

}  // namespace

ReadResult ReadRegularFile(const std::string& path, std::size_t limit, std::string& out) {
  ReadResult r;
  HANDLE h = openRegular(path, r);
  if (h == INVALID_HANDLE_VALUE) return r;
  // Feeds ReadBounded one piece at a time. At the end of the file ReadFile succeeds with got at 0,
  // which ends that loop; -1 reports a failure. The handle stays open until ReadBounded returns.
  ReadBounded(path, limit, r, out, [&](char* buf, std::size_t n, std::string& error) -> long long {
    DWORD got = 0;
    if (!::ReadFile(h, buf, static_cast<DWORD>(n), &got, nullptr)) {
      error = winError("read", path, GetLastError());
      return -1;
    }
    return got;
  });
  CloseHandle(h);
  return r;
}

// True for folders too. An attribute query that fails for another reason, such as denied access,
// also counts as not there.
bool Exists(const std::string& path) { return attributes(path) != INVALID_FILE_ATTRIBUTES; }

bool IsFolder(const std::string& path) {
  const DWORD a = attributes(path);
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

// Failed covers a missing path as well as one that cannot be opened, and only then is error set. A
// path that opens but is not on disk, or whose details cannot be read, is Other.
PathKind KindOf(const std::string& path, std::string& error) {
  std::wstring w;
  if (!Widen(path, w)) {
    error = badName(path);
    return PathKind::Failed;
  }
  // Opened without access rights, only to ask; a folder needs the backup
  // flag to be opened at all.
  HANDLE h = CreateFileW(w.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    error = winError("stat", path, GetLastError());
    return PathKind::Failed;
  }
  PathKind kind = PathKind::Other;
  BY_HANDLE_FILE_INFORMATION info{};
  if (GetFileType(h) == FILE_TYPE_DISK && GetFileInformationByHandle(h, &info))
    kind = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? PathKind::Folder : PathKind::Regular;
  CloseHandle(h);
  return kind;
}

std::string MakePrivate(const std::string&) { return {}; }

std::string MakeDirs(const std::string& dir) {
  if (dir.empty()) return "empty folder name";
  std::size_t i = 0;
  // Each round takes a longer prefix of dir: "C:/a/b" gives "C:", "C:/a" and "C:/a/b", of which
  // the first is skipped. The last round sets j to the length, so i passes it and the loop ends.
  while (i <= dir.size()) {
    std::size_t j = dir.find_first_of("/\\", i);
    if (j == std::string::npos) j = dir.size();
    const std::string cur = dir.substr(0, j);
    i = j + 1;
    // Nothing to make for empty parts, "." and "..", a drive ("C:") or the
    // server of a network name ("//server").
    if (cur.empty() || cur == "." || cur == ".." || cur.back() == ':') continue;
    if (cur.size() >= 2 && (cur[0] == '/' || cur[0] == '\\') && (cur[1] == '/' || cur[1] == '\\') &&
        cur.find_first_of("/\\", 2) == std::string::npos)
      continue;
    std::wstring w;
    if (!Widen(cur, w)) return badName(cur);
    if (CreateDirectoryW(w.c_str(), nullptr)) continue;
    // Read before IsFolder, whose own system call could overwrite it.
    const DWORD e = GetLastError();
    if (IsFolder(cur)) continue;  // already there, or a parent we may not write to
    return winError("create folder", cur, e);
  }
  if (!IsFolder(dir)) return dir + ": not a folder";
  return {};
}

AtomicWriter::~AtomicWriter() { Abandon(); }

// The file is closed before it is deleted, since it was opened without sharing and the delete
// would fail otherwise. With fd_ at -1 this does nothing, so the destructor leaves a committed
// file alone.
void AtomicWriter::Abandon() {
  if (fd_ < 0) return;
  _close(fd_);
  removeFile(tmp_);
  fd_ = -1;
}

// Clears err_, so a writer can be used again after Commit. Every failure past the first check
// leaves fd_ at -1, and later writes are refused.
std::string AtomicWriter::Open(const std::string& path) {
  if (fd_ >= 0) return "write " + path + ": already open";
  path_ = path;
  target_ = path;
  err_.clear();
  std::wstring w;
  if (!Widen(path, w)) return badName(path);
  // Only a regular file is ever replaced: moving over a folder or a device
  // would destroy it or fail halfway.
  std::string kindError;
  const PathKind kind = KindOf(target_, kindError);
  // Failed is let through because a target that does not exist yet gives it. Any real trouble with
  // the path shows up when the temporary is created or moved.
  if (kind == PathKind::Folder || kind == PathKind::Other) return path + ": not a regular file";
  // A name no other writer picks: process id, a counter and the clock.
  static std::atomic<unsigned> counter{0};
  HANDLE h = INVALID_HANDLE_VALUE;
  DWORD e = 0;
  // CREATE_NEW refuses a name that exists. Only that error is worth another try, and the counter
  // gives each try a new name; any other error ends the loop.
  for (int attempt = 0; attempt < 100; ++attempt) {
    // The form must match IsTemporaryName, or SweepTemporaries will not find leftovers:
    // "a.json.tmp4321-0-51000" has the three digit groups it looks for.
    tmp_ = target_ + ".tmp" + std::to_string(GetCurrentProcessId()) + "-" +
           std::to_string(counter.fetch_add(1)) + "-" + std::to_string(GetTickCount() & 0xFFFF);
    Widen(tmp_, w);
    // A share mode of 0 keeps others from opening or deleting the temporary while it is being
    // written.
    h = CreateFileW(w.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE) break;
    e = GetLastError();
    if (e != ERROR_FILE_EXISTS && e != ERROR_ALREADY_EXISTS) break;
  }
  if (h == INVALID_HANDLE_VALUE) return winError("create", path_, e);
  fd_ = adopt(h);
  if (fd_ < 0) {
    // adopt has already closed the handle, so the delete is not blocked by it.
    removeFile(tmp_);
    return "create " + path_ + ": no descriptor left";
  }
  return {};
}

// The first error sticks: err_ is returned by every later write and makes Commit give up, so a
// file with a gap in it never replaces the target.
std::string AtomicWriter::Write(std::span<const unsigned char> data) {
  if (fd_ < 0) return "write " + path_ + ": not open";
  if (!err_.empty()) return err_;
  if (!writeAll(handleOf(fd_), data.data(), data.size(), nullptr))
    err_ = winError("write", path_, GetLastError());
  return err_;
}

std::string AtomicWriter::WriteAt(std::uint64_t offset, std::span<const unsigned char> data) {
  if (fd_ < 0) return "write " + path_ + ": not open";
  if (!err_.empty()) return err_;
  const HANDLE h = handleOf(fd_);
  OVERLAPPED at{};
  // Splits the 64-bit offset into its halves: 0x100000005 becomes Offset 5 and OffsetHigh 1.
  at.Offset = static_cast<DWORD>(offset);
  at.OffsetHigh = static_cast<DWORD>(offset >> 32);
  // A positioned write moves the file pointer: put it back at the end so
  // that later writes append.
  LARGE_INTEGER zero{};
  if (!writeAll(h, data.data(), data.size(), &at) ||
      !SetFilePointerEx(h, zero, nullptr, FILE_END))
    err_ = winError("write", path_, GetLastError());
  return err_;
}

// The order matters: flush, so that the data is on disk before the target's name points to it;
// close, since the unshared handle would block the move; then move. Whether it succeeds or fails,
// the writer ends up closed.
std::string AtomicWriter::Commit() {
  if (fd_ < 0) return err_.empty() ? "write " + path_ + ": not open" : err_;
  std::string err = err_;
  if (err.empty() && !FlushFileBuffers(handleOf(fd_))) err = winError("write", path_, GetLastError());
  if (!err.empty()) {
    Abandon();
    return err;
  }
  const int fd = fd_;
  // From here Abandon has nothing to do, which prevents a second _close. Each failure below
  // therefore has to remove the temporary itself.
  fd_ = -1;
  if (_close(fd) != 0) {
    removeFile(tmp_);
    return "write " + path_ + ": closing failed";
  }
  std::wstring from, to;
  Widen(tmp_, from);
  Widen(target_, to);
  if (!MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    err = winError("replace", path_, GetLastError());
    removeFile(tmp_);
    return err;
  }
  return {};
}

// Drops any file opened before, even if the new one then fails. The handle is stored only after
// all checks pass, so after a failure Read reports that nothing is open.
ReadResult FileReader::Open(const std::string& path, std::uint64_t limit) {
  Close();
  ReadResult r;
  HANDLE h = openRegular(path, r);
  if (h == INVALID_HANDLE_VALUE) return r;
  if (r.size > limit) {
    CloseHandle(h);
    r.state = ReadState::TooLarge;
    r.error = path + ": larger than " + std::to_string(limit) + " bytes";
    return r;
  }
  h_ = reinterpret_cast<std::intptr_t>(h);
  path_ = path;
  size_ = r.size;
  return r;
}

// Returns the bytes read, 0 at the end of the file, or -1 with error set. One call reads at most 1
// GiB and may fill only part of buf, so callers repeat it until 0.
long long FileReader::Read(std::span<unsigned char> buf, std::string& error) {
  if (h_ == -1) {
    error = "read " + path_ + ": not open";
    return -1;
  }
  DWORD got = 0;
  const DWORD n = buf.size() > 0x40000000 ? 0x40000000 : static_cast<DWORD>(buf.size());
  if (!::ReadFile(reinterpret_cast<HANDLE>(h_), buf.data(), n, &got, nullptr)) {
    error = winError("read", path_, GetLastError());
    return -1;
  }
  return got;
}

void FileReader::Close() {
  if (h_ == -1) return;
  CloseHandle(reinterpret_cast<HANDLE>(h_));
  h_ = -1;
}

// Create::Exclusive refuses an existing file and records that in taken_, so a caller can tell a
// used name from other failures. Any other choice empties an existing file.
std::string AppendFile::Open(const std::string& path, Create how) {
  Close();
  taken_ = false;
  path_ = path;
  std::wstring w;
  if (!Widen(path, w)) return badName(path);
  std::string kindError;
  const PathKind kind = KindOf(path, kindError);
  if (kind == PathKind::Folder || kind == PathKind::Other) return path + ": not a regular file";
  // Others may read the file while it is being written, but not open it for writing.
  HANDLE h = CreateFileW(w.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                         how == Create::Exclusive ? CREATE_NEW : CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                         nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    const DWORD e = GetLastError();
    taken_ = e == ERROR_FILE_EXISTS || e == ERROR_ALREADY_EXISTS;
    return winError("create", path, e);
  }
  // Checked again on the open handle, because KindOf answers Failed for a path it could not open
  // and that is let through above.
  if (GetFileType(h) != FILE_TYPE_DISK) {
    CloseHandle(h);
    return path + ": not a regular file";
  }
  h_ = reinterpret_cast<std::intptr_t>(h);
  return {};
}

std::string AppendFile::Append(std::span<const unsigned char> data) {
  if (h_ == -1) return "write " + path_ + ": not open";
  if (!writeAll(reinterpret_cast<HANDLE>(h_), data.data(), data.size(), nullptr))
    return winError("write", path_, GetLastError());
  return {};
}

// h_ is cleared first, so a second call returns an empty string. The handle is closed even when
// the flush fails, and the earlier of two errors is the one returned. Callers that need the data
// on disk must check this result.
std::string AppendFile::Close() {
  if (h_ == -1) return {};
  const HANDLE h = reinterpret_cast<HANDLE>(h_);
  h_ = -1;
  std::string err;
  if (!FlushFileBuffers(h)) err = winError("write", path_, GetLastError());
  if (!CloseHandle(h) && err.empty()) err = winError("write", path_, GetLastError());
  return err;
}

// Looks only at dir itself, not its subfolders, and returns how many files were deleted. A folder
// that cannot be listed gives 0.
int SweepTemporaries(const std::string& dir, long long minAgeSeconds) {
  std::wstring w;
  // w is used again in the loop: without its final '*' it is the folder with a separator, to which
  // each found name is added.
  if (!Widen(dir + "\\*", w)) return 0;
  WIN32_FIND_DATAW fd;
  HANDLE f = FindFirstFileW(w.c_str(), &fd);
  if (f == INVALID_HANDLE_VALUE) return 0;
  FILETIME nowFt;
  GetSystemTimeAsFileTime(&nowFt);
  const auto ticks = [](const FILETIME& t) {
    return (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
  };
  int removed = 0;
  do {
    // In a do-while loop, continue still evaluates the condition, so the search moves on to the
    // next entry.
    if (fd.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) continue;
    // The narrow form serves only the name test; the delete uses the wide name exactly as the
    // system gave it.
    const std::string name = Narrow(fd.cFileName);
    if (!IsTemporaryName(name)) continue;
    const unsigned long long age = ticks(nowFt) - ticks(fd.ftLastWriteTime);
    // File times count steps of 100 nanoseconds, 10000000 to the second: an age of 600000000 is 60
    // seconds, which stays if minAgeSeconds is 61.
    if (static_cast<long long>(age / 10000000ull) < minAgeSeconds) continue;
    // A temporary a live program still writes is open without sharing:
    // the delete fails and it stays.
    const std::wstring p = std::wstring(w.begin(), w.end() - 1) + fd.cFileName;
    if (DeleteFileW(p.c_str())) ++removed;
  } while (FindNextFileW(f, &fd));
  FindClose(f);
  return removed;
}

// Waits until the lock is free, as no fail-at-once flag is passed. A lock already held by this
// object is released first. The lock file is created if needed and is not deleted on release.
std::string FileLock::Lock(const std::string& lockPath) {
  Unlock();
  std::wstring w;
  if (!Widen(lockPath, w)) return badName(lockPath);
  // Sharing is fully open so that other processes can open the file too and then wait in
  // LockFileEx; the lock does the excluding, not the open.
  HANDLE h = CreateFileW(w.c_str(), GENERIC_READ | GENERIC_WRITE,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return winError("lock", lockPath, GetLastError());
  if (GetFileType(h) != FILE_TYPE_DISK) {
    CloseHandle(h);
    return lockPath + ": not a regular file";
  }
  OVERLAPPED whole{};
  // Offset 0 with both length halves at their maximum covers the whole file, even an empty one.
  // Unlock has to name the same range.
  if (!LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &whole)) {
    const DWORD e = GetLastError();
    CloseHandle(h);
    return winError("lock", lockPath, e);
  }
  fd_ = adopt(h);
  if (fd_ < 0) return "lock " + lockPath + ": no descriptor left";
  return {};
}

void FileLock::Unlock() {
  if (fd_ < 0) return;
  OVERLAPPED whole{};
  // Released explicitly because after a mere close the system may take a while to free the lock.
  UnlockFileEx(handleOf(fd_), 0, MAXDWORD, MAXDWORD, &whole);
  _close(fd_);
  fd_ = -1;
}

// Moves the file aside under the first free name: ".bad", then ".bad.2" up to ".bad.99". keptAs is
// set only when the move worked; on an error the file stays where it was.
std::string KeepDamaged(const std::string& path, std::string& keptAs) {
  std::wstring from;
  if (!Widen(path, from)) return badName(path);
  if (GetFileAttributesW(from.c_str()) == INVALID_FILE_ATTRIBUTES)
    return winError("keep", path, GetLastError());
  for (int n = 1; n <= 99; ++n) {
    const std::string name = n == 1 ? path + ".bad" : path + ".bad." + std::to_string(n);
    if (Exists(name)) continue;
    std::wstring to;
    Widen(name, to);
    // Without the replace flag the move fails if the name was taken since the check, so an older
    // copy is not overwritten.
    if (!MoveFileExW(from.c_str(), to.c_str(), 0)) return winError("rename", path, GetLastError());
    keptAs = name;
    return {};
  }
  return path + ": too many damaged copies kept already";
}

}  // namespace vantor::platform
