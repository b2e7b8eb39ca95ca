/*
 * Writes a machine's run to a compressed, checksummed recording and reads it back tick by tick.
 * Recorder gathers actions and port changes in a raw buffer, which flush compresses into a chunk
 * and post hands to the writer or appends at once; Begin comes first, and Finish adds the end
 * mark. ReplayReader checks the header, then Next hands out ticks from a chunk that loadChunk
 * inflated and checkChunk verified. Both sides store ports as changes against last_, so they must
 * start it from the same values.
 */
#include "app/replayfile.h"

#include <algorithm>
#include <cstring>

#include <zlib.h>

#include "platform/writer.h"

namespace vantor::app {

namespace {

constexpr char kMagic[8] = {'V', 'A', 'N', 'T', 'O', 'R', 'R', 'P'};
// Written by Begin and the highest version header() accepts; fields that came with version 2 are
// gated there and in checkChunk.
constexpr std::uint16_t kVersion = 2;
// Four 4-byte fields. The end mark has only three, which is why loadChunk reads 12 bytes before
// the last 4.
constexpr std::size_t kChunkHeader = 16;

// Appends the low bytes of v, lowest first: put(out, 600, 4) adds 58 02 00 00 in hex. Higher bytes
// are dropped.
void put(std::vector<std::uint8_t>& out, std::uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// The inverse of put. It reads without a bounds check, so callers make sure first that the bytes
// are there.
std::uint64_t le(const std::uint8_t* p, int bytes) {
  std::uint64_t v = 0;
  for (int k = 0; k < bytes; ++k) v |= std::uint64_t{p[k]} << (8 * k);
  return v;
}

std::uint32_t crcOf(std::span<const std::uint8_t> d) {
  return static_cast<std::uint32_t>(crc32(0, d.data(), static_cast<uInt>(d.size())));
}

// Action kinds as indexes of a per-tick count.
int kindIndex(std::uint8_t kind) { return kind >= rec::Reset && kind <= rec::Speed ? kind : 0; }

}  // namespace

std::size_t ReplayReader::MaxStateFileBytes() { return SnapshotBytes() + 256; }

std::size_t ReplayReader::MaxChunkBytes() {
  // A tick: flags and five values; then at most kMaxPerTick actions of each
  // kind, each write at most the whole work RAM, and the closing 0.
  const std::size_t write = 5 + (rec::kWorkRAMEnd - rec::kWorkRAM);
  // Kind byte, 4-byte length, then the state data.
  const std::size_t load = 5 + MaxStateFileBytes();
  const std::size_t tick = 6 + rec::kMaxPerTick * (3 + write + load + 1 + 5) + 1;
  return static_cast<std::size_t>(rec::kChunkTicks) * tick;
}

// Two snapshots, because checkChunk decodes state loads into check_ while Start() must keep
// returning the header's state.
ReplayReader::ReplayReader() : start_(std::make_unique<Snapshot>()), check_(std::make_unique<Snapshot>()) {}
ReplayReader::~ReplayReader() = default;

// Exactly out.size() bytes, or fewer at the end of the file (got says how
// many). False on a read error (readError_ says which).
bool ReplayReader::read(std::span<std::uint8_t> out, std::size_t& got) {
  got = 0;
  if (fromBytes_) {
    // Clamped to what is left, so a short got, not an error, tells the caller that the data ended.
    got = std::min(out.size(), bytes_.size() - at_);
    if (got) std::memcpy(out.data(), bytes_.data() + at_, got);
    at_ += got;
    return true;
  }
  // A read may return less than asked, so it repeats until out is full or a read gives 0, the end
  // of the file.
  while (got < out.size()) {
    const long long n = file_.Read(out.subspan(got), readError_);
    if (n < 0) return false;
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return true;
}

// The playback position, tick counts and end flags are not reset here or in OpenBytes, so each
// recording needs a fresh reader.
std::string ReplayReader::Open(const std::string& path, const assets::Digest& romSet) {
  fromBytes_ = false;
  const platform::ReadResult r = file_.Open(path, kMaxReplayBytes);
  // An empty string means success to the caller, so a failure without a text gets one here.
  if (!r.ok()) return r.error.empty() ? "cannot read it" : r.error;
  if (r.size == 0) return "empty file";
  return header(romSet);
}

std::string ReplayReader::OpenBytes(std::span<const std::uint8_t> file, const assets::Digest& romSet) {
  fromBytes_ = true;
  bytes_ = file;
  at_ = 0;
  if (file.empty()) return "empty file";
  if (file.size() > kMaxReplayBytes) return "larger than " + std::to_string(kMaxReplayBytes) + " bytes";
  return header(romSet);
}

std::string ReplayReader::header(const assets::Digest& romSet) {
  romSet_ = romSet;
  std::uint8_t h[8 + 2 + 32 + 3];
  std::size_t got = 0;
  if (!read(h, got)) return readError_;
  // The magic is checked before the full length, so a short foreign file is "not a recording" and
  // a recording cut inside its header is "truncated".
  if (got < 8 || std::memcmp(h, kMagic, 8) != 0) return "not a recording";
  if (got < sizeof h) return "truncated";
  version_ = static_cast<int>(le(h + 8, 2));
  if (version_ > kVersion) return "made by a newer version (format " + std::to_string(version_) + ")";
  if (version_ < 1) return "unknown format version";
  // Fixed offsets: version at 8, ROM digest at 10 to 41, DIP banks at 42 and 43, flags at 44, 45
  // bytes in all.
  if (std::memcmp(h + 10, romSet.data(), 32) != 0) return "recorded with another ROM set";
  dsw0_ = h[42];
  dsw1_ = h[43];
  const std::uint8_t flags = h[44];
  // Version 1 may set only bit 0 (mask 0x01), version 2 bits 0 to 3 (mask 0x0F). Any other bit
  // refuses the file.
  const std::uint8_t known = version_ >= 2 ? (rec::HasStart | rec::kMarks) : rec::HasStart;
  if (flags & ~known) return "bad header";
  marks_ = flags & rec::kMarks;
  if (version_ >= 2) {
    std::uint8_t n = 0;
    if (!read({&n, 1}, got)) return readError_;
    if (got != 1) return "truncated";
    // Must come before the read below, which fills a buffer of kMaxProgram bytes.
    if (n > rec::kMaxProgram) return "bad header (program name too long)";
    std::uint8_t name[rec::kMaxProgram];
    if (!read({name, n}, got)) return readError_;
    if (got != n) return "truncated";
    for (std::size_t i = 0; i < n; ++i)
      if (name[i] < 0x20 || name[i] > 0x7E) return "bad header (program name)";
    program_.assign(reinterpret_cast<const char*>(name), n);
  }
  // The baseline for the first tick's changes. It must equal what Begin puts in its own last
  // array, or ports that never change would play with wrong values.
  last_[0] = last_[1] = last_[2] = 0xFF;
  last_[3] = dsw0_;
  last_[4] = dsw1_;
  if (flags & rec::HasStart) {
    std::uint8_t l[4];
    if (!read(l, got)) return readError_;
    if (got != 4) return "truncated";
    const std::uint64_t n = le(l, 4);
    // Checked before raw_ is sized, so a damaged length cannot cause a huge allocation.
    if (n > MaxStateFileBytes()) return "start state: too large";
    raw_.resize(n);
    if (!read(raw_, got)) return readError_;
    if (got != n) return "truncated";
    if (auto e = DecodeStateFile(raw_, romSet, *start_); !e.empty()) return "start state: " + e;
    hasStart_ = true;
    // With a start state the baseline is that state's ports instead, as in Begin.
    const auto ports = Ports(*start_);
    std::copy(ports.begin(), ports.end(), last_);
  }
  return {};
}

// Latches the failure: with ended_ and error_ set, further calls of Next keep returning Damaged.
// The tick given is the first of the bad chunk, since chunks are accepted or refused whole.
ReplayReader::Step ReplayReader::damaged(std::uint32_t at, const std::string& why) {
  ended_ = true;
  damagedAt_ = at;
  error_ = "damaged from tick " + std::to_string(at) + ": " + why;
  return Step::Damaged;
}

ReplayReader::Step ReplayReader::Next(ReplayTick& t) {
  // A new chunk is loaded only when the current one is used up, because loading overwrites acts_,
  // which the last tick's actions point into.
  if (next_ >= chunk_.size()) {
    if (ended_) return error_.empty() ? Step::End : Step::Damaged;
    if (const Step s = loadChunk(); s != Step::Tick) return s;
  }
  const Span& s = chunk_[next_++];
  t.in0 = s.in[0];
  t.in1 = s.in[1];
  t.in2 = s.in[2];
  t.dsw0 = s.in[3];
  t.dsw1 = s.in[4];
  t.frame = s.frame;
  t.actions = std::span<const std::uint8_t>(acts_).subspan(s.from, s.len);
  ++played_;
  return Step::Tick;
}

ReplayReader::Step ReplayReader::loadChunk() {
  chunk_.clear();
  next_ = 0;
  const std::uint32_t at = decoded_;
  std::uint8_t h[kChunkHeader];
  std::size_t got = 0;
  // Twelve bytes are enough to tell a chunk from the end mark, and are all the end mark has.
  if (!read({h, 12}, got)) return damaged(at, readError_);
  if (got == 0) {
    // A recording whose program ended without closing it stops after its
    // last whole chunk: it plays up to there.
    if (decoded_ == 0) return damaged(at, "truncated (no ticks)");
    ended_ = unfinished_ = true;
    return Step::End;
  }
  if (got < 12) return damaged(at, "truncated (chunk cut short)");
  // The first field decides the meaning of the others: for a chunk they are raw length and ticks,
  // for an end mark (first field 0) the tick count and its CRC.
  const std::uint64_t packed = le(h, 4), second = le(h + 4, 4), third = le(h + 8, 4);
  if (packed == 0) {
    ended_ = true;
    if (crcOf({h + 4, 4}) != third) return damaged(at, "damaged end mark");
    // Catches a whole chunk missing or repeated, which the CRC of a single chunk cannot show.
    if (second != decoded_) return damaged(at, "tick count does not match");
    // One more byte is asked for just to prove that the file ends here.
    std::uint8_t more = 0;
    if (!read({&more, 1}, got)) return damaged(at, readError_);
    if (got != 0) return damaged(at, "bytes after the end mark");
    return Step::End;
  }
  const std::uint64_t rawLen = second, ticks = third;
  if (!read({h + 12, 4}, got)) return damaged(at, readError_);
  if (got < 4) return damaged(at, "truncated (chunk cut short)");
  const std::uint32_t crc = static_cast<std::uint32_t>(le(h + 12, 4));
  // A chunk never holds more than 600 ticks can: checked before anything
  // is read or inflated, so a crafted length or a zlib bomb costs nothing.
  if (ticks == 0 || ticks > static_cast<std::uint64_t>(rec::kChunkTicks) || rawLen == 0 ||
      rawLen > MaxChunkBytes() || packed > compressBound(static_cast<uLong>(MaxChunkBytes())))
    return damaged(at, "bad chunk");
  packed_.resize(packed);
  if (!read(packed_, got)) return damaged(at, readError_);
  if (got != packed) return damaged(at, "truncated (chunk cut short)");
  raw_.resize(rawLen);
  // Capacity on the way in, actual size on the way out; a chunk that inflates to fewer bytes than
  // its header says is refused.
  uLongf out = static_cast<uLongf>(rawLen);
  if (uncompress(raw_.data(), &out, packed_.data(), static_cast<uLong>(packed)) != Z_OK || out != rawLen)
    return damaged(at, "damaged chunk");
  if (crcOf(raw_) != crc) return damaged(at, "damaged chunk");
  if (auto e = checkChunk(static_cast<std::uint32_t>(ticks)); !e.empty()) {
    // Ticks decoded before the fault are dropped; otherwise the next call of Next would find them
    // in chunk_ and play them.
    chunk_.clear();
    return damaged(at, e);
  }
  // Advanced only after checkChunk, which uses decoded_ as the recording-wide number of the
  // chunk's first tick.
  decoded_ += static_cast<std::uint32_t>(ticks);
  return Step::Tick;
}

// Decodes and checks every tick of raw_ into chunk_ and acts_: each action
// where it is read, so that playing may trust them.
std::string ReplayReader::checkChunk(std::uint32_t count) {
  acts_.clear();
  const std::span<const std::uint8_t> raw = raw_;
  std::size_t i = 0;
  // i never passes raw.size(), so the subtraction cannot wrap.
  const auto have = [&](std::size_t n) { return raw.size() - i >= n; };
  for (std::uint32_t t = 0; t < count; ++t) {
    if (!have(1)) return "tick cut short";
    const std::uint8_t flags = raw[i++];
    if (flags & 0x80) return "bad tick";
    // A value that is absent keeps its last one, across ticks and chunks. Flags 0x01 followed by
    // 0xFE change in0 alone.
    for (int b = 0; b < 5; ++b) {
      if (!(flags & (1 << b))) continue;
      if (!have(1)) return "tick cut short";
      last_[b] = raw[i++];
    }
    // Actions are kept as an offset and length into acts_, not as pointers, because acts_ may
    // reallocate while the chunk is decoded.
    Span s{{last_[0], last_[1], last_[2], last_[3], last_[4]}, !(flags & rec::NoFrame),
           static_cast<std::uint32_t>(acts_.size()), 0};
    if (flags & rec::Actions) {
      // Indexed by kind, 1 to 6; index 0 stands for an unknown kind and is refused before
      // counting.
      int seen[7] = {};
      for (;;) {
        if (!have(1)) return "tick cut short";
        const std::uint8_t kind = raw[i];
        if (kind == 0) {
          ++i;
          break;
        }
        const int k = kindIndex(kind);
        if (k == 0 || (kind >= rec::RewoundTo && version_ < 2)) return "unknown action";
        if (++seen[k] > rec::kMaxPerTick) return "too many actions in one tick";
        // Remembers the kind byte, so the copy at the end of the loop takes kind and data
        // together.
        const std::size_t from = i++;
        if (kind == rec::Reset) {
          if (!have(2)) return "tick cut short";
          i += 2;
        } else if (kind == rec::Write) {
          if (!have(4)) return "tick cut short";
          // Held in 64 bits so that the sum below cannot wrap. Address 0xAFFF with count 1 ends at
          // 0xB000 and passes; count 2 is refused.
          const std::uint64_t addr = le(&raw[i], 2), n = le(&raw[i + 2], 2);
          if (n == 0 || addr < rec::kWorkRAM || addr + n > rec::kWorkRAMEnd) return "write outside work RAM";
          i += 4;
          if (!have(n)) return "tick cut short";
          i += n;
        } else if (kind == rec::Load) {
          if (!have(4)) return "tick cut short";
          const std::uint64_t n = le(&raw[i], 4);
          i += 4;
          if (n > MaxStateFileBytes()) return "state load: too large";
          if (!have(n)) return "tick cut short";
          // Decoded just for the verdict; what goes into acts_ is the encoded bytes.
          if (auto e = DecodeStateFile(raw.subspan(i, n), romSet_, *check_); !e.empty())
            return "state load: " + e;
          i += n;
        } else if (kind == rec::RewoundTo) {
          // Tick numbers count from the start of the recording: with 600 ticks decoded, t = 5 is
          // tick 605, and a target above 605 is refused.
          if (!have(4)) return "tick cut short";
          // The tick it went back to lies before this one.
          if (le(&raw[i], 4) > decoded_ + t) return "rewind to a later tick";
          i += 4;
        } else if (kind == rec::Speed) {
          if (!have(1)) return "tick cut short";
          if (raw[i] < 10 || raw[i] > 100 || raw[i] % 10 != 0) return "speed outside 10-100";
          i += 1;
        }
        acts_.insert(acts_.end(), raw.begin() + static_cast<std::ptrdiff_t>(from),
                     raw.begin() + static_cast<std::ptrdiff_t>(i));
      }
      s.len = static_cast<std::uint32_t>(acts_.size() - s.from);
    }
    chunk_.push_back(s);
  }
  // The ticks must use up the raw bytes exactly; leftovers mean the tick count and the data
  // disagree.
  if (i != raw.size()) return "bytes after the last tick";
  return {};
}

std::string ScanReplay(std::span<const std::uint8_t> file, const assets::Digest& romSet,
                       ReplaySummary& out) {
  auto r = std::make_unique<ReplayReader>();
  // A file that cannot be opened leaves out untouched. Damage after the header goes into
  // out.damage, and the return value stays empty.
  if (auto e = r->OpenBytes(file, romSet); !e.empty()) return e;
  ReplayTick t;
  ReplayReader::Step s;
  while ((s = r->Next(t)) == ReplayReader::Step::Tick) {
  }
  out.ticks = r->Ticks();
  out.unfinished = r->Unfinished();
  out.damage = s == ReplayReader::Step::Damaged ? r->Error() : std::string();
  return {};
}

// The file and what became of the writes handed to the writer. The file is
// touched by the writer thread only (jobs run one at a time, in order);
// error by the loop thread only (from the jobs' Done).
struct Recorder::Sink {
  platform::AppendFile file;
  // The first failure wins; later ones do not replace it.
  std::string error;
  // Lets failure() give the error out once.
  bool reported = false;
};

Recorder::Recorder(platform::Writer* writer) : writer_(writer) {
  raw_.reserve(64 * 1024);
  acts_.reserve(256);
}

// Closes a recording still open; an error at this point is lost, so callers who need it call
// Finish themselves.
Recorder::~Recorder() { Finish(); }

std::string Recorder::Begin(const std::string& path, Create how, const assets::Digest& romSet,
                            std::uint8_t dsw0, std::uint8_t dsw1, const Snapshot* start,
                            const std::string& program, std::uint8_t marks) {
  if (open_) return "already recording";
  taken_ = false;
  std::vector<std::uint8_t> h(kMagic, kMagic + 8);
  put(h, kVersion, 2);
  h.insert(h.end(), romSet.begin(), romSet.end());
  h.push_back(dsw0);
  h.push_back(dsw1);
  marks_ = marks & rec::kMarks;
  h.push_back(static_cast<std::uint8_t>((start ? rec::HasStart : 0) | marks_));
  // Cut and cleaned to what header() accepts, since the reader refuses a longer name or a byte
  // outside 0x20 to 0x7E.
  std::string name = program.substr(0, rec::kMaxProgram);
  for (char& c : name)
    if (c < 0x20 || c > 0x7E) c = '?';
  h.push_back(static_cast<std::uint8_t>(name.size()));
  h.insert(h.end(), name.begin(), name.end());
  std::uint8_t last[5] = {0xFF, 0xFF, 0xFF, dsw0, dsw1};
  if (start) {
    const auto s = EncodeStateFile(*start, romSet);
    put(h, s.size(), 4);
    h.insert(h.end(), s.begin(), s.end());
    const auto ports = Ports(*start);
    std::copy(ports.begin(), ports.end(), last);
  }
  // The file is created here, on the caller's thread, so that a name taken
  // meanwhile by another program is known at once; the header goes with it.
  auto sink = std::make_shared<Sink>();
  if (auto e = sink->file.Open(path, how); !e.empty()) {
    // Copied now because the local sink goes away on return.
    taken_ = sink->file.Taken();
    return e;
  }
  if (auto e = sink->file.Append(h); !e.empty()) {
    sink->file.Close();
    return e;
  }
  // The recorder counts as open only once the header is in the file, so after a failed Begin it
  // can be called again.
  sink_ = std::move(sink);
  open_ = true;
  path_ = path;
  std::memcpy(last_, last, sizeof last_);
  raw_.clear();
  acts_.clear();
  std::fill(std::begin(perTick_), std::end(perTick_), 0);
  ticks_ = chunkTicks_ = 0;
  return {};
}

void Recorder::Action(std::uint8_t kind, std::span<const std::uint8_t> data) {
  if (!open_) return;
  // What a player can do in one tick never comes near the limit; beyond it
  // the action is left out rather than writing a file no reader takes.
  if (const int k = kindIndex(kind); k == 0 || ++perTick_[k] > rec::kMaxPerTick) return;
  // Held until Tick closes the tick. The data is stored as given, so the caller must pass it in
  // the file's layout for that kind.
  acts_.push_back(kind);
  acts_.insert(acts_.end(), data.begin(), data.end());
}

std::string Recorder::failure() {
  if (!sink_ || sink_->error.empty() || sink_->reported) return {};
  sink_->reported = true;
  open_ = false;
  // The file stays: its whole chunks play.
  if (writer_) {
    // Closing is queued behind the appends already posted, and the copied pointer keeps the sink
    // alive until it has run.
    auto sink = sink_;
    writer_->Post([sink] { return sink->file.Close(); }, [](const std::string&) {});
  } else {
    sink_->file.Close();
  }
  return sink_->error;
}

std::string Recorder::Tick(std::uint8_t in0, std::uint8_t in1, std::uint8_t in2, std::uint8_t dsw0,
                           std::uint8_t dsw1, bool frame) {
  if (!open_) return {};
  // Writer errors arrive after the Tick that caused them, so they are looked for first; the tick
  // being reported is then not recorded.
  if (auto e = failure(); !e.empty()) return e;
  const std::uint8_t now[5] = {in0, in1, in2, dsw0, dsw1};
  std::uint8_t flags = frame ? 0 : rec::NoFrame;
  if (!acts_.empty()) flags |= rec::Actions;
  for (int b = 0; b < 5; ++b)
    if (now[b] != last_[b]) flags |= static_cast<std::uint8_t>(1 << b);
  // The order checkChunk reads: flags, changed values, actions, 0. With a frame run and only in0
  // changed to 0xFE, the tick is the two bytes 01 FE; with nothing changed it is 00.
  raw_.push_back(flags);
  for (int b = 0; b < 5; ++b)
    if (flags & (1 << b)) raw_.push_back(now[b]);
  if (!acts_.empty()) {
    raw_.insert(raw_.end(), acts_.begin(), acts_.end());
    raw_.push_back(0);
    acts_.clear();
  }
  std::fill(std::begin(perTick_), std::end(perTick_), 0);
  std::memcpy(last_, now, sizeof last_);
  ++ticks_;
  if (++chunkTicks_ >= static_cast<std::uint32_t>(rec::kChunkTicks)) return flush();
  return {};
}

// The jobs hold their own reference to the sink and own the bytes, so they do not depend on the
// recorder's buffers, which flush clears right away.
void Recorder::post(std::vector<std::uint8_t> bytes) {
  auto sink = sink_;
  auto work = [sink, b = std::move(bytes)] { return sink->file.Append(b); };
  auto done = [sink](const std::string& e) {
    if (!e.empty() && sink->error.empty()) sink->error = e;
  };
  if (writer_) {
    writer_->Post(std::move(work), std::move(done));
  } else {
    done(work());
  }
}

std::string Recorder::flush() {
  if (!open_ || chunkTicks_ == 0) return {};
  uLongf n = compressBound(static_cast<uLong>(raw_.size()));
  // Leaves room for the header in front, so header and data go out in one append.
  std::vector<std::uint8_t> out(kChunkHeader + n);
  if (compress2(out.data() + kChunkHeader, &n, raw_.data(), static_cast<uLong>(raw_.size()), 9) != Z_OK) {
    if (sink_->error.empty()) sink_->error = "compressing the recording failed";
  } else {
    // n now holds the real compressed size, which is why the header is filled in only after
    // compressing.
    out.resize(kChunkHeader + n);
    std::vector<std::uint8_t> h;
    put(h, n, 4);
    put(h, raw_.size(), 4);
    put(h, chunkTicks_, 4);
    put(h, crcOf(raw_), 4);
    std::copy(h.begin(), h.end(), out.begin());
    post(std::move(out));
  }
  raw_.clear();
  chunkTicks_ = 0;
  return failure();
}

std::string Recorder::Finish() {
  // Also the case after Tick has returned an error, so the caller must keep that text.
  if (!open_) return {};
  flush();
  // flush may have met a failure and closed the recording; then no end mark is written. Its result
  // can be ignored because the error is read from the sink below.
  if (open_) {
    std::vector<std::uint8_t> end;
    put(end, 0, 4);
    put(end, ticks_, 4);
    // The same four little-endian bytes as the tick count just added, since the reader takes the
    // CRC over the stored count.
    std::uint8_t b[4];
    for (int k = 0; k < 4; ++k) b[k] = static_cast<std::uint8_t>(ticks_ >> (8 * k));
    put(end, crcOf(b), 4);
    post(std::move(end));
    auto sink = sink_;
    auto work = [sink] { return sink->file.Close(); };
    auto done = [sink](const std::string& e) {
      if (!e.empty() && sink->error.empty()) sink->error = e;
    };
    if (writer_) {
      writer_->Post(std::move(work), std::move(done));
      // Waits for the queued append and close, so that their errors can be in the sink before it
      // is read.
      writer_->Drain();
    } else {
      done(work());
    }
  }
  open_ = false;
  std::string err = sink_ ? sink_->error : std::string();
  if (sink_ && writer_ == nullptr) sink_->file.Close();
  sink_.reset();
  return err;
}

}  // namespace vantor::app
