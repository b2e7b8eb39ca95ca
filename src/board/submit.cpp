/*
 * Submits a replay to a board over HTTP and returns an empty string, or the text of what stopped
 * it. The name, file and URL are checked before any request is made. The key is then the caller's,
 * else the one kept for this board and name, else a new one from registering the player. A new key
 * is stored before the replay is posted, so a failed upload can be repeated under the same name.
 */
#include "board/submit.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include "board/keys.h"
#include "board/upload.h"
#include "platform/files.h"

namespace vantor::board {

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// Replaces path atomically with a file of mode 0600.
std::string writePrivate(const std::string& path, const std::string& text) {
  std::error_code ec;
  fs::create_directories(fs::path(path).parent_path(), ec);
  // The temporary file sits beside the target so that rename stays within one file system and
  // replaces it in one step; the process id keeps two processes off each other's file.
  const std::string tmp = path + ".tmp" + std::to_string(getpid());
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return "cannot write " + path;
  bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  // The call stands before && so that it runs even after a failed write. The data must reach the
  // disk before the rename makes it the current file.
  ok = ::fsync(fd) == 0 && ok;
  ok = ::close(fd) == 0 && ok;
  if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
    std::remove(tmp.c_str());
    return "cannot write " + path;
  }
  return {};
}

std::string trimUrl(std::string u) {
  while (!u.empty() && u.back() == '/') u.pop_back();
  return u;
}

}  // namespace

std::string DefaultKeysFile() {
  const char* x = std::getenv("XDG_CONFIG_HOME");
  const char* h = std::getenv("HOME");
  // A variable that is set but empty counts as unset. With neither available the path is relative
  // to the working directory.
  std::string base = x && *x ? x : (h && *h ? std::string(h) + "/.config" : std::string("."));
  return base + "/vantor/board-keys.json";
}

std::string Submit(const SubmitArgs& a, std::string& out) {
  if (!ValidName(a.name)) return "a name is 1-12 of A-Z, 0-9, space, '.' and '-'";
  std::string bytes;
  if (const platform::ReadResult r = platform::ReadRegularFile(a.file, kMaxUpload, bytes); !r.ok())
    return "reading " + (r.error.empty() ? a.file : r.error);
  const std::string url = trimUrl(a.url);
  if (!(url.starts_with("http://") || url.starts_with("https://"))) return "the board's URL is http:// or https://";
  httplib::Client cli(url);
  cli.set_connection_timeout(10, 0);
  cli.set_read_timeout(30, 0);

  const std::string keysFile = a.keysFile.empty() ? DefaultKeysFile() : a.keysFile;
  json keys = json::object();
  {
    std::string text;
    if (platform::ReadRegularFile(keysFile, 1u << 20, text).ok()) {
      keys = json::parse(text, nullptr, false);
      // Stopping here keeps a later write from replacing a file that may still hold the keys of
      // other names.
      if (keys.is_discarded() || !keys.is_object()) return keysFile + " is damaged: move it aside";
    }
  }
  const std::string slot = url + " " + NameKey(a.name);
  std::string key = a.key;
  if (key.empty() && keys.contains(slot) && keys[slot].is_string()) key = keys[slot].get<std::string>();
  if (key.empty()) {
    auto r = cli.Post("/api/v1/players", json{{"name", a.name}}.dump(), "application/json");
    if (!r) return "cannot reach " + url + ": " + httplib::to_string(r.error());
    if (r->status == 409) return "the name " + a.name + " is taken on " + url + " (give its key with --key=KEY)";
    const json j = json::parse(r->body, nullptr, false);
    if (r->status != 201 || j.is_discarded() || !j.contains("key"))
      return "the board refused the player (" + std::to_string(r->status) + ")";
    key = j["key"].get<std::string>();
    keys[slot] = key;
    // The player already exists on the board by now, so a failed write puts the key in the
    // message; otherwise it would be lost with the process.
    if (auto e = writePrivate(keysFile, keys.dump(2) + "\n"); !e.empty())
      return e + " (the key of " + a.name + " is " + key + ")";
  }
  httplib::Headers h{{"Authorization", "Bearer " + key}};
  auto r = cli.Post("/api/v1/replays", h, bytes, "application/octet-stream");
  if (!r) return "cannot reach " + url + ": " + httplib::to_string(r.error());
  const json j = json::parse(r->body, nullptr, false);
  // A JSON reply with an "error" string supplies the reason; otherwise the raw body is shown.
  const std::string why = !j.is_discarded() && j.contains("error") && j["error"].is_string() ? j["error"].get<std::string>() : r->body;
  if (r->status != 202) return "the board refused the replay (" + std::to_string(r->status) + "): " + why;
  out = "submitted " + j.value("id", "") + " (" + j.value("status", "") + "): " + url + "/api/v1/replays/" +
        j.value("id", "") + "\n";
  return {};
}

}  // namespace vantor::board
