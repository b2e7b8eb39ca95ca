// WAV header, atomic WAV file writing and the run recorder.
#include "sound/wav.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>

namespace vantor::sound {

namespace {

void put16(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}
void put32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::string sysError(const std::string& what, const std::string& path) {
  return what + " " + path + ": " + std::strerror(errno);
}

bool writeAll(int fd, const std::uint8_t* p, std::size_t n) {
  while (n > 0) {
    const ssize_t k = ::write(fd, p, n);
    if (k < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += k;
    n -= static_cast<std::size_t>(k);
  }
  return true;
}

}  // namespace

std::array<std::uint8_t, 44> WavHeader(std::uint32_t dataBytes) {
  constexpr std::uint16_t channels = 2, bits = 16;
  constexpr std::uint16_t block = channels * bits / 8;
  std::array<std::uint8_t, 44> h{};
  std::memcpy(&h[0], "RIFF", 4);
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
  const std::size_t bytes = pcm.size() / 4 * 4;
  if (bytes > std::numeric_limits<std::uint32_t>::max() - 36) {
    return "write " + path + ": recording too long for a WAV file";
  }
  const auto header = WavHeader(static_cast<std::uint32_t>(bytes));

  std::string tmp = path + ".XXXXXX";
  const int fd = ::mkstemp(tmp.data());
  if (fd < 0) return sysError("create", tmp);
  std::string err;
  if (!writeAll(fd, header.data(), header.size()) || !writeAll(fd, pcm.data(), bytes)) {
    err = sysError("write", tmp);
  } else if (::fsync(fd) != 0) {
    err = sysError("flush", tmp);
  } else if (::fchmod(fd, 0644) != 0) {
    err = sysError("chmod", tmp);
  }
  if (::close(fd) != 0 && err.empty()) err = sysError("close", tmp);
  if (!err.empty()) {
    ::unlink(tmp.c_str());
    return err;
  }
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    std::string err = sysError("rename", path);
    ::unlink(tmp.c_str());
    return err;
  }
  return "";
}

WavStream::~WavStream() { abandon(); }

void WavStream::abandon() {
  if (fd_ < 0) return;
  ::close(fd_);
  ::unlink(tmp_.c_str());
  fd_ = -1;
}

std::string WavStream::Open(const std::string& path) {
  abandon();
  path_ = path;
  tmp_ = path + ".XXXXXX";
  bytes_ = 0;
  err_.clear();
  fd_ = ::mkstemp(tmp_.data());
  if (fd_ < 0) return sysError("create", tmp_);
  const auto header = WavHeader(0);
  if (!writeAll(fd_, header.data(), header.size())) {
    std::string err = sysError("write", tmp_);
    abandon();
    return err;
  }
  return "";
}

std::string WavStream::Append(const std::uint8_t* pcm, std::size_t n) {
  if (fd_ < 0 || !err_.empty()) return err_;
  n = n / 4 * 4;
  if (bytes_ + n > std::numeric_limits<std::uint32_t>::max() - 36) {
    err_ = "write " + path_ + ": recording too long for a WAV file";
  } else if (!writeAll(fd_, pcm, n)) {
    err_ = sysError("write", tmp_);
  } else {
    bytes_ += n;
  }
  return err_;
}

std::string WavStream::Commit() {
  if (fd_ < 0) return err_.empty() ? "write " + path_ + ": not open" : err_;
  std::string err = err_;
  const auto header = WavHeader(static_cast<std::uint32_t>(bytes_));
  if (err.empty() && ::pwrite(fd_, header.data(), header.size(), 0) !=
                         static_cast<ssize_t>(header.size())) {
    err = sysError("write", tmp_);
  }
  if (err.empty() && ::fsync(fd_) != 0) err = sysError("flush", tmp_);
  if (err.empty() && ::fchmod(fd_, 0644) != 0) err = sysError("chmod", tmp_);
  if (!err.empty()) {
    abandon();
    return err;
  }
  if (::close(fd_) != 0) {
    err = sysError("close", tmp_);
    fd_ = -1;
    ::unlink(tmp_.c_str());
    return err;
  }
  fd_ = -1;
  if (::rename(tmp_.c_str(), path_.c_str()) != 0) {
    err = sysError("rename", path_);
    ::unlink(tmp_.c_str());
    return err;
  }
  return "";
}

WavRecorder::WavRecorder(std::span<const std::uint8_t> soundRom)
    : synth_(std::make_unique<Synth>(soundRom, kWavRate)),
      pcm_(std::make_unique<Pcm>(*synth_)) {}

void WavRecorder::AfterBoot(std::uint8_t latch, std::uint32_t irq) {
  if (synth_) handoff_.Start(*synth_, latch, irq);
}

void WavRecorder::AfterFrame(std::uint8_t latch, std::uint32_t irq) {
  if (!synth_) return;
  handoff_.Frame(*synth_, latch, irq);
  const std::size_t n = pcm_->Read(chunk_.data(), chunk_.size());
  Frame(chunk_.data(), n);
}

void WavRecorder::Frame(const std::uint8_t* pcm, std::size_t n) {
  data_.insert(data_.end(), pcm, pcm + n);
}

std::string WavRecorder::Finish(const std::string& path) const {
  return WriteWav(path, data_);
}

}  // namespace vantor::sound
