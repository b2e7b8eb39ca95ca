// Submissions a minute from one address or one player.
#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

namespace vantor::board {

class RateLimit {
 public:
  explicit RateLimit(int perMinute) : limit_(perMinute) {}
  // Counts one submission by each key at nowMs; false (and the seconds
  // until one is allowed) when any key is over its limit, and then
  // nothing is counted.
  bool Take(const std::string& a, const std::string& b, std::int64_t nowMs, int& retryAfter);

 private:
  int wait(std::deque<std::int64_t>& q, std::int64_t nowMs);
  int limit_;
  std::mutex m_;
  std::unordered_map<std::string, std::deque<std::int64_t>> seen_;
};

}  // namespace vantor::board
