#include "platform/files.h"

#include <cerrno>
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
