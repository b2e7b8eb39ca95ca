// The kept high scores unit on its own: what it gives back from a file,
// and when the machine's table counts as changed.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "app/settings/kepthiscores.h"
#include "platform/files.h"
#include "support/tempdir.h"

namespace vantor::app {
namespace {

// A table the machine could have made: ranks in order, decimal scores,
// blank initials.
HiScores possible() {
  HiScores h;
  for (int e = 0; e < kHiEntries; ++e) {
    h.table[e * kHiEntrySize] = static_cast<std::uint8_t>(e);
    h.table[e * kHiEntrySize + 1] = static_cast<std::uint8_t>(0x10 * (5 - e));
    for (int i = 4; i < 7; ++i) h.table[e * kHiEntrySize + i] = kHiBlank;
  }
  h.high = {0x00, 0x50, 0x00};
  return h;
}

TEST(KeptHiScoresUnit, ChangedOnceForEachChangeOfTheTable) {
  game::Game g;
  KeptHiScores k;
  k.booted(g);
  EXPECT_FALSE(k.changed(g)) << "nothing changed since the boot";
  g.ram[kHiScore - 0xA800] = 0x99;
  EXPECT_FALSE(k.changed(g)) << "the high score alone is written with the table";
  g.ram[kHiTable - 0xA800 + kHiEntrySize - 1] = 0x42;  // the last byte of the first entry
  const auto h = k.changed(g);
  ASSERT_TRUE(h);
  EXPECT_EQ(*h, MachineHiScores(g));
  EXPECT_EQ(h->high[0], 0x99);
  EXPECT_FALSE(k.changed(g)) << "already kept";
  g.ram[kHiTable - 0xA800 + kHiTableLen - 1] = 1;  // the table's last byte
  EXPECT_TRUE(k.changed(g));
}

TEST(KeptHiScoresUnit, LoadsOnlyATableThisProgramCanHaveMade) {
  const testing::TempDir tmp("kept");
  const std::string p = tmp.path() + "/hi.json";
  const std::vector<std::uint8_t> rom(0x6000, 0);
  KeptHiScores k;
  std::string notice;
  EXPECT_FALSE(k.load(p, rom, notice)) << "no file";
  EXPECT_EQ(notice, "");

  ASSERT_EQ(platform::WriteFileAtomic(p, EncodeHiScores(possible())), "");
  const auto h = k.load(p, rom, notice);
  ASSERT_TRUE(h);
  EXPECT_EQ(*h, possible());
  EXPECT_EQ(notice, "");
  EXPECT_TRUE(k.writable());

  HiScores bad = possible();
  bad.table[kHiEntrySize] = 4;  // the second entry claims the last place
  ASSERT_EQ(platform::WriteFileAtomic(p, EncodeHiScores(bad)), "");
  EXPECT_FALSE(k.load(p, rom, notice));
  EXPECT_NE(notice, "") << "the player hears of the damaged file";
  EXPECT_FALSE(std::filesystem::exists(p)) << "moved aside";
  EXPECT_TRUE(k.writable()) << "a file moved aside may be written anew";
}

TEST(KeptHiScoresUnit, FileIsPerROMSetInsideTheFolder) {
  assets::Digest d{};
  d[0] = 0xAB;
  EXPECT_EQ(KeptHiScores::File("", d), "");
  const std::string f = KeptHiScores::File("cfg", d);
  EXPECT_EQ(f.substr(0, 13), "cfg/hiscores/");
  EXPECT_EQ(f.substr(13), "ab00000000000000.json");
}

}  // namespace
}  // namespace vantor::app
