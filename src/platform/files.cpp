/*
 * Reads, replaces, appends to, locks and sweeps files through POSIX calls. Files to be read pass
 * through one opener that checks the kind on the open descriptor, then go to a bounded whole read
 * or a piecewise reader. A replacement is written to a temporary file beside the resolved target,
 * and only the commit flushes it and renames it into place. A failed write is remembered there, so
 * later writes and the commit return the same error. Errors come back as text, with empty meaning
 * success, and a negative descriptor marks an object as closed.
 */
#include "platform/files.h"

#include "platform/boundedread.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <dirent.h>

#include <cerrno>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace vantor::platform {

namespace {

std::string sysError(const std::string& what, const std::string& path, int err) {
  return what + " " + path + ": " + std::strerror(err);
}

int openRead(const std::string& path) {
  int fd;
  do {
    // O_NONBLOCK lets the open of a FIFO return without waiting for a writer, and O_NOCTTY keeps a
    // terminal from becoming the controlling one. What was opened is checked afterwards by
    // openRegular.
    fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// Loops because write may take fewer bytes than offered: of 10 bytes with 4 taken, the next round
// offers the remaining 6. On false, errno still holds the cause for the caller's message.
bool writeAll(int fd, const unsigned char* p, std::size_t n) {
  while (n > 0) {
    const ssize_t k = ::write(fd, p, n);
    if (k < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += k;
    n -= static_cast<std::size_t>(k);
  }
  return true;
}

// "a/b.txt" gives "a", "/x" gives "/", and a bare "x" gives ".", so the result can always be
// opened or joined as a folder.
std::string folderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// The file a write to path lands in: symlinks followed to their final
// target (which need not exist yet), at most 40 deep as the kernel does.
std::string resolveLinks(const std::string& path) {
  std::string cur = path;
  for (int depth = 0; depth < 40; ++depth) {
    struct stat st {};
    if (::lstat(cur.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return cur;
    // A link's st_size is the length of its text, but some file systems report 0, hence the 255.
    // The extra byte makes a cut-off text recognizable.
    std::string link(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
    const ssize_t n = ::readlink(cur.c_str(), link.data(), link.size());
    // A completely filled buffer may hold only part of the link's text, so it is not followed.
    if (n <= 0 || static_cast<std::size_t>(n) >= link.size()) return cur;
    link.resize(static_cast<std::size_t>(n));
    // A relative link counts from the folder holding it: "cfg/a" pointing to "b" leads to "cfg/b".
    cur = link.front() == '/' ? link : folderOf(cur) + "/" + link;
  }
  return cur;
}

// The process's file-creation mask. Linux tells it in /proc without
// changing it; elsewhere it is set and restored at once.
mode_t currentUmask() {
  if (std::FILE* f = std::fopen("/proc/self/status", "re")) {
    char line[256];
    unsigned mask = 0;
    bool found = false;
    while (std::fgets(line, sizeof line, f)) {
      // The mask is printed in octal, so it has to be read with %o.
      if (std::sscanf(line, "Umask: %o", &mask) == 1) {
        found = true;
        break;
      }
    }
    std::fclose(f);
    if (found) return static_cast<mode_t>(mask);
  }
  const mode_t m = ::umask(022);
  ::umask(m);
  return m;
}

// The mode a replacement of target gets: that of the file it replaces,
// else what a newly created file would get.
mode_t modeFor(const std::string& target) {
  struct stat st {};
  // 07777 keeps the set-user, set-group and sticky bits along with the permissions.
  if (::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return st.st_mode & 07777;
  // With a mask of 022 this gives 0644.
  return 0666 & ~currentUmask();
}

// Opens path for reading if it is a regular file: the descriptor, with
// r.size set; else -1 with r's state and error saying why.
int openRegular(const std::string& path, ReadResult& r) {
  const int fd = openRead(path);
  if (fd < 0) {
    const int err = errno;
    // ENOTDIR means a parent in the path is not a folder, so nothing can exist at the path and it
    // counts as missing.
    r.state = err == ENOENT || err == ENOTDIR ? ReadState::Missing
              : err == ENXIO                  ? ReadState::NotRegular  // a socket
                                              : ReadState::Failed;
    r.error = r.state == ReadState::NotRegular ? path + ": not a regular file" : sysError("open", path, err);
    return -1;
  }
  struct stat st {};
  // Asks the descriptor, not the path, so the answer holds for the very file that will be read
  // even if the path is renamed meanwhile.
  if (::fstat(fd, &st) != 0) {
    r.state = ReadState::Failed;
    r.error = sysError("stat", path, errno);
    ::close(fd);
    return -1;
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    r.state = ReadState::NotRegular;
    r.error = path + ": not a regular file";
    return -1;
  }
  r.size = static_cast<std::uint64_t>(st.st_size);
  return fd;
}

}  // namespace

ReadResult ReadRegularFile(const std::string& path, std::size_t limit, std::string& out) {
  ReadResult r;
  const int fd = openRegular(path, r);
  if (fd < 0) return r;
  // ReadBounded applies the limit and fills r and out; the lambda only supplies pieces, retrying
  // reads interrupted by a signal.
  ReadBounded(path, limit, r, out, [&](char* buf, std::size_t n, std::string& error) -> long long {
    while (true) {
      const ssize_t k = ::read(fd, buf, n);
      if (k >= 0) return k;
      if (errno != EINTR) {
        error = sysError("read", path, errno);
        return -1;
      }
    }
  });
  ::close(fd);
  return r;
}

bool Exists(const std::string& path) {
  struct stat st {};
  // lstat does not follow links, so a symlink to nothing still counts as something there.
  return ::lstat(path.c_str(), &st) == 0;
}

bool IsFolder(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

PathKind KindOf(const std::string& path, std::string& error) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    error = sysError("stat", path, errno);
    return PathKind::Failed;
  }
  if (S_ISREG(st.st_mode)) return PathKind::Regular;
  return S_ISDIR(st.st_mode) ? PathKind::Folder : PathKind::Other;
}

std::string MakePrivate(const std::string& path) {
  // No O_TRUNC, so existing content stays. The 0600 here applies only to a newly created file; the
  // fchmod below covers one that was there already.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0600);
  if (fd < 0) return sysError("write", path, errno);
  struct stat st {};
  std::string err;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) err = path + ": not a regular file";
  else if (::fchmod(fd, 0600) != 0) err = sysError("write", path, errno);
  ::close(fd);
  return err;
}

// Tries each leading part in turn: "a/b/c" makes "a", "a/b" and "a/b/c". Parents made before a
// failure stay.
std::string MakeDirs(const std::string& dir) {
  if (dir.empty()) return "empty folder name";
  std::size_t i = 0;
  while (i <= dir.size()) {
    std::size_t j = dir.find('/', i);
    if (j == std::string::npos) j = dir.size();
    const std::string cur = dir.substr(0, j);
    i = j + 1;
    // A leading slash yields an empty first part, which cannot be created.
    if (cur.empty() || cur == "." || cur == "..") continue;
    if (::mkdir(cur.c_str(), 0755) == 0) {
      ::chmod(cur.c_str(), 0755);  // whatever the umask
    } else if (errno != EEXIST) {
      return sysError("create folder", cur, errno);
    }
  }
  // EEXIST is also what mkdir reports for a plain file of that name, so the result is checked at
  // the end.
  if (!IsFolder(dir)) return dir + ": not a folder";
  return {};
}

AtomicWriter::~AtomicWriter() { Abandon(); }

// Does nothing once fd_ is negative, so the destructor is harmless after a successful Commit.
void AtomicWriter::Abandon() {
  if (fd_ < 0) return;
  ::close(fd_);
  ::unlink(tmp_.c_str());
  fd_ = -1;
}

std::string AtomicWriter::Open(const std::string& path) {
  if (fd_ >= 0) return "write " + path + ": already open";
  path_ = path;
  // The rename must replace the file a symlink names; renaming over the link would replace the
  // link itself.
  target_ = resolveLinks(path);
  err_.clear();
  // Only a regular file is ever replaced: renaming over a device, a FIFO
  // or a folder (directly or through a link) would destroy it.
  struct stat st {};
  if (::stat(target_.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return path + ": not a regular file";
  // It sits in the target's folder because rename cannot cross file systems. The suffix must keep
  // matching IsTemporaryName, or SweepTemporaries would miss leftovers.
  std::string tmpl = target_ + ".tmpXXXXXX";
  const int fd = ::mkstemp(tmpl.data());
  if (fd < 0) return sysError("create", path_, errno);
  ::fcntl(fd, F_SETFD, FD_CLOEXEC);
  fd_ = fd;
  tmp_ = tmpl;
  return {};
}

std::string AtomicWriter::Write(std::span<const unsigned char> data) {
  if (fd_ < 0) return "write " + path_ + ": not open";
  // After a first failure nothing more is written, as the content would have a hole; Commit
  // reports the same error.
  if (!err_.empty()) return err_;
  if (!writeAll(fd_, data.data(), data.size())) err_ = sysError("write", path_, errno);
  return err_;
}

std::string AtomicWriter::WriteAt(std::uint64_t offset, std::span<const unsigned char> data) {
  if (fd_ < 0) return "write " + path_ + ": not open";
  if (!err_.empty()) return err_;
  std::size_t done = 0;
  while (done < data.size()) {
    // pwrite leaves the file position alone, so a later Write still continues at the end of what
    // was written.
    const ssize_t k = ::pwrite(fd_, data.data() + done, data.size() - done,
                               static_cast<off_t>(offset + done));
    if (k < 0) {
      if (errno == EINTR) continue;
      err_ = sysError("write", path_, errno);
      break;
    }
    done += static_cast<std::size_t>(k);
  }
  return err_;
}

std::string AtomicWriter::Commit() {
  if (fd_ < 0) return err_.empty() ? "write " + path_ + ": not open" : err_;
  std::string err = err_;
  // The content must reach the disk before the rename, or a crash could leave the target's name on
  // incomplete data.
  if (err.empty() && ::fsync(fd_) != 0) err = sysError("write", path_, errno);
  // mkstemp creates the file with mode 0600, so the intended mode is set before the file becomes
  // visible under its real name.
  if (err.empty() && ::fchmod(fd_, modeFor(target_)) != 0) err = sysError("write", path_, errno);
  if (!err.empty()) {
    Abandon();
    return err;
  }
  // Cleared before close so that the destructor cannot close the number a second time. Abandon no
  // longer acts from here on, so the failure paths below unlink the temporary file themselves.
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) {
    err = sysError("write", path_, errno);
    ::unlink(tmp_.c_str());
    return err;
  }
  if (::rename(tmp_.c_str(), target_.c_str()) != 0) {
    err = sysError("replace", path_, errno);
    ::unlink(tmp_.c_str());
    return err;
  }
  // Make the rename itself durable; a folder that cannot be flushed is no
  // reason to call the write failed.
  const int dir = ::open(folderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return {};
}

ReadResult FileReader::Open(const std::string& path, std::uint64_t limit) {
  Close();
  ReadResult r;
  const int fd = openRegular(path, r);
  if (fd < 0) return r;
  // Checked once, at opening; Read does not count bytes against the limit.
  if (r.size > limit) {
    ::close(fd);
    r.state = ReadState::TooLarge;
    r.error = path + ": larger than " + std::to_string(limit) + " bytes";
    return r;
  }
  h_ = fd;
  path_ = path;
  size_ = r.size;
  return r;
}

// May return fewer bytes than buf holds before the end is reached; for a non-empty buf, only 0
// means the end.
long long FileReader::Read(std::span<unsigned char> buf, std::string& error) {
  if (h_ < 0) {
    error = "read " + path_ + ": not open";
    return -1;
  }
  while (true) {
    const ssize_t k = ::read(static_cast<int>(h_), buf.data(), buf.size());
    if (k >= 0) return k;
    if (errno == EAGAIN) return 0;  // a regular file never blocks; taken as its end
    if (errno != EINTR) {
      error = sysError("read", path_, errno);
      return -1;
    }
  }
}

void FileReader::Close() {
  if (h_ < 0) return;
  ::close(static_cast<int>(h_));
  h_ = -1;
}

std::string AppendFile::Open(const std::string& path, Create how) {
  Close();
  taken_ = false;
  path_ = path;
  // O_NONBLOCK: a FIFO without a reader, or a device, must not stall the
  // open; they are refused just after.
  int flags = O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  // With O_EXCL, testing that the name is free and creating the file are one step, so two programs
  // cannot both get it.
  if (how == Create::Exclusive) flags |= O_EXCL;
  int fd;
  do {
    fd = ::open(path.c_str(), flags, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    taken_ = errno == EEXIST;
    return errno == ENXIO || errno == EISDIR ? path + ": not a regular file" : sysError("create", path, errno);
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return path + ": not a regular file";
  }
  // Emptied only now, after the kind check, rather than by O_TRUNC at the open.
  if (how == Create::Replace && ::ftruncate(fd, 0) != 0) {
    const int err = errno;
    ::close(fd);
    return sysError("write", path, err);
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  h_ = fd;
  return {};
}

// On failure part of data may already be in the file. The file stays open and the error is not
// remembered for the next call.
std::string AppendFile::Append(std::span<const unsigned char> data) {
  if (h_ < 0) return "write " + path_ + ": not open";
  if (!writeAll(static_cast<int>(h_), data.data(), data.size())) return sysError("write", path_, errno);
  return {};
}

std::string AppendFile::Close() {
  if (h_ < 0) return {};
  const int fd = static_cast<int>(h_);
  h_ = -1;
  std::string err;
  // EINVAL and EROFS say that the file does not support syncing, not that data was lost.
  if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) err = sysError("write", path_, errno);
  // The descriptor is closed even when the flush failed, and the earlier error is the one
  // reported.
  if (::close(fd) != 0 && err.empty()) err = sysError("write", path_, errno);
  return err;
}

// A folder that cannot be opened counts as nothing removed, and files that cannot be examined or
// unlinked are passed over.
int SweepTemporaries(const std::string& dir, long long minAgeSeconds) {
  DIR* d = ::opendir(dir.c_str());
  if (!d) return 0;
  int removed = 0;
  const std::time_t now = std::time(nullptr);
  while (const dirent* e = ::readdir(d)) {
    if (!IsTemporaryName(e->d_name)) continue;
    const std::string p = dir + "/" + e->d_name;
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    // The age spares a save still under way: with a minimum of 3600, a file changed 600 seconds
    // ago stays.
    if (now - st.st_mtime < minAgeSeconds) continue;
    if (::unlink(p.c_str()) == 0) ++removed;
  }
  ::closedir(d);
  return removed;
}

std::string FileLock::Lock(const std::string& lockPath) {
  // flock treats separate opens of one file as rivals, so taking the same lock again without
  // releasing it would wait forever.
  Unlock();
  const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
  if (fd < 0) return sysError("lock", lockPath, errno);
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return lockPath + ": not a regular file";
  }
  while (::flock(fd, LOCK_EX) != 0) {
    if (errno == EINTR) continue;
    const int err = errno;
    ::close(fd);
    return sysError("lock", lockPath, err);
  }
  fd_ = fd;
  return {};
}

// The lock file stays on disk. Removing it could let one program lock the old file while another
// locks a new one of the same name.
void FileLock::Unlock() {
  if (fd_ < 0) return;
  ::flock(fd_, LOCK_UN);
  ::close(fd_);
  fd_ = -1;
}

std::string KeepDamaged(const std::string& path, std::string& keptAs) {
  struct stat st {};
  // lstat, so a symlink is itself moved and its target stays where it is.
  if (::lstat(path.c_str(), &st) != 0) return sysError("keep", path, errno);
  for (int n = 1; n <= 99; ++n) {
    // Names run from ".bad" through ".bad.2" up to ".bad.99".
    const std::string name = n == 1 ? path + ".bad" : path + ".bad." + std::to_string(n);
    struct stat taken {};
    // rename would silently replace an earlier copy, so a name in use, even by a dangling link, is
    // skipped.
    if (::lstat(name.c_str(), &taken) == 0) continue;
    if (::rename(path.c_str(), name.c_str()) != 0) return sysError("rename", path, errno);
    keptAs = name;
    return {};
  }
  return path + ": too many damaged copies kept already";
}

}  // namespace vantor::platform
