#include "app/replayfile.h"

#include <algorithm>
#include <cstring>

#include <zlib.h>

namespace vantor::app {

namespace {

constexpr char kMagic[8] = {'V', 'A', 'N', 'T', 'O', 'R', 'R', 'P'};
constexpr std::uint16_t kVersion = 1;
// A chunk's raw bytes: 600 ticks of inputs, plus the states loaded in them.
constexpr std::uint32_t kMaxRaw = 64u << 20;

void put(std::vector<std::uint8_t>& out, std::uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// Bounds-checked little-endian reading.
struct Reader {
  std::span<const std::uint8_t> s;
  std::size_t i = 0;
  bool ok = true;
  std::uint64_t get(int bytes) {
    if (!ok || s.size() - i < static_cast<std::size_t>(bytes)) {
      ok = false;
      return 0;
    }
    std::uint64_t v = 0;
    for (int k = 0; k < bytes; ++k) v |= std::uint64_t{s[i + k]} << (8 * k);
    i += bytes;
    return v;
  }
  std::span<const std::uint8_t> take(std::size_t n) {
    if (!ok || s.size() - i < n) {
      ok = false;
      return {};
    }
    auto r = s.subspan(i, n);
    i += n;
    return r;
  }
  bool done() const { return i == s.size(); }
};

std::uint32_t crcOf(std::span<const std::uint8_t> d) {
  return static_cast<std::uint32_t>(crc32(0, d.data(), static_cast<uInt>(d.size())));
}

// One chunk's ticks, appended to out. Empty on success.
std::string decodeTicks(std::span<const std::uint8_t> raw, std::uint32_t count,
                        const assets::Digest& romSet, std::uint8_t (&last)[5], Replay& out) {
  Reader r{raw};
  for (std::uint32_t t = 0; t < count; ++t) {
    const auto flags = static_cast<std::uint8_t>(r.get(1));
    if (flags & 0x80) return "bad tick";
    for (int b = 0; b < 5; ++b)
      if (flags & (1 << b)) last[b] = static_cast<std::uint8_t>(r.get(1));
    ReplayTick tk{last[0], last[1], last[2], last[3], last[4], !(flags & rec::NoFrame),
                  static_cast<std::uint32_t>(out.actions.size()), 0};
    if (flags & rec::Actions) {
      for (;;) {
        const auto kind = static_cast<std::uint8_t>(r.get(1));
        if (!r.ok) break;
        if (kind == 0) break;
        const std::size_t from = r.i - 1;
        if (kind == rec::Reset) {
          r.get(2);
        } else if (kind == rec::Write) {
          const auto addr = r.get(2);
          const auto n = r.get(2);
          if (addr < 0xA800 || addr + n > 0xB000) return "write outside work RAM";
          r.take(n);
        } else if (kind == rec::Load) {
          const auto n = r.get(4);
          const auto data = r.take(n);
          if (!r.ok) break;
          Snapshot s;
          if (auto e = DecodeStateFile(data, romSet, s); !e.empty()) return "state load: " + e;
        } else if (kind != rec::Rewound) {
          return "unknown action";
        }
        if (!r.ok) break;
        out.actions.insert(out.actions.end(), raw.begin() + static_cast<std::ptrdiff_t>(from),
                           raw.begin() + static_cast<std::ptrdiff_t>(r.i));
      }
      tk.actionsLen = static_cast<std::uint32_t>(out.actions.size() - tk.actions);
    }
    if (!r.ok) return "tick cut short";
    out.ticks.push_back(tk);
  }
  if (!r.done()) return "bytes after the last tick";
  return {};
}

}  // namespace

std::string DecodeReplay(std::span<const std::uint8_t> file, const assets::Digest& romSet,
                         Replay& out) {
  if (file.empty()) return "empty file";
  if (file.size() > kMaxReplayBytes) return "larger than " + std::to_string(kMaxReplayBytes) + " bytes";
  Reader r{file};
  const auto magic = r.take(8);
  if (!r.ok || std::memcmp(magic.data(), kMagic, 8) != 0) return "not a recording";
  const auto version = r.get(2);
  if (!r.ok) return "truncated";
  if (version > kVersion) return "made by a newer version (format " + std::to_string(version) + ")";
  if (version != kVersion) return "unknown format version";
  const auto digest = r.take(32);
  if (!r.ok) return "truncated";
  if (std::memcmp(digest.data(), romSet.data(), 32) != 0) return "recorded with another ROM set";
  Replay rp;
  rp.dsw0 = static_cast<std::uint8_t>(r.get(1));
  rp.dsw1 = static_cast<std::uint8_t>(r.get(1));
  const auto flags = r.get(1);
  if (!r.ok) return "truncated";
  if (flags & ~1u) return "bad header";
  std::uint8_t last[5] = {0xFF, 0xFF, 0xFF, rp.dsw0, rp.dsw1};
  if (flags & 1) {
    const auto n = r.get(4);
    const auto data = r.take(n);
    if (!r.ok) return "truncated";
    if (auto e = DecodeStateFile(data, romSet, rp.start); !e.empty()) return "start state: " + e;
    rp.hasStart = true;
    const auto ports = Ports(rp.start);
    std::copy(ports.begin(), ports.end(), last);
  }
  std::vector<std::uint8_t> raw;
  for (;;) {
    // A recording whose program ended without closing it stops after its
    // last whole chunk: it plays up to there.
    if (r.done()) {
      if (rp.ticks.empty()) return "truncated (no ticks)";
      rp.unfinished = true;
      break;
    }
    const auto packed = r.get(4);
    const auto second = r.get(4);
    const auto third = r.get(4);
    if (!r.ok) return "truncated (no end mark)";
    if (packed == 0) {
      std::uint8_t b[4];
      for (int k = 0; k < 4; ++k) b[k] = static_cast<std::uint8_t>(second >> (8 * k));
      if (crcOf(b) != third) return "damaged end mark";
      if (second != rp.ticks.size()) return "tick count does not match";
      if (!r.done()) return "bytes after the end mark";
      break;
    }
    const auto rawLen = second, ticks = third;
    const auto crc = r.get(4);
    const auto body = r.take(packed);
    if (!r.ok) return "truncated";
    if (rawLen > kMaxRaw || ticks > static_cast<std::uint32_t>(rec::kChunkTicks) || ticks == 0)
      return "bad chunk";
    raw.resize(rawLen);
    uLongf got = rawLen;
    if (uncompress(raw.data(), &got, body.data(), static_cast<uLong>(body.size())) != Z_OK ||
        got != rawLen)
      return "damaged chunk";
    if (crcOf(raw) != crc) return "damaged chunk";
    if (auto e = decodeTicks(raw, static_cast<std::uint32_t>(ticks), romSet, last, rp); !e.empty())
      return e;
  }
  out = std::move(rp);
  return {};
}

Recorder::Recorder() {
  raw_.reserve(64 * 1024);
  packed_.reserve(compressBound(64 * 1024));
  acts_.reserve(256);
}

Recorder::~Recorder() { Finish(); }

std::string Recorder::Begin(const std::string& path, const assets::Digest& romSet,
                            std::uint8_t dsw0, std::uint8_t dsw1, const Snapshot* start) {
  if (f_) return "already recording";
  std::vector<std::uint8_t> h(kMagic, kMagic + 8);
  put(h, kVersion, 2);
  h.insert(h.end(), romSet.begin(), romSet.end());
  h.push_back(dsw0);
  h.push_back(dsw1);
  h.push_back(start ? 1 : 0);
  std::uint8_t last[5] = {0xFF, 0xFF, 0xFF, dsw0, dsw1};
  if (start) {
    const auto s = EncodeStateFile(*start, romSet);
    put(h, s.size(), 4);
    h.insert(h.end(), s.begin(), s.end());
    const auto ports = Ports(*start);
    std::copy(ports.begin(), ports.end(), last);
  }
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return "cannot create " + path + ": " + std::strerror(errno);
  if (std::fwrite(h.data(), 1, h.size(), f) != h.size() || std::fflush(f) != 0) {
    std::fclose(f);
    return "cannot write " + path;
  }
  f_ = f;
  path_ = path;
  std::memcpy(last_, last, sizeof last_);
  raw_.clear();
  acts_.clear();
  ticks_ = chunkTicks_ = 0;
  failed_ = false;
  return {};
}

void Recorder::Action(std::uint8_t kind, std::span<const std::uint8_t> data) {
  if (!f_) return;
  acts_.push_back(kind);
  acts_.insert(acts_.end(), data.begin(), data.end());
}

std::string Recorder::Tick(std::uint8_t in0, std::uint8_t in1, std::uint8_t in2, std::uint8_t dsw0,
                           std::uint8_t dsw1, bool frame) {
  if (!f_) return {};
  const std::uint8_t now[5] = {in0, in1, in2, dsw0, dsw1};
  std::uint8_t flags = frame ? 0 : rec::NoFrame;
  if (!acts_.empty()) flags |= rec::Actions;
  for (int b = 0; b < 5; ++b)
    if (now[b] != last_[b]) flags |= static_cast<std::uint8_t>(1 << b);
  raw_.push_back(flags);
  for (int b = 0; b < 5; ++b)
    if (flags & (1 << b)) raw_.push_back(now[b]);
  if (!acts_.empty()) {
    raw_.insert(raw_.end(), acts_.begin(), acts_.end());
    raw_.push_back(0);
    acts_.clear();
  }
  std::memcpy(last_, now, sizeof last_);
  ++ticks_;
  if (++chunkTicks_ >= static_cast<std::uint32_t>(rec::kChunkTicks)) return flush();
  return {};
}

std::string Recorder::flush() {
  if (!f_ || chunkTicks_ == 0) return {};
  uLongf n = compressBound(static_cast<uLong>(raw_.size()));
  packed_.resize(n);
  std::string err;
  if (compress2(packed_.data(), &n, raw_.data(), static_cast<uLong>(raw_.size()), 9) != Z_OK) {
    err = "compressing the recording failed";
  } else {
    std::vector<std::uint8_t>& h = acts_;  // empty between ticks: reused as the chunk header
    h.clear();
    put(h, n, 4);
    put(h, raw_.size(), 4);
    put(h, chunkTicks_, 4);
    put(h, crcOf(raw_), 4);
    if (std::fwrite(h.data(), 1, h.size(), f_) != h.size() ||
        std::fwrite(packed_.data(), 1, n, f_) != n || std::fflush(f_) != 0)
      err = "writing " + path_ + ": " + std::strerror(errno);
    h.clear();
  }
  raw_.clear();
  chunkTicks_ = 0;
  if (!err.empty()) {
    std::fclose(f_);
    f_ = nullptr;
  }
  return err;
}

std::string Recorder::Finish() {
  if (!f_) return {};
  std::string err = flush();
  if (!f_) return err;
  std::vector<std::uint8_t> end;
  put(end, 0, 4);
  put(end, ticks_, 4);
  std::uint8_t b[4];
  for (int k = 0; k < 4; ++k) b[k] = static_cast<std::uint8_t>(ticks_ >> (8 * k));
  put(end, crcOf(b), 4);
  if (std::fwrite(end.data(), 1, end.size(), f_) != end.size()) err = "writing " + path_;
  if (std::fclose(f_) != 0 && err.empty()) err = "closing " + path_;
  f_ = nullptr;
  return err;
}

}  // namespace vantor::app
