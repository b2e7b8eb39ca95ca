// The rewind history: the states at the starts of the latest ticks, newest
// last, in one arena allocated up front. Every 60th entry is a whole state;
// the others hold only the runs of 8-byte words that differ from the entry
// before them. When the arena or the entry count is used up the oldest
// group (a whole state and the differences after it) goes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/snapshot.h"

namespace vantor::app {

class Rewind {
 public:
  static constexpr int kMaxEntries = 75 * 60;  // 75 seconds
  static constexpr std::size_t kArenaBytes = 7u << 20;
  static constexpr int kKeyEvery = 60;

  Rewind();
  Rewind(const Rewind&) = delete;
  Rewind& operator=(const Rewind&) = delete;

  void Clear();
  // Adds s as the newest entry, tagged with the tick it starts (a
  // recording's tick number, so a replay finds where a rewind landed).
  // Allocates nothing.
  void Push(const Snapshot& s, std::uint32_t tick = 0);
  // Drops the newest entry and puts the one before it into out (it becomes
  // the newest). False, and nothing changes, with fewer than two entries.
  bool Back(Snapshot& out);

  int Size() const { return count_; }
  // The tag of the newest entry (0 when empty).
  std::uint32_t NewestTick() const { return count_ ? ring_[(first_ + count_ - 1) % kMaxEntries].tick : 0; }
  // Bytes the entries take in the arena now, and what the history holds
  // in all: the arena and the entry table as allocated, and the object.
  std::size_t Used() const;
  std::size_t Footprint() const;

 private:
  struct Entry {
    std::uint32_t off = 0, len = 0;
    std::uint32_t tick = 0;
    bool key = false;
  };
  Entry& at(int i) { return ring_[(first_ + i) % kMaxEntries]; }  // i = 0: oldest
  void dropOldestGroup();
  std::size_t encodeDelta(const Snapshot& s, std::uint8_t* out) const;
  static void applyDelta(const std::uint8_t* p, std::size_t len, Snapshot& s);

  std::vector<std::uint8_t> arena_;
  std::vector<Entry> ring_;
  int first_ = 0, count_ = 0;
  int sinceKey_ = 0;       // entries after the newest whole state
  std::size_t next_ = 0;   // arena offset of the next entry
  Snapshot newest_{};      // the newest entry, whole
};

}  // namespace vantor::app
