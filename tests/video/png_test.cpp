// Screenshots: the PNG holds the buffer's pixels and replaces the file whole.
#include <gtest/gtest.h>

#include <png.h>
#include <sys/stat.h>

#include <filesystem>
#include <vector>

#include "support/romfixture.h"
#include "video/png.h"

namespace vantor::video {
namespace {

TEST(WritePNG, RoundTripsRGBAAndReplacesAtomically) {
  const testing::TempDir tmp("png");
  const std::string dir = tmp.path();
  const std::string path = dir + "/shot.png";
  std::vector<std::uint8_t> pix(5 * 3 * 4);
  // 60 distinct bytes, since 7 is odd: the last is 59 * 7 = 413, stored as 157. Alpha varies too,
  // so swapped channels or shifted rows would show.
  for (std::size_t i = 0; i < pix.size(); ++i) pix[i] = static_cast<std::uint8_t>(i * 7);
  ASSERT_EQ(WritePNG(path, pix.data(), 5, 3), "");
  ASSERT_EQ(WritePNG(path, pix.data(), 5, 3), "");  // over an existing file

  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&img, path.c_str()));
  EXPECT_EQ(img.width, 5u);
  EXPECT_EQ(img.height, 3u);
  // Set only after the header is read, which fills in the file's own format; the buffer size below
  // follows from it, 5 * 3 * 4 = 60 bytes.
  img.format = PNG_FORMAT_RGBA;
  std::vector<std::uint8_t> back(PNG_IMAGE_SIZE(img));
  // Row stride 0 means tightly packed rows, top row first, as in pix.
  ASSERT_TRUE(png_image_finish_read(&img, nullptr, back.data(), 0, nullptr));
  EXPECT_EQ(back, pix);

  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir)) files += e.is_regular_file();
  EXPECT_EQ(files, 1);  // no temporary file left behind

  // A non-empty result reports failure: here a directory that doesn't exist, then null pixels.
  EXPECT_NE(WritePNG(dir + "/missing/x.png", pix.data(), 5, 3), "");
  EXPECT_NE(WritePNG(path, nullptr, 5, 3), "");
}

}  // namespace
}  // namespace vantor::video
