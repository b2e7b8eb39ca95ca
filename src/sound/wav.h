// WAV files of the audio stream: 48 000 Hz, 16-bit, two channels.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/files.h"
#include "sound/handoff.h"
#include "sound/pcm.h"
#include "sound/synth.h"

namespace vantor::sound {

constexpr int kWavRate = 48000;
constexpr int kFramesPerTick = 800;  // stereo frames per 60 Hz machine frame

// The 44-byte RIFF header for `dataBytes` bytes of 48 kHz 16-bit stereo.
std::array<std::uint8_t, 44> WavHeader(std::uint32_t dataBytes);

// Writes header and PCM bytes (16-bit little-endian stereo; a trailing
// partial frame is dropped) to `path`, replacing it atomically (see
// platform::AtomicWriter). The folder must exist. Returns "" on success,
// else the error message.
std::string WriteWav(const std::string& path, std::span<const std::uint8_t> pcm);

// Streams a long recording to disk instead of holding it in memory: Open
// creates a temporary file beside `path` with a provisional header, Append
// writes PCM as it comes, Commit fills in the sizes and puts the file in
// place atomically. A stream destroyed without Commit removes its
// temporary file, so `path` is never left half-written.
class WavStream {
 public:
  WavStream() = default;
  WavStream(const WavStream&) = delete;
  WavStream& operator=(const WavStream&) = delete;

  std::string Open(const std::string& path);
  // Appends whole stereo frames of 16-bit little-endian PCM; a trailing
  // partial frame is dropped. Returns the first write error, if any.
  std::string Append(const std::uint8_t* pcm, std::size_t n);
  std::string Commit();
  bool IsOpen() const { return out_.IsOpen(); }

 private:
  platform::AtomicWriter out_;
  std::string path_;
  std::uint64_t bytes_ = 0;
  std::string err_;
};

// Records a run's audio for a WAV file, the same in every run:
//
//   sound::WavRecorder rec(roms.Sound);           // own synthesizer
//   g.Boot();     rec.AfterBoot(g.SoundLatch, g.SoundIRQ);
//   g.Frame();    rec.AfterFrame(g.SoundLatch, g.SoundIRQ);   // every frame
//   std::string err = rec.Finish(path);
//
// AfterBoot passes the latch to the synthesizer once; AfterFrame passes it
// when the sound-interrupt count changed since the last call, then renders
// exactly 800 stereo frames through a Pcm reader and appends them.
// A default-constructed recorder has no synthesizer and only collects
// bytes given to Frame.
class WavRecorder {
 public:
  WavRecorder() = default;
  explicit WavRecorder(std::span<const std::uint8_t> soundRom);

  void AfterBoot(std::uint8_t latch, std::uint32_t irq);
  void AfterFrame(std::uint8_t latch, std::uint32_t irq);

  // Appends n bytes of 16-bit little-endian stereo PCM.
  void Frame(const std::uint8_t* pcm, std::size_t n);

  // Writes everything recorded so far to `path` (see WriteWav).
  std::string Finish(const std::string& path) const;

  const std::vector<std::uint8_t>& Data() const { return data_; }
  Synth* synth() { return synth_.get(); }

 private:
  std::unique_ptr<Synth> synth_;
  std::unique_ptr<Pcm> pcm_;
  Handoff handoff_;
  std::vector<std::uint8_t> data_;
  std::array<std::uint8_t, 4 * kFramesPerTick> chunk_{};
};

}  // namespace vantor::sound
