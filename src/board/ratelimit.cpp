#include "board/ratelimit.h"

#include <algorithm>

namespace vantor::board {

namespace {
constexpr std::int64_t kWindowMs = 60'000;
}

int RateLimit::wait(std::deque<std::int64_t>& q, std::int64_t nowMs) {
  while (!q.empty() && q.front() <= nowMs - kWindowMs) q.pop_front();
  if (static_cast<int>(q.size()) < limit_) return 0;
  // The oldest submission of the window leaves it then.
  return static_cast<int>(std::max<std::int64_t>(1, (q.front() + kWindowMs - nowMs + 999) / 1000));
}

bool RateLimit::Take(const std::string& a, const std::string& b, std::int64_t nowMs, int& retryAfter) {
  std::lock_guard lk(m_);
  // A map that only grows would be a way to fill the memory: idle keys go.
  if (seen_.size() > 100'000)
    std::erase_if(seen_, [&](auto& kv) { return kv.second.empty() || kv.second.back() <= nowMs - kWindowMs; });
  auto& qa = seen_["a:" + a];
  auto& qb = seen_["p:" + b];
  retryAfter = std::max(wait(qa, nowMs), wait(qb, nowMs));
  if (retryAfter > 0) return false;
  qa.push_back(nowMs);
  qb.push_back(nowMs);
  return true;
}

}  // namespace vantor::board
