#include "platform/files.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vantor::platform {

namespace {

std::string sysError(const std::string& what, const std::string& path) {
  return what + " " + path + ": " + std::strerror(errno);
}

}  // namespace

std::string MakeDirs(const std::string& dir) {
  if (dir.empty()) return "empty folder name";
  std::string cur;
  std::size_t i = 0;
  while (i <= dir.size()) {
    std::size_t j = dir.find('/', i);
    if (j == std::string::npos) j = dir.size();
    cur = dir.substr(0, j);
    i = j + 1;
    if (cur.empty() || cur == "." || cur == "..") continue;
    if (::mkdir(cur.c_str(), 0755) == 0) {
      ::chmod(cur.c_str(), 0755);  // whatever the umask
    } else if (errno != EEXIST) {
      return sysError("mkdir", cur);
    }
  }
  struct stat st {};
  if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return "not a folder: " + dir;
  return {};
}

bool ReadFile(const std::string& path, std::string& out) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  std::string data;
  char buf[65536];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) data.append(buf, n);
  const bool ok = !std::ferror(f);
  std::fclose(f);
  if (ok) out = std::move(data);
  return ok;
}

ReadOutcome ReadBounded(const std::string& path, std::size_t maxBytes, std::string& out) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return {ReadStatus::Missing, {}};
    return {ReadStatus::Bad, sysError("open", path)};
  }
  struct stat st {};
  ReadOutcome r;
  if (::fstat(fd, &st) != 0) {
    r = {ReadStatus::Bad, sysError("stat", path)};
  } else if (!S_ISREG(st.st_mode)) {
    r = {ReadStatus::Bad, path + ": not a regular file"};
  } else if (static_cast<std::uint64_t>(st.st_size) > maxBytes) {
    r = {ReadStatus::Bad, path + ": more than " + std::to_string(maxBytes) + " bytes"};
  } else {
    std::string data;
    data.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    // One byte more than the bound, to notice a file that grew meanwhile.
    char extra;
    for (;;) {
      char* dst = got < data.size() ? data.data() + got : &extra;
      const std::size_t want = got < data.size() ? data.size() - got : 1;
      const ssize_t n = ::read(fd, dst, want);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        r = {ReadStatus::Bad, sysError("read", path)};
        break;
      }
      if (n == 0) {
        data.resize(got);
        out = std::move(data);
        break;
      }
      if (got >= data.size()) {
        r = {ReadStatus::Bad, path + ": more than " + std::to_string(maxBytes) + " bytes"};
        break;
      }
      got += static_cast<std::size_t>(n);
    }
  }
  ::close(fd);
  return r;
}

std::string KeepBad(const std::string& path) {
  const std::string bad = path + ".bad";
  if (::rename(path.c_str(), bad.c_str()) != 0) return sysError("rename", path);
  return {};
}

std::string WriteFileAtomic(const std::string& path, std::string_view data) {
  AtomicWriter w;
  if (auto e = w.Open(path); !e.empty()) return e;
  if (auto e = w.Write(data); !e.empty()) return e;
  return w.Commit();
}

AtomicWriter::~AtomicWriter() {
  if (f_) {
    std::fclose(f_);
    ::unlink(tmp_.c_str());
  }
}

std::string AtomicWriter::Open(const std::string& path) {
  if (f_) return "already open";
  path_ = path;
  std::string tmpl = path + ".tmpXXXXXX";
  int fd = ::mkstemp(tmpl.data());
  if (fd < 0) return sysError("create", tmpl);
  tmp_ = tmpl;
  f_ = ::fdopen(fd, "wb");
  if (!f_) {
    ::close(fd);
    ::unlink(tmp_.c_str());
    return sysError("open", tmp_);
  }
  failed_ = false;
  return {};
}

std::string AtomicWriter::Write(std::span<const unsigned char> data) {
  if (!f_) return "not open";
  if (!data.empty() && std::fwrite(data.data(), 1, data.size(), f_) != data.size()) {
    failed_ = true;
    return sysError("write", tmp_);
  }
  return {};
}

std::string AtomicWriter::Write(std::string_view data) {
  return Write(std::span<const unsigned char>(reinterpret_cast<const unsigned char*>(data.data()),
                                              data.size()));
}

std::string AtomicWriter::Commit() {
  if (!f_) return "not open";
  std::FILE* f = f_;
  f_ = nullptr;
  bool ok = !failed_ && std::fflush(f) == 0 && ::fsync(::fileno(f)) == 0 &&
            ::fchmod(::fileno(f), 0644) == 0;
  std::string err = ok ? std::string() : sysError("write", tmp_);
  if (std::fclose(f) != 0 && ok) {
    ok = false;
    err = sysError("close", tmp_);
  }
  if (ok && ::rename(tmp_.c_str(), path_.c_str()) != 0) {
    ok = false;
    err = sysError("rename", path_);
  }
  if (!ok) ::unlink(tmp_.c_str());
  return err;
}

}  // namespace vantor::platform
