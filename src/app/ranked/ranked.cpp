/*
 * Follows a ranked run from its start to its end and sends its recording to a board over HTTP. The
 * run itself is a few flags: begin sets them and over, fed once per frame, reports the end. submit
 * puts a job in a queue shared with a worker thread started on first use; the worker calls
 * SubmitRun, which does the blocking requests, and poll hands the outcomes back in the order they
 * finished. The queue's mutex guards both lists and the stop flag.
 */
#include "app/ranked/ranked.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/files.h"

namespace vantor::app {

using nlohmann::json;

namespace {

// The board takes recordings up to this size.
constexpr std::size_t kMaxSubmit = 256 * 1024;

std::string upper(std::string s) {
  for (char& c : s) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
  return s;
}

// The "error" member of a JSON answer, else the status.
std::string why(const BoardReply& r) {
  const json j = json::parse(r.body, nullptr, false);
  if (j.is_object() && j.contains("error") && j["error"].is_string()) return j["error"].get<std::string>();
  return "status " + std::to_string(r.status);
}

SubmitOutcome failed(const Submission& s, const std::string& reason) {
  SubmitOutcome o;
  o.notice = "NOT SUBMITTED: " + upper(reason);
  o.line = "ranked run " + s.file + " not submitted: " + reason;
  return o;
}

}  // namespace

// For a host and port followed by /a/b/, origin keeps scheme, host and port, and prefix becomes
// /a/b, so that paths starting with a slash can be appended to it.
bool SplitBoardUrl(const std::string& url, std::string& origin, std::string& prefix) {
  std::size_t at;
  if (url.starts_with("http://")) at = 7;
  else if (url.starts_with("https://")) at = 8;
  else return false;
  const std::size_t slash = url.find('/', at);
  origin = url.substr(0, slash);
  // Nothing follows the scheme, so there is no host.
  if (origin.size() == at) return false;
  for (char c : origin)
    if (static_cast<unsigned char>(c) <= ' ' || c == '@' || c == '?' || c == '#') return false;
  prefix = slash == std::string::npos ? std::string() : url.substr(slash);
  while (!prefix.empty() && prefix.back() == '/') prefix.pop_back();
  return true;
}

SubmitOutcome SubmitRun(const Submission& s, BoardPost post) {
  std::string origin, prefix;
  if (!SplitBoardUrl(s.url, origin, prefix)) return failed(s, "the board is not an http:// or https:// address");
  if (s.name.empty()) return failed(s, "no boardName in options.json");
  std::string bytes;
  // Read before the first request, so a failed read leaves no new player on the board.
  if (const platform::ReadResult r = platform::ReadRegularFile(s.file, kMaxSubmit, bytes); !r.ok())
    return failed(s, r.error.empty() ? "cannot read the recording" : r.error);
  SubmitOutcome out;
  std::string key = s.key;
  if (key.empty()) {
    const BoardReply r = post({origin, prefix + "/api/v1/players", "", "application/json",
                               json{{"name", s.name}}.dump()});
    if (r.status == 0) return failed(s, "board unreachable (" + r.error + ")");
    if (r.status == 409) return failed(s, "the name " + s.name + " is taken");
    const json j = json::parse(r.body, nullptr, false);
    if (r.status != 201 || !j.is_object() || !j.contains("key") || !j["key"].is_string())
      return failed(s, "player refused: " + why(r));
    key = out.newKey = j["key"].get<std::string>();
    out.url = s.url;
    out.name = s.name;
  }
  const BoardReply r = post({origin, prefix + "/api/v1/replays", key, "application/octet-stream", bytes});
  SubmitOutcome res = r.status == 0     ? failed(s, "board unreachable (" + r.error + ")")
                      : r.status == 401 ? failed(s, "the board refused the key of " + s.name)
                      : r.status != 202 ? failed(s, why(r))
                                        : SubmitOutcome{};
  if (r.status == 202) {
    const json j = json::parse(r.body, nullptr, false);
    if (!j.is_object() || !j.contains("id") || !j["id"].is_string()) {
      res = failed(s, "the board's answer has no id");
    } else {
      res.ok = true;
      res.id = j["id"].get<std::string>();
      res.notice = "SUBMITTED " + upper(res.id);
      res.line = "ranked run " + s.file + " submitted: " + s.url + "/api/v1/replays/" + res.id;
    }
  }
  // failed() builds a fresh outcome, so a key obtained above is copied in here even when the
  // upload failed; without this the new player's key would be lost.
  res.newKey = out.newKey;
  res.url = out.url;
  res.name = out.name;
  return res;
}

struct RankedRun::Queue {
  std::mutex m;
  std::condition_variable cv;
  std::deque<Submission> todo;
  std::vector<SubmitOutcome> done;
  bool stop = false;
};

RankedRun::~RankedRun() {
  if (!q_) return;
  // Only signals: the detached worker holds its own reference to the queue, and a request under
  // way is not waited for.
  std::lock_guard lock(q_->m);
  q_->stop = true;
  q_->cv.notify_all();
}

void RankedRun::begin() {
  active_ = true;
  started_ = false;
  machineRanked_ = true;
}

bool RankedRun::over(bool playing) {
  if (!active_) return false;
  if (playing) started_ = true;
  // Idle frames before the game do not end the run: playing as false, true, false returns true on
  // the third call, once.
  if (!started_ || playing) return false;
  active_ = false;
  return true;
}

bool RankedRun::submit(Submission s) {
  if (!post_) return false;
  if (!q_) {
    q_ = std::make_shared<Queue>();
    // Detached: the game's end never waits for an answer.
    std::thread([q = q_, post = post_] {
      std::unique_lock lock(q->m);
      for (;;) {
        q->cv.wait(lock, [&] { return q->stop || !q->todo.empty(); });
        // Checked before the jobs, so those still waiting are dropped on stop.
        if (q->stop) return;
        const Submission job = std::move(q->todo.front());
        q->todo.pop_front();
        // Released during the requests, so submit and poll do not wait for the network.
        lock.unlock();
        SubmitOutcome o = SubmitRun(job, post);
        lock.lock();
        q->done.push_back(std::move(o));
      }
    }).detach();
  }
  std::lock_guard lock(q_->m);
  q_->todo.push_back(std::move(s));
  q_->cv.notify_all();
  return true;
}

std::optional<SubmitOutcome> RankedRun::poll() {
  if (!q_) return std::nullopt;
  std::lock_guard lock(q_->m);
  if (q_->done.empty()) return std::nullopt;
  SubmitOutcome o = std::move(q_->done.front());
  q_->done.erase(q_->done.begin());
  return o;
}

}  // namespace vantor::app
