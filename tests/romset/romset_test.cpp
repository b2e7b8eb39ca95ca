// What the generated open ROM set must satisfy for the program to run on
// it: file names and sizes, the same bytes on every build, jump tables
// naming routines, texts and tables inside their images, and the data
// hazards the routines do not guard against.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "openset.h"
#include "game/dips.h"
#include "game/rommap.h"
#include "support/romfixture.h"

namespace vantor::romsettest {

namespace rom = ::vantor::game::rom;
namespace {

class OpenSet : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    roms_ = new assets::ROMs;
    loadError_ = assets::Load(kOpenSet, *roms_);
  }
  static void TearDownTestSuite() { delete roms_; }
  void SetUp() override { ASSERT_EQ(loadError_, ""); }

  static std::uint8_t b(std::uint16_t a) { return roms_->Main[a]; }
  static std::uint16_t w(std::uint16_t a) {
    return static_cast<std::uint16_t>(roms_->Main[a] | (roms_->Main[a + 1] << 8));
  }
  static std::uint8_t sb(std::uint16_t a) { return roms_->Sound[a]; }
  static std::uint16_t sw(std::uint16_t a) {
    return static_cast<std::uint16_t>(roms_->Sound[a] | (roms_->Sound[a + 1] << 8));
  }

  static assets::ROMs* roms_;
  static std::string loadError_;
};
assets::ROMs* OpenSet::roms_ = nullptr;
std::string OpenSet::loadError_;

std::string readAll(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}

TEST_F(OpenSet, FolderAndArchiveHoldTheSameElevenFiles) {
  auto fromFolder = std::make_unique<assets::ROMs>();
  ASSERT_EQ(assets::Load(kOpenFolder, *fromFolder), "");
  for (const auto& f : testing::romFiles(*roms_)) {
    const std::string disk = readAll(std::string(kOpenFolder) + "/" + f.name);
    EXPECT_EQ(disk.size(), f.bytes.size()) << f.name;
    EXPECT_TRUE(std::equal(f.bytes.begin(), f.bytes.end(), disk.begin(),
                           [](std::uint8_t a, char c) { return a == static_cast<std::uint8_t>(c); }))
        << f.name;
  }
}

TEST_F(OpenSet, GeneratorWritesTheSameBytesEveryTime) {
  const testing::TempDir tmp("romgen");
  const std::string dir = tmp.path();
  const std::string cmd = std::string(VANTOR_BINARY_DIR "/tools/vantor-romgen ") + dir;
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  const std::string again = readAll(dir + "/ravlin.zip");
  ASSERT_FALSE(again.empty());
  EXPECT_EQ(again, readAll(kOpenSet));
  struct stat st{};
  ASSERT_EQ(stat((dir + "/ravlin/rv1").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
  std::filesystem::remove_all(dir);
}

// The contact sheets: every file a PNG of the size its layout gives, and
// the screens the board's own 224 x 256 at twice the size.
TEST_F(OpenSet, GeneratorDrawsItsContactSheets) {
  const testing::TempDir tmp("romsheets");
  const std::string dir = tmp.path();
  const std::string cmd = std::string(VANTOR_BINARY_DIR "/tools/vantor-romgen --sheet ") + dir + "/sheets";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  auto size = [&](const std::string& name) {
    const std::string png = readAll(dir + "/sheets/" + name);
    if (png.size() < 24 || png.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return std::pair<int, int>{0, 0};
    auto be = [&](std::size_t at) {
      return (static_cast<std::uint8_t>(png[at]) << 24) | (static_cast<std::uint8_t>(png[at + 1]) << 16) |
             (static_cast<std::uint8_t>(png[at + 2]) << 8) | static_cast<std::uint8_t>(png[at + 3]);
    };
    return std::pair<int, int>{be(16), be(20)};
  };
  for (const char* name : {"tiles.png", "sprites.png", "palette.png", "headings.png"}) EXPECT_GT(size(name).first, 0) << name;
  for (int e = 0; e < 5; ++e) EXPECT_EQ(size("era" + std::to_string(e) + ".png"), (std::pair<int, int>{448, 512})) << e;
  // A folder that cannot be made is an error, not a crash.
  const std::string bad = std::string(VANTOR_BINARY_DIR "/tools/vantor-romgen --sheet ") + dir + "/no/such/place 2>/dev/null";
  EXPECT_NE(std::system(bad.c_str()), 0);
  std::filesystem::remove_all(dir);
}

TEST_F(OpenSet, JumpTablesNameTheRoutinesOfTheirLayouts) {
  const struct {
    std::uint16_t table;
    std::vector<std::uint16_t> routines;
  } tables[] = {
      {rom::BootJumps.at, {0x15E2, 0x15FE}},
      {rom::AttractJumps.at, {0x074B, 0x1734, 0x2D3F, 0x083E, 0x1748, 0x176A, 0x178C, 0x17B9, 0x3252, 0x17E2,
                0x4B19, 0x17FB, 0x2730}},
      {rom::ReadyJumps.at, {0x181E, 0x2CDB, 0x1830, 0x07E6, 0x188A}},
      {rom::PlayJumps.at, {0x27B1, 0x335E, 0x5BD7, 0x4C75, 0x0774, 0x16AF, 0x5694, 0x1199, 0x330B, 0x08B4,
                0x18C3, 0x12E2, 0x12FB, 0x4A0F, 0x1323, 0x15B5}},
  };
  for (const auto& t : tables) {
    for (std::size_t i = 0; i < t.routines.size(); ++i) {
      const std::uint16_t a = w(static_cast<std::uint16_t>(t.table + 2 * i));
      EXPECT_EQ(a, t.routines[i]) << std::hex << t.table << " entry " << i;
      EXPECT_NE(game::Game::findRoutine(a), nullptr) << std::hex << a;
    }
  }
}

TEST_F(OpenSet, StateBytesLeadThroughTheLifecycle) {
  // (address, mask, value): the index each one must select.
  const struct { std::uint16_t a; std::uint8_t mask, v; } cases[] = {
      {rom::BootSub.at, 7, 1},      {rom::ReadyState.at, 3, 2},      {rom::EndState.at, 3, 1},     {rom::ClearedSub.at, 0x0F, 13},
      {rom::AfterBeamSub.at, 0x0F, 4},   {rom::NextTurnSub.at, 0x0F, 1},   {rom::MissSub.at, 0x0F, 11}, {rom::FirstPhase.at, 0xFF, 0},
      {rom::PictureRows.at, 0xFF, 6},   {rom::EndWord.at, 0xFF, 5},
  };
  for (const auto& c : cases) EXPECT_EQ(b(c.a) & c.mask, c.v) << std::hex << c.a;
  // play12fb hands over to sub-state 0 (the attract wipe).
  const std::uint16_t s = static_cast<std::uint16_t>(b(rom::EndAddend.at) + w(rom::EndWord.at));
  EXPECT_EQ(static_cast<std::uint8_t>(((s & 0xFF) ^ (s >> 8)) + 0x65), 0);
  EXPECT_EQ(w(rom::ShotStride.at), 0x0010);  // shot records are 16 bytes apart
  EXPECT_GT(b(rom::BeamProfile.at - 1), 1);
  EXPECT_GE(b(rom::ReadyColumns.at), 1);
  EXPECT_LE(b(rom::ReadyColumns.at), 28);
  EXPECT_GT(b(rom::KillsPerStage.at), 0);
  EXPECT_LE(b(rom::KillsPerStage.at), 51);
}

TEST_F(OpenSet, TextsAreTerminatedRecordsInsideTheImage) {
  for (int n = 0; n < 32; ++n) {
    if (n == 24) continue;
    const std::uint16_t p = w(static_cast<std::uint16_t>(rom::TextPointers.at + 2 * n));
    ASSERT_LT(p + 4, 0x6000) << "text " << n;
    const std::uint16_t v = w(p);
    EXPECT_GE(v, 0xA400) << "text " << n;
    EXPECT_LE(v, 0xA7FF) << "text " << n;
    int len = 0;
    while (p + 3 + len < 0x6000 && b(static_cast<std::uint16_t>(p + 3 + len)) != 0xB9) ++len;
    ASSERT_LT(p + 3 + len, 0x6000) << "text " << n << " has no end";
    // Characters go right, 0x20 lower each: the last one stays on screen.
    EXPECT_GE(v - 0x20 * (len - 1), 0xA400 + 0x40) << "text " << n;
  }
  // Text 5's page is explosion sound 1, text 20's low byte burst command 4.
  EXPECT_EQ(w(0x0C5A) >> 8, b(rom::SndExplode1.at));
  EXPECT_EQ(w(rom::Burst4.at) & 0xFF, b(rom::Burst4.at));
  for (std::uint16_t sel : {rom::OnePlayerLabel.at, rom::TwoPlayerLabel.at, rom::TurnText.at}) {
    EXPECT_LE(b(sel) + (sel == rom::TurnText.at), 31) << std::hex << sel;
    EXPECT_NE(b(sel), 24);
  }
}

// The cells (video addresses) of a text.
std::set<std::uint16_t> cells(const assets::ROMs& r, int n) {
  auto w = [&](std::uint16_t a) { return static_cast<std::uint16_t>(r.Main[a] | (r.Main[a + 1] << 8)); };
  const std::uint16_t p = w(static_cast<std::uint16_t>(rom::TextPointers.at + 2 * n));
  std::set<std::uint16_t> out;
  std::uint16_t v = w(p);
  for (std::uint16_t q = static_cast<std::uint16_t>(p + 3); r.Main[q] != 0xB9; ++q, v = static_cast<std::uint16_t>(v - 0x20)) out.insert(v);
  return out;
}

TEST_F(OpenSet, ErasedTextsCoverTheTextsTheyStandFor) {
  // (erased text, texts it must cover): play16af erases 9, 14 and 26.
  const struct { int erased; std::vector<int> covered; } cases[] = {
      {9, {10}}, {14, {2}}, {26, {27, 28, 29, 30}}, {25, {23}}};
  for (const auto& c : cases) {
    const auto big = cells(*roms_, c.erased);
    for (int n : c.covered) {
      for (std::uint16_t v : cells(*roms_, n)) EXPECT_TRUE(big.count(v)) << "text " << n << " outside " << c.erased;
    }
  }
  EXPECT_GE(cells(*roms_, 14).size(), 2u);
}

TEST_F(OpenSet, DigitsLettersAndScoresUseDrawnTiles) {
  auto blankTile = [&](int code) {
    for (int i = 0; i < 16; ++i)
      if (roms_->Chars[16 * code + i]) return false;
    return true;
  };
  for (int d = 0; d < 10; ++d) {
    EXPECT_FALSE(blankTile(b(static_cast<std::uint16_t>(rom::Digits.at + d)))) << d;
    EXPECT_EQ(b(static_cast<std::uint16_t>(rom::Digits.at + d)), b(static_cast<std::uint16_t>(rom::StageDigits.at + d)));
  }
  EXPECT_LE(b(rom::BlankDigit.at), 15);
  EXPECT_EQ(b(static_cast<std::uint16_t>(rom::Digits.at + b(rom::BlankDigit.at))), 0xF1);
  for (int i = 0; i < 27; ++i) EXPECT_FALSE(blankTile(b(static_cast<std::uint16_t>(rom::Letters.at + i)))) << i;
  // Score entries 1-15 are BCD; entry 10 is the wipe start / stride bytes.
  for (int n = 1; n < 16; ++n) {
    for (int k = 0; k < 3; ++k) {
      const std::uint8_t v = b(static_cast<std::uint16_t>(rom::ScoreTable.at + 3 * n + k));
      EXPECT_TRUE((v & 0x0F) <= 9 && (v >> 4) <= 9) << "entry " << n;
    }
  }
  for (int i = 0; i < 4; ++i) {
    const int e = b(static_cast<std::uint16_t>(rom::BonusScores.at + i));
    EXPECT_GE(e, 1);
    EXPECT_LE(e, 15);
  }
}

TEST_F(OpenSet, HighScoresAndBonusLivesAndCoinageMatchTheSwitchNames) {
  int last = 1 << 30;
  for (int k = 0; k < 5; ++k) {
    const std::uint16_t e = static_cast<std::uint16_t>(rom::HiScoreInit.at + 8 * k);
    EXPECT_EQ(b(e), k);
    const int score = ((b(e + 3) >> 4) * 10 + (b(e + 3) & 15)) * 10000 + ((b(e + 2) >> 4) * 10 + (b(e + 2) & 15)) * 100 +
                      (b(e + 1) >> 4) * 10 + (b(e + 1) & 15);
    EXPECT_LE(score, last);
    last = score;
  }
  EXPECT_EQ(b(rom::HiScoreTop.at), b(0x4BB4));
  // "10000 50000" and "20000 60000".
  EXPECT_EQ(std::vector<std::uint8_t>(&roms_->Main[rom::BonusLives.at], &roms_->Main[0x4E1E]), (std::vector<std::uint8_t>{2, 0x01, 0x05}));
  EXPECT_EQ(std::vector<std::uint8_t>(&roms_->Main[rom::BonusLives.at + 21], &roms_->Main[0x4E33]), (std::vector<std::uint8_t>{2, 0x02, 0x06}));
  // Coinage: "C COIN(S) N CREDIT(S)" at raw nibble v is entry 15 - v.
  const game::Field& coinA = game::DIPSpec.Fields[0];
  for (const game::Setting& s : coinA.Settings) {
    if (s.Name == "FREE PLAY") continue;
    int coins = 0, credits = 0;
    ASSERT_EQ(std::sscanf(std::string(s.Name).c_str(), "%d %*s %d", &coins, &credits), 2) << s.Name;
    EXPECT_EQ(b(static_cast<std::uint16_t>(rom::Coinage.at + 15 - s.Value)), ((coins - 1) << 4) | credits) << s.Name;
  }
}

TEST_F(OpenSet, DifficultyRecordsStayInsideTheirObjectRecords) {
  for (int s = 0; s < 8; ++s) {
    for (int i = 0; i < 3; ++i) EXPECT_LE(b(static_cast<std::uint16_t>(rom::LevelStarts.at + 4 * s + i)), 15);
  }
  for (int idx = 0; idx < 80; ++idx) {
    const std::uint16_t p = w(static_cast<std::uint16_t>(rom::DiffPointers.at + 2 * idx));
    ASSERT_LT(p + 10, 0x6000);
    const bool era4 = idx >= 64;
    EXPECT_LE(b(p), 4) << idx;
    // Era 4 refills its plane records every frame: at 5 the boss phase's
    // placement order starts at the first path number, and above 5 record
    // 10 would be taken again as soon as it frees, keeping the boss out.
    EXPECT_GE(b(p + 4), era4 ? 5 : 1) << idx;
    EXPECT_LE(b(p + 4), era4 ? 5 : 7) << idx;
    EXPECT_LE(b(p + 6), 3) << idx;
  }
}

TEST_F(OpenSet, EraColoursAndShotPatternsKeepTheirBits) {
  for (int e = 0; e < 5; ++e) {
    const std::uint8_t c = b(static_cast<std::uint16_t>(rom::EraLooks.at + 1 + 2 * e));
    EXPECT_LE(c, 15);
    EXPECT_NE(c, b(static_cast<std::uint16_t>(rom::EraLooks.at + 1 + 2 * ((e + 4) % 5))));
    for (int i = 0; i < 256; ++i) {
      const std::uint8_t off = b(static_cast<std::uint16_t>(rom::ShotPatterns.at + 2 * i + 1));
      if (b(static_cast<std::uint16_t>(rom::ShotPatterns.at + 2 * i)) == 0) continue;
      EXPECT_EQ(((c & 15) + off) & 0x10, 0) << "pattern " << i;
    }
  }
}

TEST_F(OpenSet, WipeRaysLandAndCoverThePlayField) {
  const std::uint16_t tx = w(rom::WipeTargetX.at), ty = w(rom::WipeTargetY.at), target = w(rom::WipeTarget.at);
  std::set<std::uint16_t> seen;
  auto plot = [&](std::uint16_t x, std::uint16_t y) {
    const std::uint8_t a = static_cast<std::uint8_t>(x >> 8), bb = static_cast<std::uint8_t>(y >> 8);
    const std::uint16_t v = static_cast<std::uint16_t>(0xA400 + 256 * ((a & 0x1F) >> 3) + ((bb + 32 * (a & 0x1F)) & 0xFF));
    seen.insert(v);
    return v;
  };
  auto step = [](std::uint16_t t, std::uint16_t c) {
    const std::uint16_t d = static_cast<std::uint16_t>(t - c);
    return static_cast<std::uint16_t>(((d >> 4) & 0xFF) | ((d & 0x1000) ? 0xFF00 : 0));
  };
  std::uint16_t x = w(rom::WipeStartX.at), y = w(rom::WipeStartY.at);
  for (int n = 1; n < 700; ++n) {
    plot(x, y);
    const std::uint16_t sx = step(tx, x), sy = step(ty, y);
    int k = 0;
    for (; k < 100; ++k) {
      x = static_cast<std::uint16_t>(x + sx);
      y = static_cast<std::uint16_t>(y + sy);
      if (plot(x, y) == target) break;
    }
    ASSERT_LT(k, 100) << "ray " << n << " never lands";
    const std::uint16_t e = w(static_cast<std::uint16_t>(rom::WipeRays.at + 2 * n));
    if ((e & 0xFF) == 0) break;
    x = static_cast<std::uint16_t>((e & 0xFF) << 8);
    y = static_cast<std::uint16_t>(e & 0xFF00);
  }
  for (int l = 2; l <= 29; ++l)
    for (int c = 4; c <= 30; ++c) EXPECT_TRUE(seen.count(static_cast<std::uint16_t>(0xA400 + 32 * l + c))) << l << "," << c;
  for (std::uint16_t v : seen) {
    const int l = (v - 0xA400) / 32, c = (v - 0xA400) % 32;
    EXPECT_TRUE(l >= 2 && l <= 29 && c >= 4 && c <= 30) << "wipe paints outside the field at " << std::hex << v;
  }
}

TEST_F(OpenSet, BeamProfileReturnsToItsStart) {
  std::uint16_t p = rom::BeamProfile.at;
  int records = 0;
  while (b(p) != 0xFF) {
    for (int i = 0; i < 15; ++i) EXPECT_LE(b(static_cast<std::uint16_t>(p + i)), 1) << records;
    p = static_cast<std::uint16_t>(p + 15);
    ASSERT_LT(p, rom::Vel59D7.at);
    ++records;
  }
  EXPECT_GT(records, 0);
}

TEST_F(OpenSet, SpawnTablesStayInsideTheirTables) {
  for (int d = 0; d < 16; ++d) {
    for (int t = 0; t < 8; ++t) {
      for (int m = 0; m < 8; ++m) {
        const int pos = (b(static_cast<std::uint16_t>(rom::FormationBase.at + d)) + b(static_cast<std::uint16_t>(rom::Formations.at + 16 * t + 2 * m))) % 128;
        EXPECT_LE(pos, 72);
        EXPECT_NE(b(static_cast<std::uint16_t>(rom::Formations.at + 16 * t + 2 * m + 1)), 0) << "type " << t;
      }
    }
  }
  // Paths 0-17 (singles and formations) and those era 4 names; their
  // pointers end before the first path's codes.
  std::vector<int> paths;
  for (int k = 0; k < 18; ++k) paths.push_back(k);
  for (int i = 0; i < 7; ++i) paths.push_back(b(static_cast<std::uint16_t>(rom::Era4Paths.at + i)));
  for (int k : paths) {
    ASSERT_LE(rom::Paths.at + 2 * k + 1, 0x345F) << "path " << k;
    const std::uint16_t p = w(static_cast<std::uint16_t>(rom::Paths.at + 2 * k));
    ASSERT_LT(p + 32, 0x6000);
    for (int i = 0; i < 32; ++i) EXPECT_LE(b(static_cast<std::uint16_t>(p + i)), 17) << "path " << k;
  }
  // Start points, entry points: never inside the off-screen bands (Y 247-249,
  // X 3-5) that would free an object the moment it appears.
  auto clear = [](int y, int x) { return !(y >= 247 && y <= 249) && !(x >= 3 && x <= 5); };
  for (int i = 0; i < 64; ++i) EXPECT_TRUE(clear(b(static_cast<std::uint16_t>(rom::StartPoints.at + 4 * i)), b(static_cast<std::uint16_t>(0x3A3C + 4 * i)))) << i;
  for (int i = 0; i < 64; ++i) EXPECT_TRUE(clear(b(static_cast<std::uint16_t>(rom::FormationPoints.at + 2 * i)), b(static_cast<std::uint16_t>(0x38EA + 2 * i)))) << i;
  for (int i = 0; i < 16; ++i) EXPECT_TRUE(clear(b(static_cast<std::uint16_t>(rom::RescueEntry.at + 2 * i)), b(static_cast<std::uint16_t>(0x488E + 2 * i)))) << i;
  for (int i = 0; i < 32; ++i) {
    const int y = b(static_cast<std::uint16_t>(rom::EntryPoints.at + 2 * i)), x = b(static_cast<std::uint16_t>(0x3C85 + 2 * i));
    EXPECT_TRUE(x >= 2 && x <= 253 && (y + 16) % 256 >= 3 && (y + 19) % 256 >= 3) << "boss entry " << i;
  }
}

TEST_F(OpenSet, VelocityTablesAndAimLookupAgreeOnHeadings) {
  const struct { std::uint16_t at; double speed; } tables[] = {
      {rom::Vel08FA.at, 2.0}, {rom::Vel2E3E.at, 1.75}, {rom::Vel59D7.at, 1.25}, {rom::Vel5C00.at, 1.0}, {rom::Vel5E00.at, 1.5}};
  for (const auto& t : tables) {
    for (int h = 0; h < 256; ++h) {
      const double vy = static_cast<std::int16_t>(w(static_cast<std::uint16_t>(t.at + 2 * h))) / 256.0;
      const double vx = static_cast<std::int16_t>(w(static_cast<std::uint16_t>(t.at + 2 * ((h - 64) & 0xFF)))) / 256.0;
      EXPECT_NEAR(std::hypot(vy, vx), t.speed, 0.05) << std::hex << t.at << " " << h;
      const double a = std::atan2(vx, vy) * 128.0 / 3.14159265358979;
      EXPECT_NEAR(std::remainder(a - h, 256.0), 0.0, 1.0) << std::hex << t.at << " " << h;
    }
  }
  // aimLookup from a sprite at (Y 128, X 128) toward points all round.
  auto g = std::make_unique<game::Game>();
  g->SetROM(roms_->Main);
  g->iy = 0xAA10;
  g->wb(0xAA10, 128);
  g->wb(0xAA41, 128);
  for (int k = 0; k < 64; ++k) {
    const double a = k * 4.0;
    const int ty = 128 + static_cast<int>(std::lround(90 * std::cos(a * 3.14159265358979 / 128)));
    const int tx = 128 + static_cast<int>(std::lround(90 * std::sin(a * 3.14159265358979 / 128)));
    g->wb(0xAC64, static_cast<std::uint8_t>(ty));
    g->wb(0xAC65, static_cast<std::uint8_t>(tx));
    const std::uint8_t h = g->aimLookup(0xAC65);
    const double truth = std::atan2(tx - 128.0, ty - 128.0) * 128.0 / 3.14159265358979;
    EXPECT_NEAR(std::remainder(h - truth, 256.0), 0.0, 4.0) << "toward heading " << a;
  }
}

TEST_F(OpenSet, SoundImageTablesAreInsideTheImage) {
  for (std::uint16_t a : {0x042F, 0x0430, 0x0431, 0x052E}) EXPECT_NE(sb(a), 0);
  for (int i = 0; i < 6; ++i) {
    const std::uint8_t c = sb(static_cast<std::uint16_t>(0x0B2F + 2 * i));
    EXPECT_TRUE(c == 0 || (c >= 28 && c <= 32)) << i;
  }
  for (int c = 0; c < 5; ++c) {
    const std::uint16_t r = static_cast<std::uint16_t>(0x03B5 + 10 * c);
    EXPECT_EQ(sb(r), 1);
    EXPECT_EQ(sb(r + 1), 1);
    EXPECT_LT(sw(r + 4) + 60, 0x1000);
  }
  // Every sequence of both tunes reaches its end inside the image, naming
  // only existing note tables, tempos and notes.
  for (int t = 0; t < 2; ++t) {
    for (int c = 0; c < 5; ++c) {
      std::uint16_t p = sw(static_cast<std::uint16_t>(0x0B6E + 10 * t + 2 * c));
      int steps = 0;
      bool ended = false;
      while (!ended && steps++ < 500) {
        ASSERT_LT(p, 0x1000);
        const std::uint8_t g = sb(p);
        if ((g & 0x1F) != 31) {
          ++p;
          continue;
        }
        const int h = g >> 5;
        if (h == 4 || h == 5 || h == 7) {
          ended = true;
        } else if (h == 6) {
          p = sw(static_cast<std::uint16_t>(p + 1));
        } else {
          const std::uint8_t a = sb(static_cast<std::uint16_t>(p + 1));
          if (h == 0) {
            EXPECT_LT(sw(static_cast<std::uint16_t>(0x02CE + 2 * a)) + 60, 0x1000);
          }
          if (h == 1) {
            EXPECT_NE(sb(static_cast<std::uint16_t>(0x0366 + a)), 0);
          }
          p = static_cast<std::uint16_t>(p + 2);
        }
      }
      EXPECT_TRUE(ended) << "tune " << t << " channel " << c;
    }
  }
}

}  // namespace
}  // namespace vantor::romsettest

namespace vantor::romsettest {
namespace {

TEST_F(OpenSet, EveryPictureTheTablesNameIsDrawn) {
  const auto sprites = assets::DecodeSprites(*roms_);
  const auto chars = assets::DecodeChars(*roms_);
  auto spriteDrawn = [&](int code) {
    for (const auto& row : sprites[static_cast<std::size_t>(code)])
      for (std::uint8_t p : row)
        if (p) return true;
    return false;
  };
  auto tileDrawn = [&](int code) {
    for (const auto& row : chars[static_cast<std::size_t>(code)])
      for (std::uint8_t p : row)
        if (p) return true;
    return false;
  };
  std::set<int> codes;
  auto table = [&](std::uint16_t at, int n, int stride, std::initializer_list<int> adds) {
    for (int i = 0; i < n; ++i)
      for (int a : adds) codes.insert((b(static_cast<std::uint16_t>(at + stride * i)) + a) & 0xFF);
  };
  table(rom::PlaneCodes.at, 32, 1, {0});             // player
  table(rom::Codes01.at, 16, 1, {0, 8, 16, 24});  // eras 0 and 1, two frames
  table(rom::Frames2.at, 32, 2, {0, 8});          // era 2
  table(rom::Codes3.at, 16, 1, {0});             // era 3
  table(rom::WeaponCodes.at, 16, 1, {0});             // missiles
  table(rom::ExplodeCodes.at, 16, 1, {0});
  for (std::uint16_t t : {rom::BulletBurst.at, rom::MissileBurst.at, rom::MineBurst.at, rom::DropBurst.at}) table(t, 8, 1, {0});
  table(rom::BossCodes.at, 64, 1, {0});             // bosses
  table(rom::BossBurst.at, 8, 1, {0, 1});           // boss explosion pairs
  table(rom::BomberBurst.at, 4, 1, {0, 1});           // bomber explosion pairs
  table(rom::RescueCodes.at, 8, 1, {0});
  table(rom::BonusCodes.at, 4, 1, {0});
  table(rom::CloudCodes.at, 40, 1, {0});             // clouds
  for (int c : {4, 5, 6, 7, 77, 79, 143, 250, 251, 252, 253, 254}) codes.insert(c);
  for (int c = 64; c < 72; ++c) codes.insert(c);       // era-4 bullets
  for (int c = 80; c < 88; ++c) codes.insert(c);       // mines
  for (int c = 160; c < 176; ++c) codes.insert(c);     // bomber
  for (int c = 212; c < 220; ++c) codes.insert(c);     // era-4 boss and planes
  for (int c : codes) EXPECT_TRUE(spriteDrawn(c)) << "sprite " << c;
  EXPECT_FALSE(spriteDrawn(255));  // the hidden picture
  // Tiles: every text character but the blank, digits, letters, labels,
  // icons, progress, explosion pictures and shot sparks.
  std::set<int> tiles = {1, 9, 10, 11, 12, 19, 35, 36, 37, 38, 50, 51, 206, 207, 208, 209};
  for (int n = 0; n < 32; ++n) {
    if (n == 24) continue;
    const std::uint16_t p = w(static_cast<std::uint16_t>(rom::TextPointers.at + 2 * n));
    for (std::uint16_t q = static_cast<std::uint16_t>(p + 3); b(q) != 0xB9; ++q)
      if (b(q) != 0xF1) tiles.insert(b(q));
  }
  for (int i = 0; i < 10; ++i) tiles.insert(b(static_cast<std::uint16_t>(rom::Digits.at + i)));
  for (int i = 0; i < 15; ++i) tiles.insert(b(static_cast<std::uint16_t>(rom::RankLabels.at + i)));
  for (int i = 0; i < 50; ++i) tiles.insert(b(static_cast<std::uint16_t>(rom::ProgressTiles.at + i)));
  for (int i = 0; i < 150; ++i)
    if (b(static_cast<std::uint16_t>(rom::Picture0.at + i)) != 0x20) tiles.insert(b(static_cast<std::uint16_t>(rom::Picture0.at + i)));
  for (int i = 0; i < 256; ++i)
    if (b(static_cast<std::uint16_t>(rom::ShotPatterns.at + 2 * i))) tiles.insert(256 + b(static_cast<std::uint16_t>(rom::ShotPatterns.at + 2 * i)));
  for (int t : tiles) {
    // Progress tops for "no kills left over" may be empty by design.
    if (t >= b(0x087E) && t <= b(0x087E) + 7 && ((t - b(0x087E)) & 3) == 0) continue;
    EXPECT_TRUE(tileDrawn(t)) << "tile " << t;
  }
  // The sky, the blank and what the shot undo leaves are empty in both banks.
  for (int t : {0x20, 0xF1, 0x120, 0x1F1}) EXPECT_FALSE(tileDrawn(t)) << "tile " << t;
}

}  // namespace
}  // namespace vantor::romsettest

namespace vantor::romsettest {
namespace {

// Relative luminance and contrast ratio as the web accessibility
// guidelines define them: 1 for equal colours, 21 for black on white.
double luminance(assets::RGB c) {
  auto lin = [](std::uint8_t v) {
    const double s = v / 255.0;
    return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * lin(c.R) + 0.7152 * lin(c.G) + 0.0722 * lin(c.B);
}
double contrast(assets::RGB a, assets::RGB b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Against each era's sky (the background colour of the era's tile colour):
// the player's outline on every heading, and for the player's shots, the
// enemy bullets and the era's boss the best contrasting colour each of them
// draws (a dark rim for the day skies may be invisible at night, where a
// bright body carries it), at least 3:1. The boss's outline must reach it
// on its own.
TEST_F(OpenSet, PlaneShotsBulletsAndBossesStandOutAgainstEverySky) {
  const auto pal = assets::Palette(*roms_);
  const auto sprites = assets::DecodeSprites(*roms_);
  const auto chars = assets::DecodeChars(*roms_);
  auto spriteColour = [&](int attr, int p) { return pal[roms_->SprLUT[static_cast<std::size_t>((attr & 0x3F) * 4 + p)] & 15]; };
  auto tileColour = [&](int group, int p) {
    return pal[static_cast<std::size_t>((roms_->CharLUT[static_cast<std::size_t>((group & 0x1F) * 4 + p)] & 15) + 16)];
  };
  auto spritePixels = [&](int code) {
    std::set<int> used;
    for (const auto& row : sprites[static_cast<std::size_t>(code)])
      for (std::uint8_t p : row)
        if (p) used.insert(p);
    return used;
  };
  auto bestSprite = [&](int code, int attr, assets::RGB sky) {
    double best = 0;
    for (int p : spritePixels(code)) best = std::max(best, contrast(spriteColour(attr, p), sky));
    return best;
  };
  const char* kNames[5] = {"era 0", "era 1", "era 2", "era 3", "era 4"};
  for (int e = 0; e < 5; ++e) {
    SCOPED_TRACE(kNames[e]);
    const int era = b(static_cast<std::uint16_t>(rom::EraLooks.at + 1 + 2 * e));
    const assets::RGB sky = tileColour(era, 0);
    for (int i = 0; i < 32; ++i) {
      const int code = b(static_cast<std::uint16_t>(rom::PlaneCodes.at + i)), attr = b(static_cast<std::uint16_t>(rom::PlaneAttrs.at + i));
      EXPECT_TRUE(spritePixels(code).count(1)) << "player heading " << i << " has no outline";
      EXPECT_GE(contrast(spriteColour(attr, 1), sky), 3.0) << "player outline, heading " << i;
      // Most of the plane stands out, not only its outline.
      int lit = 0, strong = 0;
      for (const auto& row : sprites[static_cast<std::size_t>(code)])
        for (std::uint8_t p : row) {
          if (p == 0) continue;
          ++lit;
          strong += contrast(spriteColour(attr, p), sky) >= 3.0;
        }
      EXPECT_GT(2 * strong, lit) << "player heading " << i << ": " << strong << " of " << lit << " pixels at 3:1";
    }
    // Shots: at each of the 64 positions in a cell, the pixels of the four
    // tiles the pattern names, in the era colour plus the pattern's offset.
    double shot = 99;
    std::set<std::uint32_t> shotColours;
    for (int pos = 0; pos < 64; ++pos) {
      double best = 0;
      for (int k = 0; k < 4; ++k) {
        const auto at = static_cast<std::uint16_t>(rom::ShotPatterns.at + 8 * pos + 2 * k);
        const int t = b(at), off = b(static_cast<std::uint16_t>(at + 1));
        if (t == 0) continue;
        const int tile = t + ((off & 0x20) ? 256 : 0), group = (era + off) & 0x1F;
        for (const auto& row : chars[static_cast<std::size_t>(tile)])
          for (std::uint8_t p : row) {
            if (p == 0) continue;
            const assets::RGB c = tileColour(group, p);
            best = std::max(best, contrast(c, sky));
            shotColours.insert(static_cast<std::uint32_t>(c.R << 16 | c.G << 8 | c.B));
          }
      }
      shot = std::min(shot, best);
    }
    EXPECT_GE(shot, 3.0) << "player shot";
    EXPECT_GE(bestSprite(77, 98, sky), 3.0) << "enemy bullet";
    // The rims of bullets and mines show on every sky, the night's too.
    EXPECT_TRUE(spritePixels(77).count(1)) << "enemy bullet has no rim";
    EXPECT_GE(contrast(spriteColour(98, 1), sky), 3.0) << "enemy bullet rim";
    for (int c = 80; c < 88; ++c) EXPECT_TRUE(spritePixels(c).count(1)) << "mine " << c << " has no rim";
    EXPECT_GE(contrast(spriteColour(10, 1), sky), 3.0) << "mine rim (attribute 10)";
    const assets::RGB body = spriteColour(98, 2);
    EXPECT_FALSE(shotColours.count(static_cast<std::uint32_t>(body.R << 16 | body.G << 8 | body.B)))
        << "enemy bullets share their colour with the player's shots";
    if (e == 4) {
      for (int c = 64; c < 72; ++c) EXPECT_GE(bestSprite(c, 68, sky), 3.0) << "era-4 bullet " << c;
      for (int c = 212; c < 216; ++c) EXPECT_GE(contrast(spriteColour(112, 1), sky), 3.0) << "boss outline " << c;
    } else {
      const int attr = b(static_cast<std::uint16_t>(rom::BossAttrs.at + e));
      for (int i = 0; i < 16; ++i) {
        const int code = b(static_cast<std::uint16_t>(rom::BossCodes.at + 16 * e + i));
        EXPECT_TRUE(spritePixels(code).count(1)) << "boss picture " << code << " has no outline";
      }
      EXPECT_GE(contrast(spriteColour(attr, 1), sky), 3.0) << "boss outline";
    }
  }
}

}  // namespace
}  // namespace vantor::romsettest

namespace vantor::romsettest {
namespace {

// Score pictures: every lit pixel of a digit sits inside the outline (no
// lit pixel next to a clear one or at the edge of the picture), so no
// digit loses its edge against the sky.
TEST_F(OpenSet, ScorePicturesAreOutlinedAllRound) {
  const auto sprites = assets::DecodeSprites(*roms_);
  // Screen terms (column u, row v) of sprite code at the score attribute
  // 108: bit 6 set, bit 7 clear, so row u of the picture is 15 - u.
  auto pixel = [&](const std::vector<int>& codes, int u, int v) {
    const int n = static_cast<int>(codes.size());
    if (u < 0 || v < 0 || u >= 16 * n || v >= 16) return -1;
    const int code = codes[static_cast<std::size_t>(u / 16)];
    return static_cast<int>(sprites[static_cast<std::size_t>(code)][static_cast<std::size_t>(15 - u % 16)][static_cast<std::size_t>(v)]);
  };
  const std::vector<std::vector<int>> pictures = {{132}, {133}, {134}, {135}, {143}, {252}, {250, 251}, {253, 254}};
  for (const auto& pic : pictures) {
    int lit = 0;
    for (int v = 0; v < 16; ++v)
      for (int u = 0; u < 16 * static_cast<int>(pic.size()); ++u) {
        if (pixel(pic, u, v) < 2) continue;
        ++lit;
        for (int dv = -1; dv <= 1; ++dv)
          for (int du = -1; du <= 1; ++du)
            EXPECT_GT(pixel(pic, u + du, v + dv), 0) << "picture " << pic[0] << " at " << u << "," << v;
      }
    EXPECT_GT(lit, 10) << "picture " << pic[0];
  }
}

}  // namespace
}  // namespace vantor::romsettest

namespace vantor::romsettest {
namespace {

// Texts drawn on the sky in play: the turn's pilot (texts 9 and 10), the
// stage and its digits (14), READY (2) in the sky's own colour group, and
// the era's name (26-30) flashing through the sky's group and the two the
// text queue adds (+5 yellow, +10 cyan). On every sky and every beat each
// stroke pixel (values 2 and 3) must reach 4.5:1 against the sky, either
// by its own colour or by the letters' edge (value 1) when that reaches
// it and closes round the pixel: every neighbour of the pixel inside its
// cell is then lit (the gap column and row of the cell carry the right and
// lower edge).
TEST_F(OpenSet, TextsOnTheSkyReadOnEveryBeat) {
  const auto pal = assets::Palette(*roms_);
  const auto chars = assets::DecodeChars(*roms_);
  auto tileColour = [&](int group, int p) {
    return pal[static_cast<std::size_t>((roms_->CharLUT[static_cast<std::size_t>((group & 0x1F) * 4 + p)] & 15) + 16)];
  };
  auto codesOf = [&](int n) {
    std::vector<int> codes;
    const std::uint16_t p = w(static_cast<std::uint16_t>(rom::TextPointers.at + 2 * n));
    for (std::uint16_t q = static_cast<std::uint16_t>(p + 3); b(q) != 0xB9; ++q)
      if (b(q) != 0xF1) codes.push_back(b(q));
    return codes;
  };
  struct Case {
    std::vector<int> texts;
    std::vector<int> beats;  // colour group offsets from the sky's
  };
  std::vector<int> digits;
  for (int d = 0; d < 10; ++d) digits.push_back(b(static_cast<std::uint16_t>(rom::StageDigits.at + d)));
  const Case cases[] = {{{9, 10, 14, 2}, {0}}, {{26, 27, 28, 29, 30}, {0, 5, 10}}};
  int checked = 0;
  for (int e = 0; e < 5; ++e) {
    const int era = b(static_cast<std::uint16_t>(rom::EraLooks.at + 1 + 2 * e)) & 0x0F;
    for (const Case& c : cases) {
      std::vector<int> codes = c.texts[0] == 9 ? digits : std::vector<int>{};
      for (int n : c.texts)
        for (int code : codesOf(n)) codes.push_back(code);
      for (int beat : c.beats) {
        const int group = (era + beat) & 0x0F;
        const assets::RGB sky = tileColour(era, 0);
        for (int code : codes) {
          const auto& t = chars[static_cast<std::size_t>(code)];
          auto at = [&](int y, int x) { return static_cast<int>(t[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]); };
          for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
              const int p = at(y, x);
              if (p < 2) continue;  // clear, or the letters' edge
              ++checked;
              double best = contrast(tileColour(group, p), sky);
              bool edged = true;
              double edge = 99;
              for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                  const int v = y + dy, u = x + dx;
                  if (v < 0 || u < 0 || v > 7 || u > 7 || (dy == 0 && dx == 0)) continue;
                  const int q = at(v, u);
                  if (q == 0) edged = false;
                  else if (q == 1) edge = std::min(edge, contrast(tileColour(group, q), sky));
                }
              if (edged && edge < 99) best = std::max(best, edge);
              EXPECT_GE(best, 4.5) << "era " << e << " group " << group << " tile " << code << " at " << x << "," << y;
            }
        }
      }
    }
  }
  EXPECT_GT(checked, 1000);
}

}  // namespace
}  // namespace vantor::romsettest

namespace vantor::romsettest {
namespace {

// The stage bosses of eras 0-3 (codes 220 + 6 x era: nose frames A and B,
// tail; the damaged three follow). Each damaged picture must differ from
// its intact one in at least 15 % of the intact picture's pixels by a step
// a player sees (1.5:1 between the colours shown there, a clear pixel
// showing the era's sky); and most pixels of the era-0 to era-2 bosses
// must reach 3:1 against their sky.
TEST_F(OpenSet, BossDamageShowsAndBossBodiesStandOutAgainstTheirSky) {
  const auto pal = assets::Palette(*roms_);
  const auto sprites = assets::DecodeSprites(*roms_);
  for (int e = 0; e < 4; ++e) {
    const int attr = b(static_cast<std::uint16_t>(rom::BossAttrs.at + e));
    const int group = b(static_cast<std::uint16_t>(rom::EraLooks.at + 1 + 2 * e));
    const assets::RGB sky = pal[static_cast<std::size_t>((roms_->CharLUT[static_cast<std::size_t>((group & 0x1F) * 4)] & 15) + 16)];
    auto colour = [&](int p) {
      return p == 0 ? sky : pal[roms_->SprLUT[static_cast<std::size_t>((attr & 0x3F) * 4 + p)] & 15];
    };
    int lit = 0, strong = 0;
    for (int k = 0; k < 3; ++k) {
      const int intact = 220 + 6 * e + k, damaged = intact + 3;
      int shown = 0, changed = 0;
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
          const int p = sprites[static_cast<std::size_t>(intact)][static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
          const int q = sprites[static_cast<std::size_t>(damaged)][static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
          if (p == 0) continue;
          ++shown;
          changed += contrast(colour(p), colour(q)) >= 1.5;
          ++lit;
          strong += contrast(colour(p), sky) >= 3.0;
        }
      EXPECT_GE(changed, shown * 15 / 100 + 1) << "era " << e << ": damaged picture " << damaged << " changes " << changed << " of " << shown;
    }
    if (e < 3) {
      EXPECT_GT(2 * strong, lit) << "era " << e << " boss: " << strong << " of " << lit << " pixels at 3:1";
    }
  }
}

}  // namespace
}  // namespace vantor::romsettest

namespace vantor::romsettest {
namespace {

// The player's plane at every heading: each body pixel (values 2 and 3)
// that shares a side with a clear pixel or with the edge of its picture
// is a gap in the outline.
TEST_F(OpenSet, PlayerOutlineIsClosedAtEveryHeading) {
  const auto sprites = assets::DecodeSprites(*roms_);
  std::set<int> codes;
  for (int i = 0; i < 32; ++i) codes.insert(b(static_cast<std::uint16_t>(rom::PlaneCodes.at + i)));
  EXPECT_EQ(codes.size(), 9u);
  for (int code : codes) {
    const auto& s = sprites[static_cast<std::size_t>(code)];
    auto at = [&](int y, int x) {
      return y < 0 || x < 0 || y > 15 || x > 15 ? 0 : static_cast<int>(s[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]);
    };
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        if (at(y, x) < 2) continue;
        const bool open = at(y - 1, x) == 0 || at(y + 1, x) == 0 || at(y, x - 1) == 0 || at(y, x + 1) == 0;
        EXPECT_FALSE(open) << "player picture " << code << " at " << x << "," << y;
      }
  }
}


// No heading thickens the plane into a blob: the body (values 2 and 3)
// holds no solid 4 x 4 square anywhere, as the straight headings hold
// none. The turned headings once did, and read as a shapeless spot.
TEST_F(OpenSet, PlayerPlaneHasNoSolidBlockAtAnyHeading) {
  const auto sprites = assets::DecodeSprites(*roms_);
  for (int i = 0; i < 32; ++i) {
    const int code = b(static_cast<std::uint16_t>(rom::PlaneCodes.at + i));
    const auto& s = sprites[static_cast<std::size_t>(code)];
    auto body = [&](int y, int x) { return s[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] >= 2; };
    for (int y = 0; y + 4 <= 16; ++y)
      for (int x = 0; x + 4 <= 16; ++x) {
        bool solid = true;
        for (int j = 0; j < 4 && solid; ++j)
          for (int k = 0; k < 4 && solid; ++k) solid = body(y + j, x + k);
        EXPECT_FALSE(solid) << "heading " << i << " (picture " << code << ") solid at " << x << "," << y;
      }
  }
}
}  // namespace
}  // namespace vantor::romsettest
