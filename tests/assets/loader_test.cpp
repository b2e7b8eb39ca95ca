// ROM set loading from folders and zip archives, and every loader error.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zip.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <vector>

#include "assets/roms.h"
#include "support/romfixture.h"

namespace vantor::assets {
namespace {

using testing::RomFixture;

RomFixture marked() {
  RomFixture fx;
  fx.roms.Main[0] = 0x11;
  fx.roms.Main[0x2000] = 0x22;
  fx.roms.Main[0x5FFF] = 0x33;
  fx.roms.Sound[4095] = 0x44;
  fx.roms.Chars[1] = 0x55;
  fx.roms.Sprites[0x3FFF] = 0x66;
  fx.roms.PalLo[31] = 0x77;
  fx.roms.PalHi[0] = 0x88;
  fx.roms.SprLUT[255] = 0x99;
  fx.roms.CharLUT[7] = 0xAA;
  return fx;
}

void expectMarked(const ROMs& r) {
  EXPECT_EQ(r.Main[0], 0x11);
  EXPECT_EQ(r.Main[0x2000], 0x22);
  EXPECT_EQ(r.Main[0x5FFF], 0x33);
  EXPECT_EQ(r.Sound[4095], 0x44);
  EXPECT_EQ(r.Chars[1], 0x55);
  EXPECT_EQ(r.Sprites[0x3FFF], 0x66);
  EXPECT_EQ(r.PalLo[31], 0x77);
  EXPECT_EQ(r.PalHi[0], 0x88);
  EXPECT_EQ(r.SprLUT[255], 0x99);
  EXPECT_EQ(r.CharLUT[7], 0xAA);
}

// Writes a zip from (name, bytes) members in the given order; ZIP_CM_STORE
// keeps the bytes as they are, so a test can find and change them.
void writeZip(const std::string& path, const std::vector<testing::RomFileBytes>& members,
              zip_int32_t method = ZIP_CM_DEFAULT) {
  int err = 0;
  zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  ASSERT_NE(z, nullptr);
  for (const auto& m : members) {
    if (m.name.back() == '/') {
      zip_dir_add(z, m.name.substr(0, m.name.size() - 1).c_str(), 0);
      continue;
    }
    zip_source_t* s = zip_source_buffer(z, m.bytes.data(), m.bytes.size(), 0);
    const zip_int64_t idx = zip_file_add(z, m.name.c_str(), s, 0);
    ASSERT_GE(idx, 0) << m.name;
    zip_set_file_compression(z, static_cast<zip_uint64_t>(idx), method, 0);
  }
  ASSERT_EQ(zip_close(z), 0);
}

TEST(Loader, FolderLoadsWithoutAnyZip) {
  const testing::TempDir tmp("folder");
  const std::string dir = tmp.path();
  marked().writeFolder(dir);
  ROMs r;
  EXPECT_EQ(Load(dir, r), "");
  expectMarked(r);
}

TEST(Loader, ZipWithMembersInASubfolderLoads) {
  const testing::TempDir tmp("zip");
  const std::string dir = tmp.path();
  marked().writeZip(dir + "/ravlin.zip", "ravlin/");
  ROMs r;
  EXPECT_EQ(Load(dir + "/ravlin.zip", r), "");
  expectMarked(r);
}

// Two members of one base name, in one folder or two, leave no way to
// tell which is meant: the archive is refused with the member's name.
TEST(Loader, AmbiguousArchivesAreRefused) {
  const testing::TempDir tmp("dup");
  const std::string dir = tmp.path();
  auto files = testing::romFiles(marked().roms);
  std::vector<std::uint8_t> other(8192, 0xEE);
  auto twoFolders = files;
  twoFolders.push_back({"new/rv1", other});
  auto sameName = files;
  sameName.insert(sameName.begin() + 4, {"x/y/ravlin.b4", std::vector<std::uint8_t>(32, 1)});
  writeZip(dir + "/a.zip", twoFolders);
  writeZip(dir + "/b.zip", sameName);
  ROMs r;
  EXPECT_EQ(Load(dir + "/a.zip", r), dir + "/a.zip: two members named \"rv1\" (\"rv1\" and \"new/rv1\")");
  EXPECT_EQ(Load(dir + "/b.zip", r),
            dir + "/b.zip: two members named \"ravlin.b4\" (\"x/y/ravlin.b4\" and \"ravlin.b4\")");
  // The fixture kept from the report: rv1 at the top and in a folder.
  const std::string kept = VANTOR_SOURCE_DIR "/tests/fixtures/hostile/two-rv1.zip";
  EXPECT_NE(Load(kept, r).find("two members named \"rv1\" (\"rv1\" and \"extra/rv1\")"), std::string::npos)
      << Load(kept, r);
}

TEST(Loader, ZipErrors) {
  const testing::TempDir tmp("zerr");
  const std::string dir = tmp.path();
  const auto base = testing::romFiles(marked().roms);
  struct Case {
    const char* tag;
    std::function<void(std::vector<testing::RomFileBytes>&)> change;
    std::string want;  // with PATH replaced by the archive's path
  };
  const Case cases[] = {
      {"missing", [](auto& f) { f.pop_back(); }, "rom file \"ravlin.e12\" missing from PATH"},
      {"short", [](auto& f) { f[3].bytes.resize(4095); }, "rv7: size 4095, want 4096"},
      {"long", [](auto& f) { f[0].bytes.resize(100000); }, "rv1: size 100000, want 8192"},
      {"case", [](auto& f) { f[7].name = "RAVLIN.B4"; }, "rom file \"ravlin.b4\" missing from PATH"},
      {"dir", [](auto& f) { f[4].name = "rv6/"; }, "rom file \"rv6\" missing from PATH"},
  };
  for (const Case& c : cases) {
    auto files = base;
    c.change(files);
    const std::string path = dir + "/" + c.tag + ".zip";
    writeZip(path, files);
    std::string want = c.want;
    if (auto p = want.find("PATH"); p != std::string::npos) want.replace(p, 4, path);
    ROMs r;
    EXPECT_EQ(Load(path, r), want) << c.tag;
  }
}

TEST(Loader, FolderErrors) {
  const testing::TempDir tmp("ferr");
  const std::string dir = tmp.path();
  marked().writeFolder(dir);
  std::filesystem::resize_file(dir + "/rv7", 4095);
  ROMs r;
  EXPECT_EQ(Load(dir, r), "rv7: size 4095, want 4096");
  std::filesystem::remove(dir + "/rv7");
  const std::string err = Load(dir, r);
  EXPECT_NE(err.find(dir + "/rv7"), std::string::npos) << err;
}

// Hostile members and archives fail at once with a message naming the
// member, instead of blocking on a FIFO or reporting a bare library error.
TEST(Loader, HostileFilesAndDamagedMembersNameTheirFile) {
  const testing::TempDir tmp("hostile");
  const std::string dir = tmp.path();
  marked().writeFolder(dir + "/set");
  std::filesystem::remove(dir + "/set/rv1");
  ASSERT_EQ(::mkfifo((dir + "/set/rv1").c_str(), 0600), 0);
  ROMs r;
  EXPECT_EQ(Load(dir + "/set", r), "rv1: not a regular file");
  ASSERT_EQ(::mkfifo((dir + "/ravlin.zip").c_str(), 0600), 0);
  EXPECT_EQ(Load(dir + "/ravlin.zip", r), dir + "/ravlin.zip: not a regular file");
  EXPECT_EQ(Load("/dev/zero", r), "/dev/zero: not a regular file");

  // A stored member with one byte changed fails its checksum.
  auto files = testing::romFiles(marked().roms);
  for (std::size_t i = 0; i < files[1].bytes.size(); ++i)
    files[1].bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
  const std::string zipPath = dir + "/crc.zip";
  writeZip(zipPath, files, ZIP_CM_STORE);
  std::fstream f(zipPath, std::ios::in | std::ios::out | std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(f)), {});
  const std::string probe(files[1].bytes.begin() + 1000, files[1].bytes.begin() + 1064);
  const std::size_t at = bytes.find(probe);
  ASSERT_NE(at, std::string::npos);
  f.seekp(static_cast<std::streamoff>(at + 10));
  f.put(static_cast<char>(bytes[at + 10] ^ 0x5A));
  f.close();
  EXPECT_EQ(Load(zipPath, r), "rv2: CRC error");

  // A member whose stated size (in both headers) is right but whose data
  // holds one byte more: its length is not known, only that it is too long.
  files = testing::romFiles(marked().roms);
  files[0].bytes.push_back(0);  // rv1, the first member
  const std::string liePath = dir + "/lie.zip";
  writeZip(liePath, files, ZIP_CM_STORE);
  std::fstream lie(liePath, std::ios::in | std::ios::out | std::ios::binary);
  std::string zb((std::istreambuf_iterator<char>(lie)), {});
  const auto put32 = [&](std::size_t at, std::uint32_t v) {
    lie.seekp(static_cast<std::streamoff>(at));
    for (int i = 0; i < 4; ++i) lie.put(static_cast<char>(v >> (8 * i)));
  };
  ASSERT_EQ(zb.compare(0, 4, "PK\x03\x04"), 0);
  put32(22, 8192);  // the local header's uncompressed size
  const std::size_t central = zb.find("PK\x01\x02");
  ASSERT_NE(central, std::string::npos);
  ASSERT_EQ(zb.compare(central + 46, 3, "rv1"), 0);
  put32(central + 24, 8192);  // and the central directory's
  lie.close();
  EXPECT_EQ(Load(liePath, r), "rv1: more than 8192 bytes");
}

TEST(Loader, MissingPathAndDamagedArchive) {
  const testing::TempDir tmp("bad");
  const std::string dir = tmp.path();
  ROMs r;
  EXPECT_NE(Load(dir + "/nothing.zip", r).find("nothing.zip"), std::string::npos);
  std::ofstream(dir + "/junk.zip") << "this is not a zip archive";
  EXPECT_NE(Load(dir + "/junk.zip", r), "");
  const std::uint8_t junk[] = {1, 2, 3, 4};
  EXPECT_NE(LoadZipBytes(junk, sizeof junk, "embedded ROM set", r), "");
}

TEST(Loader, ZipBytesUseTheLabel) {
  const testing::TempDir tmp("bytes");
  const std::string dir = tmp.path();
  auto files = testing::romFiles(marked().roms);
  files.pop_back();
  writeZip(dir + "/m.zip", files);
  std::ifstream in(dir + "/m.zip", std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  ROMs r;
  EXPECT_EQ(LoadZipBytes(bytes.data(), bytes.size(), "embedded ROM set", r),
            "rom file \"ravlin.e12\" missing from embedded ROM set");
}

}  // namespace
}  // namespace vantor::assets
