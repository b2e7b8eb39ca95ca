// The audio stream: the Pcm reader, WAV files and the run recorder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "alloc_count.h"
#include "sound/pcm.h"
#include "sound/wav.h"
#include "soundrom.h"
#include "support/romfixture.h"

namespace vantor::sound::test {
namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uint32_t le32(const std::uint8_t* p) {
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

// Pcm turns each float sample into the same 16-bit little-endian value on
// both channels, scaled by 32767 and truncated toward zero.
TEST(SoundPcm, ConvertsRenderedSamples) {
  SoundRom rom;
  Synth a(rom.bytes), b(rom.bytes);
  for (std::uint8_t c : {12, 14, 19}) {
    a.Command(c);
    b.Command(c);
  }
  Pcm pcm(a);
  std::vector<std::uint8_t> bytes(4 * 9600);
  ASSERT_EQ(pcm.Read(bytes.data(), bytes.size()), bytes.size());
  std::vector<float> want(2 * 9600);
  b.Render(want.data(), 9600);
  int negative = 0;
  for (std::size_t i = 0; i < 9600; ++i) {
    const auto v = static_cast<std::int16_t>(static_cast<int>(want[2 * i] * 32767.0f));
    negative += v < 0;
    ASSERT_EQ(static_cast<std::int16_t>(le16(&bytes[4 * i])), v) << i;
    ASSERT_EQ(static_cast<std::int16_t>(le16(&bytes[4 * i + 2])), v) << i;
  }
  EXPECT_GT(negative, 100);
}

TEST(SoundPcm, FullScaleIs32767) {
  SoundRom rom;
  Synth s(rom.bytes);
  Pcm pcm(s);
  std::vector<std::uint8_t> bytes(4 * 200);
  pcm.Read(bytes.data(), bytes.size());
  for (int chip = 0; chip < 2; ++chip) {
    s.board().Reg[chip][7] = 0x3F;
    for (int c = 0; c < 3; ++c) s.board().Reg[chip][8 + c] = 15;
  }
  pcm.Read(bytes.data(), 4);
  EXPECT_EQ(static_cast<std::int16_t>(le16(&bytes[0])), 32767);
  std::vector<std::uint8_t> settle(4 * 48000 * 3);
  pcm.Read(settle.data(), settle.size());
  for (int chip = 0; chip < 2; ++chip) {
    for (int c = 0; c < 3; ++c) s.board().Reg[chip][8 + c] = 0;
  }
  pcm.Read(bytes.data(), 4);
  EXPECT_EQ(static_cast<std::int16_t>(le16(&bytes[0])), -32767);
}

// Only whole frames are read; the trailing bytes stay as they were.
TEST(SoundPcm, LengthRoundsDownToWholeFrames) {
  SoundRom rom;
  Synth s(rom.bytes);
  Pcm pcm(s);
  struct Case {
    std::size_t len, n;
  };
  for (const Case c : {Case{10, 8}, Case{3, 0}, Case{0, 0}, Case{4, 4}, Case{4003, 4000}}) {
    std::vector<std::uint8_t> p(c.len + 1, 0xEE);
    EXPECT_EQ(pcm.Read(p.data(), c.len), c.n) << c.len;
    for (std::size_t i = c.n; i < p.size(); ++i) EXPECT_EQ(p[i], 0xEE) << c.len << " byte " << i;
  }
}

TEST(SoundPcm, ReusesItsBuffer) {
  SoundRom rom;
  Synth s(rom.bytes);
  Pcm pcm(s);
  std::vector<std::uint8_t> p(4 * 4096);
  pcm.Read(p.data(), p.size());
  const std::size_t before = Allocations();
  pcm.Read(p.data(), p.size());
  pcm.Read(p.data(), 4 * 100);
  EXPECT_EQ(Allocations(), before);
}

TEST(SoundWav, WritesA48kHzStereoFileAtomically) {
  const vantor::testing::TempDir tmp("wav");
  const fs::path dir = tmp.path();
  const fs::path file = dir / "run.wav";
  { std::ofstream(file) << "old contents"; }
  std::vector<std::uint8_t> pcm(4 * 10 + 3);  // a partial frame at the end
  for (std::size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<std::uint8_t>(i);
  ASSERT_EQ(WriteWav(file.string(), pcm), "");
  const auto bytes = slurp(file);
  ASSERT_EQ(bytes.size(), 44u + 40u);
  EXPECT_EQ(std::memcmp(&bytes[0], "RIFF", 4), 0);
  EXPECT_EQ(le32(&bytes[4]), 36u + 40u);
  EXPECT_EQ(std::memcmp(&bytes[8], "WAVEfmt ", 8), 0);
  EXPECT_EQ(le32(&bytes[16]), 16u);
  EXPECT_EQ(le16(&bytes[20]), 1);        // integer PCM
  EXPECT_EQ(le16(&bytes[22]), 2);        // channels
  EXPECT_EQ(le32(&bytes[24]), 48000u);   // sample rate
  EXPECT_EQ(le32(&bytes[28]), 192000u);  // bytes per second
  EXPECT_EQ(le16(&bytes[32]), 4);        // bytes per frame
  EXPECT_EQ(le16(&bytes[34]), 16);       // bits per sample
  EXPECT_EQ(std::memcmp(&bytes[36], "data", 4), 0);
  EXPECT_EQ(le32(&bytes[40]), 40u);
  EXPECT_TRUE(std::equal(pcm.begin(), pcm.begin() + 40, bytes.begin() + 44));

  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
  int entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++entries;
  EXPECT_EQ(entries, 1);  // no temporary file left behind
  fs::remove_all(dir);
}

TEST(SoundWav, MissingFolderIsAnError) {
  const vantor::testing::TempDir tmp("wav");
  const fs::path dir = tmp.path();
  const fs::path file = dir / "no" / "such" / "run.wav";
  const std::string err = WriteWav(file.string(), std::vector<std::uint8_t>(8));
  EXPECT_NE(err.find((dir / "no").string()), std::string::npos) << err;
  EXPECT_FALSE(fs::exists(dir / "no"));
  fs::remove_all(dir);
}

TEST(SoundWav, StreamGivesTheSameFileAsOneWrite) {
  const vantor::testing::TempDir tmp("wav");
  const fs::path dir = tmp.path();
  std::vector<std::uint8_t> pcm(4 * 1000);
  for (std::size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<std::uint8_t>(i * 13);
  ASSERT_EQ(WriteWav((dir / "whole.wav").string(), pcm), "");
  {
    WavStream w;
    ASSERT_EQ(w.Open((dir / "streamed.wav").string()), "");
    // Pieces of uneven size; each trailing partial frame is dropped, so
    // hand over whole frames here as the runner does.
    for (std::size_t at = 0; at < pcm.size(); at += 400) ASSERT_EQ(w.Append(&pcm[at], 400), "");
    EXPECT_FALSE(fs::exists(dir / "streamed.wav"));  // nothing at the target until Commit
    ASSERT_EQ(w.Commit(), "");
  }
  EXPECT_EQ(slurp(dir / "streamed.wav"), slurp(dir / "whole.wav"));
  struct stat st {};
  ASSERT_EQ(::stat((dir / "streamed.wav").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
  // A stream dropped without Commit leaves neither the target nor a
  // temporary file, and an existing file stays as it was.
  { std::ofstream(dir / "kept.wav") << "old"; }
  {
    WavStream w;
    ASSERT_EQ(w.Open((dir / "kept.wav").string()), "");
    ASSERT_EQ(w.Append(pcm.data(), 400), "");
  }
  int entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++entries;
  EXPECT_EQ(entries, 3);
  EXPECT_EQ(slurp(dir / "kept.wav"), (std::vector<std::uint8_t>{'o', 'l', 'd'}));
  WavStream bad;
  EXPECT_NE(bad.Open((dir / "no" / "run.wav").string()), "");
  EXPECT_FALSE(bad.IsOpen());
  fs::remove_all(dir);
}

// After Boot the latch goes to the synthesizer once; after each frame it
// goes only when the interrupt count changed, then 800 frames follow.
TEST(SoundWav, RecorderHandOffProtocol) {
  SoundRom rom;
  WavRecorder rec(rom.bytes);
  Board& b = rec.synth()->board();
  rec.AfterBoot(5, 7);
  rec.AfterFrame(9, 7);  // count unchanged: 9 is never delivered
  EXPECT_EQ(rec.Data().size(), 3200u);
  EXPECT_EQ(b.m(0x3000), 5);
  rec.AfterFrame(2, 8);
  rec.AfterFrame(11, 10);  // two interrupts in one frame: the last latch
  EXPECT_EQ(rec.Data().size(), 3 * 3200u);
  EXPECT_EQ(b.m(0x3002), 2);
  EXPECT_EQ(b.m(0x3004), 11);
  EXPECT_EQ(b.m(0x3006), 0);
  EXPECT_EQ(rec.synth()->Ticks(), 17u);  // 2400 frames: 17.48 ticks

  // The same inputs make the same recording.
  WavRecorder again(rom.bytes);
  again.AfterBoot(5, 7);
  again.AfterFrame(9, 7);
  again.AfterFrame(2, 8);
  again.AfterFrame(11, 10);
  EXPECT_EQ(again.Data(), rec.Data());

  const vantor::testing::TempDir tmp("wav");
  const fs::path dir = tmp.path();
  ASSERT_EQ(rec.Finish((dir / "a.wav").string()), "");
  EXPECT_EQ(fs::file_size(dir / "a.wav"), 44u + 3 * 3200u);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace vantor::sound::test
