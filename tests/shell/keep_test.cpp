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
    s.a->g->ram[0x308 + 1] = 0x59;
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
  std::vector<std::string> texts = {"{", R"({"table":"00","highScore":"000000"})", R"({"table":7})", "[]"};
  // Well-formed files with values the machine could never have made: a
  // score digit above 9, a rank out of place, an initial outside the
  // letters (drawn as garbage before).
  for (const char* f : {"hiscores-not-decimal.json", "hiscores-high-not-decimal.json",
                        "hiscores-rank-out-of-place.json", "hiscores-initial-not-a-letter.json"}) {
    std::string text;
    EXPECT_TRUE(platform::ReadFile(std::string(VANTOR_SOURCE_DIR "/tests/fixtures/hostile/") + f, text)) << f;
    texts.push_back(text);
  }
  for (const std::string& text : texts) {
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

TEST(KeptHighScores, CheckTakesWhatTheMachineMakesAndNothingElse) {
  Shell s("");
  ASSERT_EQ(s.start(), "");
  HiScores h;
  std::copy_n(s.a->g->ram.begin() + 0x308, 40, h.table.begin());
  std::copy_n(s.a->g->ram.begin() + 0x18B, 3, h.high.begin());
  const auto& rom = s.a->roms->Main;
  EXPECT_EQ(app::CheckHiScores(h, rom), "");
  // A finished entry: a decimal score and letters from the letter table.
  HiScores ok = h;
  ok.table[8 + 1] = 0x99;
  ok.table[8 + 4] = rom[app::kHiLetters];
  ok.table[8 + 5] = rom[app::kHiLetters + 26];
  ok.table[8 + 6] = app::kHiBlank;
  EXPECT_EQ(app::CheckHiScores(ok, rom), "");
  struct Case {
    int at;  // table byte, or 40 + high-score byte
    std::uint8_t value;
    const char* error;
  } cases[] = {
      {16 + 3, 0x0A, "entry 3: score digits not decimal"},
      {16 + 3, 0xA0, "entry 3: score digits not decimal"},
      {32, 0, "entry 5: rank 0"},
      {40 + 2, 0x1F, "high score digits not decimal"},
  };
  for (const Case& c : cases) {
    HiScores bad = h;
    (c.at < 40 ? bad.table[c.at] : bad.high[c.at - 40]) = c.value;
    EXPECT_EQ(app::CheckHiScores(bad, rom), c.error);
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
