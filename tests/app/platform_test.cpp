// The platform layer under the application: atomic file replacement, image
// drawing, and how the headless backend turns held input into durations
// and touch starts.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/files.h"
#include "platform/headless/host.h"
#include "platform/image.h"
#include "support/failwrite.h"
#include "support/romfixture.h"

namespace vantor::platform {
namespace {

// The tests work on real temporary folders, in-memory images and scripted input. The file tests
// read the target back after each attempt and count the folder's entries, so a stray temporary
// shows as a second one. The image tests load pixels with ReplacePixels, draw, and compare the
// resulting bytes. The host test hands Tick an object whose Update samples the input, then
// compares the samples of four ticks.
int entries(const std::string& dir) {
  int n = 0;
  for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir)) ++n;
  return n;
}

TEST(Files, AtomicWriterReplacesOnlyOnCommit) {
  const testing::TempDir tmp("files");
  const std::string dir = tmp.path();
  const std::string p = dir + "/f.txt";
  ASSERT_EQ(WriteFileAtomic(p, "old"), "");
  {
    // The block ends the writer's life before the checks below, so its destructor has to discard
    // the text that was written but not committed.
    AtomicWriter w;
    ASSERT_EQ(w.Open(p), "");
    ASSERT_EQ(w.Write("new"), "");
    std::string s;
    ASSERT_TRUE(ReadFile(p, s));
    EXPECT_EQ(s, "old") << "visible before Commit";
  }  // dropped without Commit
  std::string s;
  ASSERT_TRUE(ReadFile(p, s));
  EXPECT_EQ(s, "old");
  EXPECT_EQ(entries(dir), 1) << "temporary file left behind";
  ASSERT_EQ(WriteFileAtomic(p, "new"), "");
  ASSERT_TRUE(ReadFile(p, s));
  EXPECT_EQ(s, "new");
  EXPECT_EQ(entries(dir), 1);
  // The parent folder does not exist, and the write reports that instead of creating it.
  EXPECT_NE(WriteFileAtomic(dir + "/missing/f.txt", "x"), "");
  EXPECT_NE(MakeDirs(p), "") << "a file is not a folder";
}

TEST(Files, FailedWriteLeavesTheOldFileAndNoTemporary) {
  const testing::TempDir tmp("files-fail");
  const std::string dir = tmp.path();
  const std::string p = dir + "/f.txt";
  ASSERT_EQ(WriteFileAtomic(p, "the old text"), "");
  {
    // The limit lasts for this block only; the reads and the later writes run without it.
    testing::FileSizeLimit full(4);  // the new text does not fit
    EXPECT_NE(WriteFileAtomic(p, "a longer new text"), "");
  }
  std::string s;
  ASSERT_TRUE(ReadFile(p, s));
  EXPECT_EQ(s, "the old text");
  EXPECT_EQ(entries(dir), 1) << "temporary file left behind";
  {
    testing::ReadOnlyFolder ro(dir);
    // Where the folder did not really become read-only the write is not tried, and the entry count
    // after the block holds either way.
    if (ro.effective()) {
      EXPECT_NE(WriteFileAtomic(p, "new"), "");
      ASSERT_TRUE(ReadFile(p, s));
      EXPECT_EQ(s, "the old text");
    }
  }
  EXPECT_EQ(entries(dir), 1);
  // A parent that is a regular file.
  EXPECT_NE(WriteFileAtomic(p + "/g.txt", "x"), "");
}

TEST(Image, DrawImageBlendsAtTheOriginAndClips) {
  Image dst(3, 2), src(4, 1);
  std::vector<std::uint8_t> px = {10, 20, 30, 255, 200, 0, 0, 0, 255, 255, 255, 128, 1, 2, 3, 255};
  src.ReplacePixels(px);
  std::vector<std::uint8_t> base(3 * 2 * 4, 100);
  // Makes the destination opaque, so the alpha of 255 expected below holds for blended and
  // untouched pixels alike.
  for (std::size_t i = 3; i < base.size(); i += 4) base[i] = 255;
  dst.ReplacePixels(base);
  dst.DrawImage(src);
  const auto d = dst.Pixels();
  // Colours are not premultiplied: red 200 at alpha 0 leaves 100 as it was, and 255 at alpha 128
  // over 100 gives 255*128/255 + 100*127/255 = 177.8, rounded to 178. The fourth source pixel
  // falls outside the three columns.
  EXPECT_EQ((std::vector<std::uint8_t>(d.begin(), d.begin() + 12)),
            (std::vector<std::uint8_t>{10, 20, 30, 255, 100, 100, 100, 255, 178, 178, 178, 255}));
  EXPECT_EQ(d[12], 100) << "second row untouched";
  dst.ReplacePixels(px);  // wrong size: ignored
  EXPECT_EQ(dst.Pixels()[0], 10);
}

// An opaque row is copied whole (clipped to the narrower image); one
// transparent pixel in a row keeps the destination under it and the rest
// of that row still lands.
TEST(Image, DrawImageCopiesOpaqueRowsAndKeepsUnderTransparentPixels) {
  Image dst(3, 2), src(5, 2);
  std::vector<std::uint8_t> px(5 * 2 * 4);
  for (std::size_t i = 0; i < px.size(); i += 4) {
    // Red is four times the pixel's index, 0 to 36, so each source pixel can be told from the
    // others and from the background's 100.
    px[i] = static_cast<std::uint8_t>(i);
    px[i + 1] = 1;
    px[i + 2] = 2;
    px[i + 3] = 255;
  }
  px[(5 + 2) * 4 + 3] = 0;  // row 1, column 2: transparent
  src.ReplacePixels(px);
  // Alpha is 100 here too, so a kept pixel differs from a drawn one in its alpha as well as its
  // red.
  std::vector<std::uint8_t> base(3 * 2 * 4, 100);
  dst.ReplacePixels(base);
  dst.DrawImage(src);
  const auto d = dst.Pixels();
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) {
      // The two images have different row lengths: (1,1) is pixel 4 of the destination but pixel 6
      // of the source, whose red is 24.
      const std::uint8_t* p = d.data() + (y * 3 + x) * 4;
      const std::uint8_t* s = px.data() + (y * 5 + x) * 4;
      const bool kept = y == 1 && x == 2;
      EXPECT_EQ(p[0], kept ? 100 : s[0]) << x << "," << y;
      EXPECT_EQ(p[3], kept ? 100 : 255) << x << "," << y;
    }
  }
}

// Samples the host's input from inside Update, one entry per call in each vector, so an index is a
// tick number. It keeps a reference, so the host has to outlive it.
class Counter : public GameObject {
 public:
  explicit Counter(headless::Host& h) : h_(h) {}
  Result Update() override {
    durations.push_back(h_.KeyPressDuration(Key::Z));
    left.push_back(h_.MouseLeftPressDuration());
    touches.push_back(static_cast<int>(h_.JustPressedTouches().size()));
    return Result::Ok();
  }
  void Draw(Image&) override {}
  // The fixed size ignores the arguments; the screen width checked at the end of the test comes
  // from here.
  Size Layout(int, int) override { return {4, 4}; }
  std::vector<int> durations, left, touches;

 private:
  headless::Host& h_;
};

TEST(HeadlessHost, DurationsCountTicksHeldAndTouchesBeginOnce) {
  headless::Host h;
  Counter c(h);
  const bool z[] = {true, true, false, true};
  for (int i = 0; i < 4; ++i) {
    h.input().set(Key::Z, z[i]);
    h.input().left = z[i];
    // Input persists between ticks, so the list is rebuilt each time. Touch 7 is put back on the
    // second tick to stay held, and counts as a start on the first only.
    h.input().touches.clear();
    if (i < 2) h.input().touches.push_back({7, 1, 1});
    if (i == 3) h.input().touches.push_back({8, 1, 1});
    h.Tick(c);
  }
  // A duration includes the current tick and starts over after a release: held, held, up, held
  // gives 1, 2, 0, 1.
  EXPECT_EQ(c.durations, (std::vector<int>{1, 2, 0, 1}));
  EXPECT_EQ(c.left, (std::vector<int>{1, 2, 0, 1}));
  EXPECT_EQ(c.touches, (std::vector<int>{1, 0, 0, 1}));
  EXPECT_EQ(h.Screen().Width(), 4);
}

}  // namespace
}  // namespace vantor::platform
