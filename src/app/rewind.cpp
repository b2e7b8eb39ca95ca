#include "app/rewind.h"

#include <algorithm>
#include <cstring>

namespace vantor::app {

namespace {

constexpr std::size_t kWords = sizeof(Snapshot) / 8;
constexpr std::size_t kTail = sizeof(Snapshot) % 8;
// A difference never needs more than this: a run header (4 bytes) per
// changed word at worst, plus the tail.
constexpr std::size_t kMaxDelta = kWords * 12 + 4 + kTail;

const std::uint8_t* bytes(const Snapshot& s) { return reinterpret_cast<const std::uint8_t*>(&s); }
std::uint8_t* bytes(Snapshot& s) { return reinterpret_cast<std::uint8_t*>(&s); }

void put16(std::uint8_t* p, std::size_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}
std::size_t get16(const std::uint8_t* p) { return p[0] | (std::size_t{p[1]} << 8); }

}  // namespace

Rewind::Rewind() : arena_(kArenaBytes), ring_(kMaxEntries) {}

void Rewind::Clear() {
  first_ = count_ = sinceKey_ = 0;
  next_ = 0;
}

std::size_t Rewind::Footprint() const {
  return arena_.capacity() + ring_.capacity() * sizeof(Entry) + sizeof(*this);
}

std::size_t Rewind::Used() const {
  if (count_ == 0) return 0;
  const Entry& o = ring_[first_];
  const Entry& n = ring_[(first_ + count_ - 1) % kMaxEntries];
  const std::size_t end = n.off + n.len;
  return end > o.off ? end - o.off : kArenaBytes - o.off + end;
}

// A difference: runs of [skip words (2 bytes)][changed words (2 bytes)]
// [the words], then the tail bytes as they are.
std::size_t Rewind::encodeDelta(const Snapshot& s, std::uint8_t* out) const {
  const std::uint8_t* a = bytes(newest_);
  const std::uint8_t* b = bytes(s);
  std::size_t n = 0, w = 0, last = 0;
  while (w < kWords) {
    if (std::memcmp(a + 8 * w, b + 8 * w, 8) == 0) {
      ++w;
      continue;
    }
    std::size_t e = w + 1;
    while (e < kWords && e - w < 0xFFFF && std::memcmp(a + 8 * e, b + 8 * e, 8) != 0) ++e;
    // Skips are bounded by the word count, well under 65 536.
    put16(out + n, w - last);
    put16(out + n + 2, e - w);
    std::memcpy(out + n + 4, b + 8 * w, 8 * (e - w));
    n += 4 + 8 * (e - w);
    last = w = e;
  }
  put16(out + n, kWords - last);
  put16(out + n + 2, 0);
  n += 4;
  std::memcpy(out + n, b + 8 * kWords, kTail);
  return n + kTail;
}

void Rewind::applyDelta(const std::uint8_t* p, std::size_t len, Snapshot& s) {
  std::uint8_t* d = bytes(s);
  std::size_t w = 0, i = 0;
  while (i + 4 <= len) {
    w += get16(p + i);
    const std::size_t run = get16(p + i + 2);
    i += 4;
    if (run == 0) break;
    std::memcpy(d + 8 * w, p + i, 8 * run);
    i += 8 * run;
    w += run;
  }
  std::memcpy(d + 8 * kWords, p + i, kTail);
}

void Rewind::dropOldestGroup() {
  do {
    first_ = (first_ + 1) % kMaxEntries;
    --count_;
  } while (count_ > 0 && !ring_[first_].key);
}

void Rewind::Push(const Snapshot& s, std::uint32_t tick) {
  const bool key = count_ == 0 || sinceKey_ + 1 >= kKeyEvery;
  const std::size_t need = key ? sizeof(Snapshot) : kMaxDelta;
  if (count_ == kMaxEntries) dropOldestGroup();
  std::size_t off = next_;
  if (off + need > kArenaBytes) off = 0;
  // Make room: the oldest entries that overlap [off, off + need) go, with
  // the rest of their group.
  while (count_ > 0) {
    const Entry& o = ring_[first_];
    const bool overlaps = o.off < off + need && off < o.off + o.len;
    if (!overlaps) break;
    dropOldestGroup();
  }
  const bool whole = key || count_ == 0;
  Entry e;
  e.off = static_cast<std::uint32_t>(off);
  e.key = whole;
  e.tick = tick;
  if (whole) {
    std::memcpy(arena_.data() + off, &s, sizeof(Snapshot));
    e.len = sizeof(Snapshot);
    sinceKey_ = 0;
  } else {
    e.len = static_cast<std::uint32_t>(encodeDelta(s, arena_.data() + off));
    ++sinceKey_;
  }
  ring_[(first_ + count_) % kMaxEntries] = e;
  ++count_;
  next_ = off + e.len;
  newest_ = s;
}

bool Rewind::Back(Snapshot& out) {
  if (count_ < 2) return false;
  next_ = at(count_ - 1).off;
  --count_;
  // Rebuild the new newest entry from the whole state of its group.
  int k = count_ - 1;
  while (!at(k).key) --k;
  std::memcpy(&newest_, arena_.data() + at(k).off, sizeof(Snapshot));
  for (int i = k + 1; i < count_; ++i) applyDelta(arena_.data() + at(i).off, at(i).len, newest_);
  sinceKey_ = count_ - 1 - k;
  out = newest_;
  return true;
}

}  // namespace vantor::app
