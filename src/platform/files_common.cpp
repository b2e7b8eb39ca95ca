// The parts of files.h that are the same on every system, built on the
// system-specific ones in files.cpp (POSIX) and files_win.cpp (Windows).
#include "platform/files.h"

#include <functional>
#include <limits>
#include <new>

#include "platform/boundedread.h"

namespace vantor::platform {

// The last ".tmp" decides, so a name that itself contains ".tmp" earlier is still judged by its
// ending. A name that starts with its only ".tmp" is refused, as nothing would be left for the
// target.
bool IsTemporaryName(std::string_view name) {
  const std::size_t at = name.rfind(".tmp");
  if (at == std::string_view::npos || at == 0) return false;
  const std::string_view tail = name.substr(at + 4);
  const auto alnum = [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
  };
  // POSIX: six letters or digits (mkstemp).
  if (tail.size() == 6) {
    bool all = true;
    for (char c : tail) all = all && alnum(c);
    if (all) return true;
  }
  // Windows: process id, counter and clock, as digits joined by '-'.
  int groups = 0;
  std::size_t digits = 0;
  for (char c : tail) {
    if (c >= '0' && c <= '9') {
      ++digits;
    } else if (c == '-' && digits > 0) {
      ++groups;
      digits = 0;
    } else {
      return false;
    }
  }
  // The third group has no '-' after it, so it shows up as leftover digits: "12-3-45" ends with
  // groups 2 and digits 2 and passes, while "12-3" and "12-3-" fail.
  return digits > 0 && groups == 2;
}

void ReadBounded(const std::string& path, std::size_t limit, ReadResult& r, std::string& out,
                 const std::function<long long(char* buf, std::size_t n, std::string& error)>& chunk) {
  const auto tooLarge = [&] {
    r.state = ReadState::TooLarge;
    r.error = path + ": more than " + std::to_string(limit) + " bytes";
  };
  if (r.size > limit) {
    tooLarge();
    return;
  }
  std::string data;
  try {
    data.reserve(static_cast<std::size_t>(r.size));
    char buf[65536];
    // The file may grow while it is read: stop one byte past the limit.
    while (true) {
      // With a limit of 10 and 10 bytes read, room is 1: a chunk of 0 then means an exact fit and
      // a chunk of 1 means too large. The subtraction cannot wrap, because the loop ends as soon
      // as data passes the limit.
      const std::size_t room = limit - data.size() < sizeof buf ? limit - data.size() + 1 : sizeof buf;
      std::string error;
      const long long n = chunk(buf, room, error);
      if (n < 0) {
        r.state = ReadState::Failed;
        r.error = error;
        break;
      }
      if (n == 0) break;
      data.append(buf, static_cast<std::size_t>(n));
      if (data.size() > limit) {
        tooLarge();
        break;
      }
    }
  } catch (const std::bad_alloc&) {
    r.state = ReadState::Failed;
    r.error = path + ": not enough memory to read it";
  }
  // out changes only on success; a partial read is dropped with data.
  if (r.ok()) out = std::move(data);
}

std::string AtomicWriter::Write(std::string_view data) {
  return Write(std::span<const unsigned char>(reinterpret_cast<const unsigned char*>(data.data()),
                                              data.size()));
}

bool ReadFile(const std::string& path, std::string& out) {
  return ReadRegularFile(path, std::numeric_limits<std::size_t>::max() - 1, out).ok();
}

std::string WriteFileAtomic(const std::string& path, std::string_view data) {
  AtomicWriter w;
  // An early return leaves the temporary to w's destructor, which removes it; the target is not
  // touched before Commit.
  if (auto e = w.Open(path); !e.empty()) return e;
  if (auto e = w.Write(data); !e.empty()) return e;
  return w.Commit();
}

// Climbs to the nearest ancestor that exists: for "a/b/c" with only "a" present it tries "a/b/c",
// "a/b", then "a". An empty result means no obstacle was found, also when nothing on the way
// exists.
std::string FolderProblem(const std::string& dir) {
  std::string cur = dir;
  while (!cur.empty()) {
    if (Exists(cur)) return IsFolder(cur) ? std::string() : cur + ": not a folder";
    const std::size_t sep = cur.find_last_of("/\\");
    if (sep == std::string::npos || sep == 0) return {};
    cur.resize(sep);
  }
  return {};
}

SettingsLoad LoadSettings(const std::string& path,
                          const std::function<bool(const std::string&)>& decode) {
  SettingsLoad r;
  if (path.empty()) return r;
  std::string text;
  const ReadResult read = ReadRegularFile(path, kSettingsFileLimit, text);
  // A missing file is a normal first start, not damage. Every other failed read, and text that
  // decode refuses, goes on to be kept aside below.
  if (read.state == ReadState::Missing) return r;
  if (read.ok() && decode(text)) {
    r.used = true;
    return r;
  }
  r.damaged = true;
  const std::size_t slash = path.rfind('/');
  std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
  for (char& c : name) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
  std::string keptAs;
  if (KeepDamaged(path, keptAs).empty()) {
    r.kept = true;
    // Relies on keptAs being path plus a suffix: for "options.json" kept with ".bad", the loop
    // below turns the notice into "OPTIONS.JSON DAMAGED: KEPT AS OPTIONS.JSON.BAD".
    r.notice = name + " DAMAGED: KEPT AS " + name + keptAs.substr(path.size());
    for (char& c : r.notice) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
  } else {
    r.notice = name + " DAMAGED: DEFAULTS IN USE";
  }
  return r;
}

}  // namespace vantor::platform
