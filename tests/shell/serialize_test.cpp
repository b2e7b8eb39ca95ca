// Every unit with running state lists each of its members in serialize(s):
// as state or as s.skip. These tests see the whole object, byte by byte,
// so a member added without its line fails here at once: the member's
// bytes are in no line of the walk, and a unit filled with a pattern or
// random values does not come back whole from a round trip.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/archive.h"
#include "app/snapshot.h"
#include "game/game.h"
#include "sound/board.h"
#include "sound/synth.h"
#include "stats/tracker.h"

namespace vantor::shell {
namespace {

namespace ar = app::archive;

// What the walk says of one member: where it lies in the unit's object
// and how a test may fill it.
struct Line {
  enum Kind { Bytes, Bool, Queue, Skip };
  std::size_t off, size;
  Kind kind;
  std::size_t align = 1;
  std::vector<std::uint8_t>* queue = nullptr;
  std::size_t room = 0;
};

// An archive that records the lines of a walk over one object.
class Map : public ar::Plain<Map> {
 public:
  static constexpr bool kLoading = false;
  Map(const void* base, std::size_t size) : base_(static_cast<const unsigned char*>(base)), size_(size) {}
  template <typename T>
  void operator()(T& v) {
    add(&v, sizeof v, kindOf<T>(), alignof(T));
  }
  void asInt32(bool& b) { add(&b, 1, Line::Bool, 1); }
  void queue(std::vector<std::uint8_t>& q, std::size_t n) {
    add(&q, sizeof q, Line::Queue, alignof(std::vector<std::uint8_t>));
    lines.back().queue = &q;
    lines.back().room = n;
  }
  template <typename T>
  void skip(T& v) {
    add(&v, sizeof v, Line::Skip, alignof(T));
  }
  std::vector<Line> lines;
  std::string error;

 private:
  template <typename T>
  static constexpr Line::Kind kindOf() {
    if constexpr (ar::IsArray<T>::value)
      return kindOf<typename T::value_type>();
    else
      return std::is_same_v<T, bool> ? Line::Bool : Line::Bytes;
  }
  void add(const void* p, std::size_t n, Line::Kind k, std::size_t align) {
    const auto* c = static_cast<const unsigned char*>(p);
    if (c < base_ || c + n > base_ + size_) {
      error = "a line walks outside the object";
      return;
    }
    lines.push_back({static_cast<std::size_t>(c - base_), n, k, align});
  }
  const unsigned char* base_;
  std::size_t size_;
};

// The runs of bytes between the lines of a walk (and after the last) that
// can be padding: those the next member's alignment (T's, at the end)
// leaves. A longer run holds a member that has no line.
template <typename T>
std::vector<std::pair<std::size_t, std::size_t>> alignmentGaps(std::vector<Line> lines) {
  const auto up = [](std::size_t v, std::size_t a) { return (v + a - 1) / a * a; };
  std::sort(lines.begin(), lines.end(), [](const Line& x, const Line& y) { return x.off < y.off; });
  std::vector<std::pair<std::size_t, std::size_t>> gaps;
  std::size_t end = 0;
  const auto gap = [&](std::size_t next, std::size_t align) {
    if (next > end && up(end, align) == next) gaps.emplace_back(end, next);
  };
  for (const Line& l : lines) {
    gap(l.off, l.align);
    end = std::max(end, l.off + l.size);
  }
  gap(sizeof(T), alignof(T));
  return gaps;
}

// Units whose padding the compiler tells exactly (__builtin_clear_padding
// on plain data; this compiler misses the padding after an array of
// structs, as in the tracker, so it is asked only for the machine).
template <typename T>
constexpr bool kCompilerPadding = std::is_same_v<T, game::Game>;

// The bytes of T that belong to a member (padding is no state): as the
// compiler tells, or all but the alignment gaps between the walk's lines.
template <typename T>
std::vector<bool> memberBytes(const std::vector<Line>& lines) {
  std::vector<bool> m(sizeof(T), true);
  if constexpr (kCompilerPadding<T>) {
    auto buf = std::make_unique<unsigned char[]>(sizeof(T));
    std::memset(buf.get(), 0xFF, sizeof(T));
    __builtin_clear_padding(reinterpret_cast<T*>(buf.get()));
    for (std::size_t i = 0; i < sizeof(T); ++i) m[i] = buf[i] != 0;
  } else {
    for (const auto& [from, to] : alignmentGaps<T>(lines))
      for (std::size_t i = from; i < to; ++i) m[i] = false;
  }
  return m;
}

// How each walk reaches the unit (the synthesizer's goes through its lock).
template <typename S>
void walk(game::Game& u, S& s) { u.serialize(s); }
template <typename S>
void walk(sound::Board& u, S& s) { u.serialize(s); }
template <typename S>
void walk(sound::Synth& u, S& s) { u.Serialize(s); }
template <typename S>
void walk(stats::Tracker& u, S& s) { u.serialize(s); }

template <typename U>
std::vector<Line> linesOf(U& u, std::string& error) {
  Map m(&u, sizeof(U));
  walk(u, m);
  error = m.error;
  return m.lines;
}

// Every byte of every member lies in exactly one line of the walk.
template <typename U>
void expectEveryMemberWalked(U& u, const char* name) {
  std::string error;
  const auto lines = linesOf(u, error);
  ASSERT_EQ(error, "") << name;
  const auto member = memberBytes<U>(lines);
  std::vector<int> seen(sizeof(U), 0);
  for (const Line& l : lines)
    for (std::size_t i = l.off; i < l.off + l.size; ++i) ++seen[i];
  for (std::size_t i = 0; i < sizeof(U); ++i) {
    ASSERT_LE(seen[i], 1) << name << ": byte " << i << " is in two lines of serialize";
    if (member[i]) {
      ASSERT_EQ(seen[i], 1) << name << ": byte " << i << " of " << sizeof(U)
                            << " belongs to a member that serialize does not list";
    }
  }
}

// Fills every member byte of u but the skipped ones: with `pattern`, or
// with random values when pattern is negative. Bools get 0 or 1, queues a
// length up to their room.
template <typename U>
void fill(U& u, int pattern, std::mt19937& rng) {
  std::string error;
  const auto lines = linesOf(u, error);
  const auto member = memberBytes<U>(lines);
  auto* p = reinterpret_cast<unsigned char*>(&u);
  std::vector<Line::Kind> kind(sizeof(U), Line::Bytes);
  std::vector<bool> leave(sizeof(U), false);
  for (const Line& l : lines) {
    for (std::size_t i = l.off; i < l.off + l.size; ++i) {
      kind[i] = l.kind;
      leave[i] = l.kind == Line::Skip || l.kind == Line::Queue;
    }
    if (l.kind == Line::Queue) {
      l.queue->resize(pattern >= 0 ? l.room : rng() % (l.room + 1));
      for (auto& b : *l.queue) b = static_cast<std::uint8_t>(pattern >= 0 ? pattern : rng());
    }
  }
  for (std::size_t i = 0; i < sizeof(U); ++i) {
    if (!member[i] || leave[i]) continue;
    const unsigned v = pattern >= 0 ? static_cast<unsigned>(pattern) : rng();
    p[i] = static_cast<unsigned char>(kind[i] == Line::Bool ? (v & 1) | (pattern > 0) : v);
  }
}

// a and b agree on every member byte but the skipped ones, and on queues.
template <typename U>
void expectSameState(U& a, U& b, const char* name) {
  std::string error;
  const auto lines = linesOf(a, error);
  const auto bLines = linesOf(b, error);
  const auto member = memberBytes<U>(lines);
  std::vector<bool> leave(sizeof(U), false);
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const Line& l = lines[k];
    for (std::size_t i = l.off; i < l.off + l.size; ++i)
      leave[i] = l.kind == Line::Skip || l.kind == Line::Queue;
    if (l.kind == Line::Queue) {
      ASSERT_EQ(*l.queue, *bLines[k].queue) << name;
    }
  }
  const auto* pa = reinterpret_cast<const unsigned char*>(&a);
  const auto* pb = reinterpret_cast<const unsigned char*>(&b);
  for (std::size_t i = 0; i < sizeof(U); ++i) {
    if (member[i] && !leave[i]) {
      ASSERT_EQ(pa[i], pb[i]) << name << ": byte " << i << " of " << sizeof(U) << " did not come back";
    }
  }
}

template <typename U>
std::vector<std::uint8_t> save(U& u) {
  ar::Measure m;
  walk(u, m);
  std::vector<std::uint8_t> out(m.Bytes());
  ar::Writer w(out.data());
  walk(u, w);
  return out;
}

// Filled a (with each pattern and three random fills), written, read into
// a fresh b: b holds the whole state of a, and writes the same bytes.
template <typename U, typename Make>
void expectRoundTrip(Make make, const char* name) {
  std::mt19937 rng(20261231);
  for (int pattern : {0xA5, 0x5A, 0x00, -1, -1, -1}) {
    SCOPED_TRACE(pattern);
    auto a = make(), b = make();
    fill(*a, pattern, rng);
    const auto bytes = save(*a);
    ar::Reader r(bytes.data());
    walk(*b, r);
    expectSameState(*a, *b, name);
    EXPECT_EQ(save(*b), bytes) << name;
  }
}

std::unique_ptr<sound::Synth> newSynth() {
  return std::make_unique<sound::Synth>(std::span<const std::uint8_t>{});
}

TEST(Serialize, EveryMemberOfEveryUnitIsInItsWalk) {
  auto g = std::make_unique<game::Game>();
  expectEveryMemberWalked(*g, "game::Game");
  auto b = std::make_unique<sound::Board>();
  expectEveryMemberWalked(*b, "sound::Board");
  auto s = newSynth();
  expectEveryMemberWalked(*s, "sound::Synth");
  auto t = std::make_unique<stats::Tracker>();
  expectEveryMemberWalked(*t, "stats::Tracker");
}

// The check above sees each line of today's walks missing: without it,
// some byte of that member is unlisted.
template <typename U>
void expectEachLineMissed(U& u, const char* name) {
  std::string error;
  const auto lines = linesOf(u, error);
  for (std::size_t k = 0; k < lines.size(); ++k) {
    auto fewer = lines;
    fewer.erase(fewer.begin() + static_cast<std::ptrdiff_t>(k));
    const auto member = memberBytes<U>(fewer);
    bool seen = false;
    for (std::size_t i = lines[k].off; i < lines[k].off + lines[k].size; ++i) seen = seen || member[i];
    EXPECT_TRUE(seen) << name << ": a missing line for the member at byte " << lines[k].off
                      << " would pass unseen (move it next to members of its alignment)";
  }
}

TEST(Serialize, AMissingLineOfAnyMemberWouldBeSeen) {
  auto g = std::make_unique<game::Game>();
  expectEachLineMissed(*g, "game::Game");
  auto b = std::make_unique<sound::Board>();
  expectEachLineMissed(*b, "sound::Board");
  auto s = newSynth();
  expectEachLineMissed(*s, "sound::Synth");
  auto t = std::make_unique<stats::Tracker>();
  expectEachLineMissed(*t, "stats::Tracker");
}

TEST(Serialize, MachineComesBackWhole) {
  expectRoundTrip<game::Game>([] { return std::make_unique<game::Game>(); }, "game::Game");
}

TEST(Serialize, SoundBoardComesBackWhole) {
  expectRoundTrip<sound::Board>([] { return std::make_unique<sound::Board>(); }, "sound::Board");
}

TEST(Serialize, SynthesizerComesBackWhole) {
  expectRoundTrip<sound::Synth>(newSynth, "sound::Synth");
}

TEST(Serialize, TrackerGameFiguresComeBackWhole) {
  expectRoundTrip<stats::Tracker>([] { return std::make_unique<stats::Tracker>(); }, "stats::Tracker");
}

// The walks together are the state file's data: the machine, the
// synthesizer, the 4-byte hand-off counter, the tracker.
TEST(Serialize, UnitsTogetherMakeTheStateData) {
  auto g = std::make_unique<game::Game>();
  auto s = newSynth();
  stats::Tracker t;
  EXPECT_EQ(save(*g).size() + save(*s).size() + 4 + save(t).size(), app::kSnapshotBytes);
  EXPECT_EQ(save(*g).size(), 4633u);
  EXPECT_EQ(save(*s).size(), 1490u);
  EXPECT_EQ(save(t).size(), 128u);
}

}  // namespace
}  // namespace vantor::shell
