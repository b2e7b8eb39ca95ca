// WAV header, atomic WAV file writing and the run recorder.
#include "sound/wav.h"

#include <cstring>
#include <limits>

#include "platform/files.h"

namespace vantor::sound {

namespace {

void put16(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}
void put32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

}  // namespace

std::array<std::uint8_t, 44> WavHeader(std::uint32_t dataBytes) {
  constexpr std::uint16_t channels = 2, bits = 16;
  constexpr std::uint16_t block = channels * bits / 8;
  std::array<std::uint8_t, 44> h{};
  std::memcpy(&h[0], "RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36 header bytes plus the data.
  // Callers cap dataBytes so that this sum cannot wrap.
  put32(&h[4], 36 + dataBytes);
  std::memcpy(&h[8], "WAVEfmt ", 8);
  put32(&h[16], 16);  // format chunk size
  put16(&h[20], 1);   // integer PCM
  put16(&h[22], channels);
  put32(&h[24], kWavRate);
  put32(&h[28], kWavRate * block);
  put16(&h[32], block);
  put16(&h[34], bits);
  std::memcpy(&h[36], "data", 4);
  put32(&h[40], dataBytes);
  return h;
}

std::string WriteWav(const std::string& path, std::span<const std::uint8_t> pcm) {
  // Drops a trailing partial frame: 10 bytes become 8.
  const std::size_t bytes = pcm.size() / 4 * 4;
  if (bytes > std::numeric_limits<std::uint32_t>::max() - 36) {
    return "write " + path + ": recording too long for a WAV file";
  }
  const auto header = WavHeader(static_cast<std::uint32_t>(bytes));
  platform::AtomicWriter w;
  if (auto e = w.Open(path); !e.empty()) return e;
  if (auto e = w.Write(header); !e.empty()) return e;
  if (auto e = w.Write(pcm.first(bytes)); !e.empty()) return e;
  return w.Commit();
}

std::string WavStream::Open(const std::string& path) {
  out_.Abandon();
  path_ = path;
  bytes_ = 0;
  err_.clear();
  if (auto e = out_.Open(path); !e.empty()) return e;
  // The length is not known yet, so a header with size 0 holds the first 44 bytes until Commit
  // overwrites it.
  if (auto e = out_.Write(WavHeader(0)); !e.empty()) {
    out_.Abandon();
    return e;
  }
  return "";
}

// The first error sticks: later calls return it without writing, and Commit then abandons the
// file. Bytes past the last whole frame are dropped, not carried over to the next call.
std::string WavStream::Append(const std::uint8_t* pcm, std::size_t n) {
  if (!out_.IsOpen() || !err_.empty()) return err_;
  n = n / 4 * 4;
  if (bytes_ + n > std::numeric_limits<std::uint32_t>::max() - 36) {
    err_ = "write " + path_ + ": recording too long for a WAV file";
  } else {
    err_ = out_.Write(std::span<const std::uint8_t>(pcm, n));
    if (err_.empty()) bytes_ += n;
  }
  return err_;
}

std::string WavStream::Commit() {
  if (!out_.IsOpen()) return err_.empty() ? "write " + path_ + ": not open" : err_;
  if (!err_.empty()) {
    out_.Abandon();
    return err_;
  }
  // bytes_ counts only successful writes and Append keeps it within the 32-bit limit, so the cast
  // loses nothing.
  if (auto e = out_.WriteAt(0, WavHeader(static_cast<std::uint32_t>(bytes_))); !e.empty()) {
    out_.Abandon();
    return e;
  }
  return out_.Commit();
}

// Pcm keeps a pointer to the Synth, so synth_ must be initialised first; that follows the order of
// declaration in the class, not this list.
WavRecorder::WavRecorder(std::span<const std::uint8_t> soundRom)
    : synth_(std::make_unique<Synth>(soundRom, kWavRate)),
      pcm_(std::make_unique<Pcm>(*synth_)) {}

void WavRecorder::AfterBoot(std::uint8_t latch, std::uint32_t irq) {
  if (synth_) handoff_.Start(*synth_, latch, irq);
}

// The latch is handed over before the read, so a new command is already queued when this frame's
// samples are rendered. Without a synthesizer nothing is recorded here.
void WavRecorder::AfterFrame(std::uint8_t latch, std::uint32_t irq) {
  if (!synth_) return;
  handoff_.Frame(*synth_, latch, irq);
  const std::size_t n = pcm_->Read(chunk_.data(), chunk_.size());
  Frame(chunk_.data(), n);
}

void WavRecorder::Frame(const std::uint8_t* pcm, std::size_t n) {
  data_.insert(data_.end(), pcm, pcm + n);
}

// Leaves data_ as it is, so a failed write can be tried again with another path.
std::string WavRecorder::Finish(const std::string& path) const {
  return WriteWav(path, data_);
}

}  // namespace vantor::sound
