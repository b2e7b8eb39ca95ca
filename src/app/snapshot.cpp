#include "app/snapshot.h"

#include <cmath>
#include <cstring>

#include <zlib.h>

namespace vantor::app {

namespace {

// The bits of a double and back (memcpy: the browser build's library has no
// std::bit_cast).
std::uint64_t doubleBits(double v) {
  std::uint64_t u;
  std::memcpy(&u, &v, sizeof u);
  return u;
}

double bitsDouble(std::uint64_t u) {
  double v;
  std::memcpy(&v, &u, sizeof v);
  return v;
}

constexpr char kMagic[8] = {'V', 'A', 'N', 'T', 'O', 'R', 'S', 'T'};
constexpr std::uint16_t kVersion = 1;
constexpr std::size_t kHeader = 8 + 2 + 32 + 4 + 4;

// Calls f on every field of s in file order. f takes a reference to an
// unsigned or signed integer, a double, or a byte array.
template <typename S, typename F>
void eachField(S& s, F&& f) {
  f(s.ram);
  f(s.vram);
  f(s.cram);
  f(s.spr);
  f(s.spr2);
  for (auto* b : {&s.in0, &s.in1, &s.in2, &s.dsw0, &s.dsw1, &s.soundLatch, &s.flip, &s.nmi,
                  &s.vpos, &s.irqLast, &s.aimD, &s.aimE, &s.stopped, &s.stopState, &s.stopSub})
    f(*b);
  f(s.ix);
  f(s.iy);
  f(s.stopAddr);
  f(s.soundIRQ);
  auto& y = s.synth;
  f(y.ram);
  f(y.reg[0]);
  f(y.reg[1]);
  f(y.filter);
  f(y.pendingCount);
  f(y.pending);
  f(y.tickAcc);
  for (auto& v : y.counter) f(v);
  for (auto& v : y.level) f(v);
  for (auto& v : y.lp) f(v);
  f(y.hpX);
  f(y.hpY);
  f(y.ticks);
  f(s.handOff);
  for (auto& c : s.gameP) {
    for (auto* v : {&c.Games, &c.Shots, &c.Hits, &c.Kills}) f(*v);
    for (auto& v : c.Stage) f(v);
    for (auto* v : {&c.Bosses, &c.Rescued, &c.Deaths, &c.Cleared, &c.BestChain}) f(*v);
  }
  f(s.players);
  f(s.cur);
  f(s.playing);
  f(s.high);
}

template <typename T>
constexpr bool isByteArray = false;
template <std::size_t N>
constexpr bool isByteArray<std::array<std::uint8_t, N>> = true;

void putLE(std::vector<std::uint8_t>& out, std::uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

std::uint64_t getLE(const std::uint8_t* p, int bytes) {
  std::uint64_t v = 0;
  for (int i = 0; i < bytes; ++i) v |= std::uint64_t{p[i]} << (8 * i);
  return v;
}

// Values the synthesizer and the tracker can be trusted with: the
// generators and filters stay finite and small, the tick clock below one
// tick, the players 1 or 2.
std::string check(const Snapshot& s) {
  const auto& y = s.synth;
  const auto bounded = [](double v, double lim) { return std::isfinite(v) && std::fabs(v) <= lim; };
  if (!bounded(y.tickAcc, sound::Synth::kTickLength) || y.tickAcc < 0) return "bad sound clock";
  for (int j = 0; j < 6; ++j) {
    if (!bounded(y.counter[j], 8192) || (y.level[j] != 0 && y.level[j] != 1) || !bounded(y.lp[j], 16))
      return "bad sound generator";
  }
  if (!bounded(y.hpX, 16) || !bounded(y.hpY, 4096)) return "bad sound filter";
  if (s.players < 1 || s.players > 2 || s.cur < 0 || s.cur > 1) return "bad player count";
  return {};
}

}  // namespace

void Capture(const game::Game& g, sound::Synth* s, std::uint32_t handOff, const stats::Tracker& t,
             Snapshot& out) {
  out.ram = g.ram;
  out.vram = g.vram;
  out.cram = g.cram;
  out.spr = g.spr;
  out.spr2 = g.spr2;
  out.in0 = g.In0;
  out.in1 = g.In1;
  out.in2 = g.In2;
  out.dsw0 = g.Dsw0;
  out.dsw1 = g.Dsw1;
  out.soundLatch = g.SoundLatch;
  out.soundIRQ = g.SoundIRQ;
  out.flip = g.FlipScreen;
  out.nmi = g.NMIEnabled;
  out.vpos = g.VPos;
  out.irqLast = g.soundIRQLast;
  out.aimD = g.aimD;
  out.aimE = g.aimE;
  out.ix = g.ix;
  out.iy = g.iy;
  out.stopped = g.stopped;
  out.stopAddr = g.stopAddr;
  out.stopState = g.stopState;
  out.stopSub = g.stopSub;
  if (s) s->Save(out.synth);  // without sound the part stays as it was
  out.handOff = handOff;
  out.gameP = t.GameP;
  out.players = t.Players;
  out.cur = t.Cur;
  out.playing = t.Playing;
  out.high = t.High;
}

void Restore(const Snapshot& in, game::Game& g, sound::Synth* s, std::uint32_t& handOff,
             stats::Tracker& t) {
  g.ram = in.ram;
  g.vram = in.vram;
  g.cram = in.cram;
  g.spr = in.spr;
  g.spr2 = in.spr2;
  g.In0 = in.in0;
  g.In1 = in.in1;
  g.In2 = in.in2;
  g.Dsw0 = in.dsw0;
  g.Dsw1 = in.dsw1;
  g.SoundLatch = in.soundLatch;
  g.SoundIRQ = in.soundIRQ;
  g.FlipScreen = in.flip != 0;
  g.NMIEnabled = in.nmi != 0;
  g.VPos = in.vpos;
  g.soundIRQLast = in.irqLast != 0;
  g.aimD = in.aimD;
  g.aimE = in.aimE;
  g.ix = in.ix;
  g.iy = in.iy;
  g.stopped = in.stopped != 0;
  g.stopAddr = in.stopAddr;
  g.stopState = in.stopState;
  g.stopSub = in.stopSub;
  if (s) s->Load(in.synth);
  handOff = in.handOff;
  t.GameP = in.gameP;
  t.Players = in.players;
  t.Cur = in.cur;
  t.Playing = in.playing != 0;
  t.High = in.high;
}

void EncodeSnapshot(const Snapshot& s, std::vector<std::uint8_t>& out) {
  eachField(s, [&](const auto& v) {
    using T = std::remove_cvref_t<decltype(v)>;
    if constexpr (isByteArray<T>) {
      out.insert(out.end(), v.begin(), v.end());
    } else if constexpr (std::is_same_v<T, double>) {
      putLE(out, doubleBits(v), 8);
    } else {
      putLE(out, static_cast<std::uint64_t>(v), sizeof(T));
    }
  });
}

std::size_t SnapshotBytes() {
  static const std::size_t n = [] {
    std::vector<std::uint8_t> v;
    EncodeSnapshot(Snapshot{}, v);
    return v.size();
  }();
  return n;
}

std::string DecodeSnapshot(std::span<const std::uint8_t> data, Snapshot& out) {
  if (data.size() != SnapshotBytes()) return "wrong length";
  Snapshot s;
  const std::uint8_t* p = data.data();
  eachField(s, [&](auto& v) {
    using T = std::remove_cvref_t<decltype(v)>;
    if constexpr (isByteArray<T>) {
      std::memcpy(v.data(), p, v.size());
      p += v.size();
    } else if constexpr (std::is_same_v<T, double>) {
      v = bitsDouble(getLE(p, 8));
      p += 8;
    } else {
      v = static_cast<T>(getLE(p, sizeof(T)));
      p += sizeof(T);
    }
  });
  if (auto e = check(s); !e.empty()) return e;
  out = s;
  return {};
}

std::vector<std::uint8_t> EncodeStateFile(const Snapshot& s, const assets::Digest& romSet) {
  std::vector<std::uint8_t> data;
  EncodeSnapshot(s, data);
  std::vector<std::uint8_t> out(kMagic, kMagic + 8);
  putLE(out, kVersion, 2);
  out.insert(out.end(), romSet.begin(), romSet.end());
  putLE(out, data.size(), 4);
  putLE(out, crc32(0, data.data(), static_cast<uInt>(data.size())), 4);
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

std::string DecodeStateFile(std::span<const std::uint8_t> file, const assets::Digest& romSet,
                            Snapshot& out) {
  if (file.size() < kHeader || std::memcmp(file.data(), kMagic, 8) != 0) return "not a state file";
  const auto version = getLE(file.data() + 8, 2);
  if (version > kVersion) return "made by a newer version";
  if (version != kVersion) return "unknown version";
  if (std::memcmp(file.data() + 10, romSet.data(), romSet.size()) != 0) return "another ROM set";
  const auto len = getLE(file.data() + 42, 4);
  const auto crc = getLE(file.data() + 46, 4);
  const auto data = file.subspan(kHeader);
  if (data.size() != len) return "truncated";
  if (crc32(0, data.data(), static_cast<uInt>(data.size())) != crc) return "damaged";
  return DecodeSnapshot(data, out);
}

}  // namespace vantor::app
