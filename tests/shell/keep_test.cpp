// High scores that stay: saved when the table changes, put back after Boot
// and after every reset, only with a configuration folder and the option on.
#include <filesystem>

#include "app/hiscores.h"
#include "shell.h"

namespace vantor::shell {
namespace {

namespace fs = std::filesystem;
using app::HiScores;
using platform::Key;

std::array<std::uint8_t, 40> tableOf(const game::Game& g) {
  std::array<std::uint8_t, 40> t;
  std::copy_n(g.ram.begin() + 0x308, 40, t.begin());
  return t;
}

TEST(KeptHighScores, SavedWhenTheTableChangesAndBackAfterRestartAndReset) {
  const testing::TempDir tmp("keep");
  const std::string cfg = tmp.path() + "/cfg";
  std::array<std::uint8_t, 40> boot{}, changed{};
  {
    Shell s(cfg);
    ASSERT_EQ(s.start(), "");
    boot = tableOf(*s.a->g);
    s.run(5);
    EXPECT_FALSE(fs::exists(hiScoresPath(cfg)));  // nothing changed yet
    // What the initials entry does: a new entry in the table, a new high score.
    s.a->g->ram[0x308 + 1] = 'Z';
    s.a->g->ram[0x18B] = 0x99;
    changed = tableOf(*s.a->g);
    s.tick();
    ASSERT_TRUE(fs::exists(hiScoresPath(cfg)));
  }
  {
    Shell s(cfg);  // restart with the same folder
    ASSERT_EQ(s.start(), "");
    EXPECT_EQ(tableOf(*s.a->g), changed);
    EXPECT_EQ(s.a->g->ram[0x18B], 0x99);
    s.run(3);
    s.tick({Key::F4});  // and after a reset
    EXPECT_EQ(tableOf(*s.a->g), changed);
  }
  {
    Shell s("");  // no folder: the arcade's power-on
    ASSERT_EQ(s.start(), "");
    EXPECT_EQ(tableOf(*s.a->g), boot);
  }
  {
    Shell s(cfg);  // the option off
    platform::WriteFileAtomic(cfg + "/options.json", R"({"keepHighScores":false})");
    ASSERT_EQ(s.start(), "");
    EXPECT_EQ(tableOf(*s.a->g), boot);
  }
}

TEST(KeptHighScores, DamagedFileIsKeptAsBadAndIgnored) {
  for (const char* text : {"{", R"({"table":"00","highScore":"000000"})", R"({"table":7})", "[]"}) {
    SCOPED_TRACE(text);
    const testing::TempDir tmp("keepbad");
    const std::string cfg = tmp.path() + "/cfg";
    platform::MakeDirs(cfg + "/hiscores");
    platform::WriteFileAtomic(hiScoresPath(cfg), text);
    Shell ref("");
    ASSERT_EQ(ref.start(), "");
    Shell s(cfg);
    ASSERT_EQ(s.start(), "");
    EXPECT_EQ(tableOf(*s.a->g), tableOf(*ref.a->g));
    EXPECT_TRUE(fs::exists(hiScoresPath(cfg) + ".bad"));
    std::string kept;
    platform::ReadFile(hiScoresPath(cfg) + ".bad", kept);
    EXPECT_EQ(kept, text);
  }
}

TEST(KeptHighScores, FileTextRoundTrips) {
  HiScores h;
  for (int i = 0; i < 40; ++i) h.table[i] = static_cast<std::uint8_t>(i * 7);
  h.high = {0x01, 0x23, 0x45};
  HiScores back;
  ASSERT_TRUE(app::ParseHiScores(app::EncodeHiScores(h), back));
  EXPECT_EQ(back, h);
  // Names in any case; hex digits in either.
  std::string text = app::EncodeHiScores(h);
  text.replace(text.find("table"), 5, "TABLE");
  for (char& c : text) c = static_cast<char>(std::tolower(c));
  EXPECT_TRUE(app::ParseHiScores(text, back));
  EXPECT_EQ(back, h);
}

}  // namespace
}  // namespace vantor::shell
