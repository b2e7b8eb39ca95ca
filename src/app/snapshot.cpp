/*
 * Packs the game, the synthesizer, the hand-off value and the statistics tracker into one
 * fixed-size byte image and unpacks it again. Saving, loading, checking, measuring and finding a
 * field all run the same walk with a different archive object, so they agree on the layout. A
 * state file puts a header with version, ROM set digest, length and checksum before that image,
 * and decoding tests these before it looks at the state itself.
 */
#include "app/snapshot.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <zlib.h>

#include "app/archive.h"

namespace vantor::app {

namespace {

constexpr char kMagic[8] = {'V', 'A', 'N', 'T', 'O', 'R', 'S', 'T'};
constexpr std::uint16_t kVersion = 1;
// Magic, version, ROM set digest, data length and CRC make 50 bytes; the last four start at
// offsets 8, 10, 42 and 46, which DecodeStateFile uses as literals.
constexpr std::size_t kHeader = 8 + 2 + 32 + 4 + 4;

// The one walk every use of a state goes through. Without a synthesizer
// its bytes are passed over.
template <class S>
void walk(S& s, game::Game& g, sound::Synth* synth, std::uint32_t& handOff, stats::Tracker& t) {
  g.serialize(s);
  if (synth) {
    synth->Serialize(s);
  } else {
    // The synthesizer's share is what remains of the total after the game, the tracker and the 4
    // bytes of handOff. Passing over exactly that many keeps the fields behind it at the same
    // offsets as in a walk with a synthesizer.
    archive::Measure m;
    g.serialize(m);
    t.serialize(m);
    s.Pass(kSnapshotBytes - m.Bytes() - 4);
  }
  s(handOff);
  t.serialize(s);
}

// Units walked only for the types of their fields (the Checker stores
// nothing in them).
struct Shapes {
  game::Game g;
  sound::Synth synth{std::span<const std::uint8_t>{}};
  std::uint32_t handOff = 0;
  stats::Tracker t;
};

Shapes& shapes() {
  // Built at the first call and shared by the size check, Ports and DecodeSnapshot.
  static Shapes s;
  return s;
}

// Finds where one field's bytes begin in a walk.
class Find : public archive::Plain<Find> {
 public:
  static constexpr bool kLoading = false;
  explicit Find(const void* field) : field_(field) {}
  template <typename T>
  void operator()(T& v) {
    // Fields are told apart by address, so the walk must run over the very object that field_
    // points into.
    if (static_cast<const void*>(&v) == field_) at = n_;
    n_ += archive::bytesOf<T>();
  }
  // Such a bool takes 4 bytes in the image, so counting its size in memory would shift every later
  // offset.
  void asInt32(bool&) { n_ += 4; }
  void queue(std::vector<std::uint8_t>&, std::size_t n) { n_ += 1 + n; }
  template <typename T>
  void skip(T&) {}
  void Pass(std::size_t n) { n_ += n; }
  std::size_t at = 0;

 private:
  const void* field_;
  std::size_t n_ = 0;
};

void putLE(std::vector<std::uint8_t>& out, std::uint64_t v, int bytes) {
  // Low byte first whatever the host's order: 1 in two bytes gives 01 00.
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

std::uint64_t getLE(const std::uint8_t* p, int bytes) {
  std::uint64_t v = 0;
  for (int i = 0; i < bytes; ++i) v |= std::uint64_t{p[i]} << (8 * i);
  return v;
}

}  // namespace

Snapshot::Snapshot() {
  static const std::array<std::uint8_t, kSnapshotBytes> kFresh = [] {
    // A unit's walk that grew without the size growing with it would write
    // past every snapshot: stop at the first one instead.
    Shapes& u = shapes();
    archive::Measure m;
    // The real synthesizer must be walked here: without one, the gap is computed from
    // kSnapshotBytes and the total would match whatever the units' sizes.
    walk(m, u.g, &u.synth, u.handOff, u.t);
    if (m.Bytes() != kSnapshotBytes) {
      std::fprintf(stderr, "vantor: the units' state is %zu bytes, kSnapshotBytes says %zu\n", m.Bytes(),
                   kSnapshotBytes);
      std::abort();
    }
    std::array<std::uint8_t, kSnapshotBytes> d{};
    auto g = std::make_unique<game::Game>();
    stats::Tracker t;
    std::uint32_t handOff = 0;
    archive::Writer w(d.data());
    walk(w, *g, nullptr, handOff, t);
    return d;
  }();
  data = kFresh;
}

std::array<std::uint8_t, 5> Ports(const Snapshot& s) {
  // The offsets hold for every snapshot, because the walk's layout is fixed, so they are searched
  // for once.
  static const std::array<std::size_t, 5> kAt = [] {
    Shapes& u = shapes();
    std::array<std::size_t, 5> at{};
    int i = 0;
    for (const std::uint8_t* f : {&u.g.In0, &u.g.In1, &u.g.In2, &u.g.Dsw0, &u.g.Dsw1}) {
      Find find(f);
      walk(find, u.g, &u.synth, u.handOff, u.t);
      at[i++] = find.at;
    }
    return at;
  }();
  std::array<std::uint8_t, 5> p{};
  for (int i = 0; i < 5; ++i) p[i] = s.data[kAt[i]];
  return p;
}

void Capture(const game::Game& g, sound::Synth* s, std::uint32_t handOff, const stats::Tracker& t,
             Snapshot& out) {
  // The Writer only reads what it walks.
  archive::Writer w(out.data.data());
  // The casts are needed because walk takes mutable references, as loading writes through them.
  walk(w, const_cast<game::Game&>(g), s, handOff, const_cast<stats::Tracker&>(t));
}

void Restore(const Snapshot& in, game::Game& g, sound::Synth* s, std::uint32_t& handOff,
             stats::Tracker& t) {
  archive::Reader r(in.data.data());
  walk(r, g, s, handOff, t);
}

void EncodeSnapshot(const Snapshot& s, std::vector<std::uint8_t>& out) {
  out.insert(out.end(), s.data.begin(), s.data.end());
}

std::size_t SnapshotBytes() { return kSnapshotBytes; }

std::string DecodeSnapshot(std::span<const std::uint8_t> data, Snapshot& out) {
  // Checked first, since the Checker gets a bare pointer and no length.
  if (data.size() != SnapshotBytes()) return "wrong length";
  Shapes& u = shapes();
  archive::Checker c(data.data());
  walk(c, u.g, &u.synth, u.handOff, u.t);
  if (!c.Error().empty()) return c.Error();
  // Reached only after the whole walk passed, so a rejected state leaves out as it was.
  std::memcpy(out.data.data(), data.data(), kSnapshotBytes);
  return {};
}

std::vector<std::uint8_t> EncodeStateFile(const Snapshot& s, const assets::Digest& romSet) {
  std::vector<std::uint8_t> data;
  EncodeSnapshot(s, data);
  std::vector<std::uint8_t> out(kMagic, kMagic + 8);
  putLE(out, kVersion, 2);
  out.insert(out.end(), romSet.begin(), romSet.end());
  putLE(out, data.size(), 4);
  // The checksum covers the state's bytes only, not the header.
  putLE(out, crc32(0, data.data(), static_cast<uInt>(data.size())), 4);
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

std::string DecodeStateFile(std::span<const std::uint8_t> file, const assets::Digest& romSet,
                            Snapshot& out, bool* impossible) {
  if (impossible) *impossible = false;
  // The size test comes first, so that the fixed header offsets below can be read.
  if (file.size() < kHeader || std::memcmp(file.data(), kMagic, 8) != 0) return "not a state file";
  const auto version = getLE(file.data() + 8, 2);
  if (version > kVersion) return "made by a newer version";
  if (version != kVersion) return "unknown version";
  if (std::memcmp(file.data() + 10, romSet.data(), romSet.size()) != 0) return "another ROM set";
  const auto len = getLE(file.data() + 42, 4);
  const auto crc = getLE(file.data() + 46, 4);
  const auto data = file.subspan(kHeader);
  // The length must match exactly; surplus bytes are refused as well.
  if (data.size() != len) return "truncated";
  if (crc32(0, data.data(), static_cast<uInt>(data.size())) != crc) return "damaged";
  auto e = DecodeSnapshot(data, out);
  // Set only when the checksum held but the state failed its check, which tells such a file from a
  // damaged one.
  if (impossible) *impossible = !e.empty();
  return e;
}

std::string TrialFrame(const Snapshot& s, const game::Game& g) {
  // Starts from a copy of g, so what the walk does not restore is there too, and g itself never
  // runs the frame.
  auto copy = std::make_unique<game::Game>(g);
  // Cleared before the frame runs, so the trial's events do not reach g's listener.
  copy->OnEvent = nullptr;
  copy->OnEventCtx = nullptr;
  stats::Tracker t;
  std::uint32_t handOff = 0;
  Restore(s, *copy, nullptr, handOff, t);
  if (copy->Frame()) return {};
  return copy->StopMessage();
}

}  // namespace vantor::app
