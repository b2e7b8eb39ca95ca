// The player's plane: turning, speed tables and sprite, demonstration
// steering, the explosion pictures, fire bursts and the shots' motion and
// tile patterns.
#include <gtest/gtest.h>

#include <vector>

#include "game/game.h"
#include "support/romfixture.h"

namespace vantor::game {
namespace {

using testing::RomFixture;

RomFixture playerRom() {
  RomFixture f;
  for (std::uint8_t i = 0; i < 16; ++i) f.set(rom::StickHeadings.at + i, {static_cast<std::uint8_t>(16 * i)});
  for (std::uint8_t i = 0; i < 32; ++i) {
    f.set(rom::PlaneCodes.at + i, {static_cast<std::uint8_t>(0x40 + i)});  // plane codes
    f.set(rom::PlaneAttrs.at + i, {static_cast<std::uint8_t>(0x80 + i)});  // plane attributes
    f.word(rom::ShotStarts.at + 2 * i, 0x6464);                            // shots start at (100, 100)
  }
  f.word(rom::ShotStride.at, 16);     // shot record stride
  f.set(rom::SndShot.at, {0x21});  // shot sound
  return f;
}

// A machine in play: plane flying at heading 128, game running, controls
// read from player 1's copy.
Game flying(const RomFixture& f) {
  Game g = f.booted();
  g.wb(0xA800, 255);
  g.wb(0xA802, 128);
  g.wb(0xAD30, 0xFF);
  g.wb(0xA987, 1);
  return g;
}

TEST(PlayerTurn, StepsSnapsAndOvershoots) {
  struct Case {
    std::uint8_t era, heading, stick, want;
  };
  // Stick value s targets heading 16 s.
  const Case cases[] = {
      {0, 31, 2, 32},    // one below: snap
      {0, 33, 2, 32},    // 33 -> 32: snap from above
      {0, 29, 2, 32},    // three below: one full step lands on it
      {0, 28, 2, 31},    // (h - t + 1) = 253: step up by 3
      {0, 30, 1, 27},    // 14 above the target: step down
      {0, 160, 2, 163},  // exactly opposite (-128): turns by +step
      {2, 0, 8, 3},      // eras up to 2 turn by 3
      {3, 0, 8, 4},      // eras above 2 turn by 4
      {4, 250, 1, 254},  // wraps past 255 toward 16
      {0, 77, 0, 77},    // no switch pressed: no turn
  };
  for (const Case& c : cases) {
    Game g = flying(playerRom());
    g.wb(0xAD04, c.era);
    g.wb(0xA802, c.heading);
    g.wb(0xA9AF, c.stick);
    g.playerUpdate();
    EXPECT_EQ(g.rb(0xA802), c.want) << int(c.era) << " " << int(c.heading) << " " << int(c.stick);
  }
}

TEST(PlayerTurn, TwoAwayOvershootsThenSnaps) {
  Game g = flying(playerRom());
  g.wb(0xA802, 30);
  g.wb(0xA9AF, 2);  // target 32
  g.playerUpdate();
  EXPECT_EQ(g.rb(0xA802), 33);  // a full step, one past the target
  g.playerUpdate();
  EXPECT_EQ(g.rb(0xA802), 32);
}

TEST(PlayerTurn, CocktailPlayerTwoReadsSecondControls) {
  Game g = flying(playerRom());
  g.wb(0xA987, 0);
  g.wb(0xA9AF, 4);  // ignored
  g.wb(0xA9B0, 8);  // target 128: already there
  g.wb(0xA802, 120);
  g.playerUpdate();
  EXPECT_EQ(g.rb(0xA802), 123);
}

TEST(PlayerMove, SpeedTableByEraAndSprite) {
  struct Case {
    std::uint8_t era;
    std::uint16_t table;
  };
  const Case cases[] = {{0, rom::Vel5E00.at}, {1, rom::Vel2E3E.at}, {2, rom::Vel2E3E.at}, {3, rom::Vel08FA.at}, {4, rom::Vel08FA.at}};
  for (const Case& c : cases) {
    RomFixture f = playerRom();
    f.word(c.table + 2 * 0xFC, 0x0120);  // Y step at heading 0xFC
    f.word(c.table + 2 * 0xBC, 0xFF40);  // X step (0xFC - 64)
    Game g = flying(f);
    g.wb(0xAD04, c.era);
    g.wb(0xA802, 0xFC);
    g.playerUpdate();
    EXPECT_EQ(g.rw(0xA808), 0xFEE0) << int(c.era);
    EXPECT_EQ(g.rw(0xA80A), 0x00C0) << int(c.era);
    EXPECT_EQ(g.rb(0xAA11), 0x40);  // (0xFC + 4) / 8 wraps to direction 0
    EXPECT_EQ(g.rb(0xAA40), 0x80);
  }
}

TEST(PlayerUpdate, NoPlaneDoesNothing) {
  Game g = flying(playerRom());
  g.wb(0xA800, 0);
  g.wb(0xA9AF, 1);
  g.ww(0xA808, 0x1234);
  g.playerUpdate();
  EXPECT_EQ(g.rb(0xA802), 128);
  EXPECT_EQ(g.rw(0xA808), 0x1234);
}

TEST(DemoSteer, ScriptTurnsAndSkipsEmptyBytes) {
  RomFixture f = playerRom();
  // Left for 3 frames, an empty byte, right for 2 frames, then no turn.
  f.set(0x4000, {0x43, 0x00, 0x82, 0x05});
  Game g = flying(f);
  g.wb(0xAD30, 0);
  g.ww(0xADF3, 0x4000);
  g.wb(0xADF2, 0x44);
  std::vector<int> headings;
  for (int i = 0; i < 7; ++i) {
    g.playerUpdate();
    headings.push_back(g.rb(0xA802));
  }
  EXPECT_EQ(headings, (std::vector<int>{125, 122, 119, 122, 125, 125, 125}));
  EXPECT_EQ(g.rw(0xADF3), 0x4003);
}

TEST(DemoSteer, BothUpperTurnCodesTurnRight) {
  RomFixture f = playerRom();
  f.set(0x4000, {0xC2, 0x02});  // turn code 11 for two frames, then none
  Game g = flying(f);
  g.wb(0xAD30, 0);
  g.ww(0xADF3, 0x4000);
  g.wb(0xADF2, 0xC3);
  std::vector<int> headings;
  for (int i = 0; i < 4; ++i) {
    g.playerUpdate();
    headings.push_back(g.rb(0xA802));
  }
  EXPECT_EQ(headings, (std::vector<int>{131, 134, 134, 134}));
}

// A script that runs into zero-length bytes only (damaged data) is walked
// for at most 256 bytes; the plane then flies straight on.
TEST(DemoSteer, RunOfEmptyBytesIsBounded) {
  RomFixture f = playerRom();
  f.set(0x4000, std::vector<std::uint8_t>(600, 0x00));
  Game g = flying(f);
  g.wb(0xAD30, 0);
  g.ww(0xADF3, 0x4000);
  g.wb(0xADF2, 0x01);
  g.playerUpdate();
  EXPECT_EQ(g.rw(0xADF3), 0x4100);
  EXPECT_EQ(g.rb(0xADF2), 0x00);
  EXPECT_EQ(g.rb(0xA802), 128);
}

TEST(PlayerExplode, SoundsAndPictureSchedule) {
  RomFixture f = playerRom();
  f.set(rom::PictureRows.at, {2}).set(rom::EndWord.at, {5});
  f.set(rom::SndAlarm.at, {1}).set(rom::SndExplode1.at, {2}).set(rom::SndExplode2.at, {3}).set(rom::SndExplode3.at, {4});
  f.set(rom::SndBack1.at, {5}).set(rom::SndBack2.at, {6});
  const std::uint16_t pics[] = {rom::Picture0.at, rom::Picture1.at, rom::Picture2.at, rom::Picture3.at, rom::Picture4.at};
  for (std::uint8_t p = 0; p < 5; ++p) {
    std::vector<std::uint8_t> tiles(10, static_cast<std::uint8_t>(0x10 * (p + 1)));
    tiles[9] = static_cast<std::uint8_t>(0x10 * (p + 1) + 9);
    f.set(pics[p], tiles);
  }
  Game g = flying(f);
  g.wb(0xAD04, 2);
  g.wb(0xA800, 240);
  g.wb(0xA5B4, 0);
  // Picture drawn (first tile's code / 16) at each state reached; 0 = none.
  std::vector<std::pair<int, int>> drawn;
  for (int i = 0; i < 200 && g.rb(0xA800) != 0; ++i) {
    g.wb(0xA5AF, 0);
    g.playerUpdate();
    if (g.rb(0xA5AF) != 0) drawn.emplace_back(g.rb(0xA800), g.rb(0xA5AF) >> 4);
  }
  EXPECT_EQ(drawn, (std::vector<std::pair<int, int>>{
                       {179, 1}, {171, 2}, {163, 3}, {155, 4}, {147, 4}, {139, 3}, {131, 5}}));
  EXPECT_EQ(g.rb(0xA800), 0);
  EXPECT_EQ(g.rb(0xAA11), 255);
  // Era above 1: six sounds in order.
  EXPECT_EQ(g.rb(0xAC43), 6);
  for (std::uint8_t i = 0; i < 6; ++i) EXPECT_EQ(g.rb(0xAC44 + i), i + 1);
  // Two rows of five from 0xA5AF, coloured 0xC1 + era.
  EXPECT_EQ(g.rb(0xA5CF + 4), 0x59);
  EXPECT_EQ(g.rb(0xA1CF + 4), 0xC3);
  EXPECT_EQ(g.rb(0xA5B4), 0);  // the cell after a row is left alone
}

TEST(PlayerExplode, EraOneHasFiveSoundsAndOversizedPictureStaysInVideo) {
  RomFixture f = playerRom();
  f.set(rom::PictureRows.at, {20}).set(rom::EndWord.at, {5});  // rows 19 on would lie past video RAM
  f.set(rom::Picture0.at, std::vector<std::uint8_t>(100, 0x77));
  Game g = flying(f);
  g.wb(0xAD04, 1);
  g.wb(0xA800, 240);
  g.wb(0xA80F, 0x5A);
  g.playerUpdate();
  EXPECT_EQ(g.rb(0xAC43), 5);
  EXPECT_EQ(g.rb(0xA7EF), 0x77);  // row 18
  EXPECT_EQ(g.rb(0xA800), 179);
  EXPECT_EQ(g.rb(0xA80F), 0x5A);  // row 19 would start here
}

struct ShotLog {
  std::vector<int> frames;
  int frame = 0;
};

void onEvent(void* ctx, const Event& e) {
  auto* log = static_cast<ShotLog*>(ctx);
  if (e.Kind == EventShot) log->frames.push_back(log->frame);
}

// Runs playerFire for the given fire-button pattern, one char per frame
// ('x' pressed); returns the frames on which a shot left.
std::vector<int> fire(Game& g, const std::string& pattern) {
  ShotLog log;
  g.OnEvent = onEvent;
  g.OnEventCtx = &log;
  for (char c : pattern) {
    g.wb(0xA9AF, c == 'x' ? 0x10 : 0);
    g.playerFire();
    ++log.frame;
  }
  g.OnEvent = nullptr;
  return log.frames;
}

TEST(PlayerFire, BurstsAndFireDelay) {
  struct Case {
    const char* pattern;
    std::vector<int> shots;
  };
  const Case cases[] = {
      {"xxxxxxxxxxxxxxxxxxxxxxxxxx", {0, 6, 12}},           // held: one burst of three
      {"x..................", {0, 6, 12}},                  // a tap gives the whole burst
      {"x...x..........................", {0, 6, 12, 18}},  // a new press restarts at 3
      {"xxxxxxxxxxxxxxxxxx.xxxxxxxxxxxxxxxx", {0, 6, 12, 19, 25, 31}},  // release, press again
  };
  for (const Case& c : cases) {
    Game g = flying(playerRom());
    EXPECT_EQ(fire(g, c.pattern), c.shots) << c.pattern;
  }
}

TEST(PlayerFire, DemonstrationFiresEverySixFramesUntilRecordsRunOut) {
  Game g = flying(playerRom());
  g.wb(0xAD30, 0);
  // Shots stand still (no scroll), so all six stay busy.
  EXPECT_EQ(fire(g, std::string(45, '.')), (std::vector<int>{0, 6, 12, 18, 24, 30}));
  g.wb(0xAAD0, 240);  // a hit frees the last shot on its next step
  EXPECT_EQ(fire(g, ".."), (std::vector<int>{1}));
}

TEST(PlayerFire, PressRememberedWhileAllShotsBusy) {
  Game g = flying(playerRom());
  for (std::uint8_t i = 0; i < 6; ++i) {
    g.wb(0xAA80 + 16 * i, 255);
    g.wb(0xAA84 + 16 * i, 100);
    g.wb(0xAA86 + 16 * i, 100);
  }
  EXPECT_TRUE(fire(g, "x...").empty());
  EXPECT_EQ(g.rb(0xAA81), 3);
  g.wb(0xAA90, 0);
  EXPECT_EQ(fire(g, "."), (std::vector<int>{0}));
  EXPECT_EQ(g.rb(0xAA81), 2);
  EXPECT_EQ(g.rb(0xAA90), 255);
}

TEST(PlayerFire, NoFireWhileHitOrAfterTheBossButShotsStillMove) {
  for (int which = 0; which < 2; ++which) {
    Game g = flying(playerRom());
    g.wb(which == 0 ? 0xA800 : 0xACC6, which == 0 ? 240 : 254);
    g.wb(0xAA80, 240);
    g.wb(0xAA82, 4);
    EXPECT_TRUE(fire(g, "x").empty());
    EXPECT_EQ(g.rb(0xA98E), 0);  // history not shifted
    EXPECT_EQ(g.rb(0xAA80), 0);  // the hit shot is freed
    EXPECT_EQ(g.rb(0xAA82), 3);
  }
}

TEST(SpawnBullet, VelocityStartAndSound) {
  RomFixture f = playerRom();
  f.word(rom::ShotStarts.at + 2 * 17, 0x8A3C);  // direction 17: Y 0x3C, X 0x8A
  Game g = flying(f);
  g.wb(0xA802, 17 * 8 - 4);
  g.ww(0xA808, 0xFF80);  // -0.5
  g.ww(0xA80A, 0x0040);  // +0.25
  g.wb(0xAA80, 255);     // first record busy
  g.wb(0xAA81, 2);
  g.spawnBullet();
  EXPECT_EQ(g.rb(0xAA90), 255);
  EXPECT_EQ(g.rw(0xAA9A), 0x0200);
  EXPECT_EQ(g.rw(0xAA9C), 0xFF00);
  EXPECT_EQ(g.rb(0xAA94), 0x3C);
  EXPECT_EQ(g.rb(0xAA96), 0x8A);
  EXPECT_EQ(g.rb(0xAA81), 1);
  EXPECT_EQ(g.rb(0xAA82), 6);
  EXPECT_EQ(g.rb(0xAC43), 1);
  EXPECT_EQ(g.rb(0xAC44), 0x21);
}

// One shot in record 0 at (y, x), moving by (vy, vx) with no scroll.
Game oneShot(const RomFixture& f, std::uint8_t y, std::uint8_t x, std::uint16_t vy,
             std::uint16_t vx) {
  Game g = flying(f);
  g.wb(0xAA80, 255);
  g.wb(0xAA84, y);
  g.wb(0xAA86, x);
  g.ww(0xAA8A, vy);
  g.ww(0xAA8C, vx);
  return g;
}

TEST(BulletStep, FreedAtTheEdges) {
  struct Case {
    std::uint8_t y, x;
    std::uint16_t vy, vx;
    bool kept;
  };
  const Case cases[] = {
      {238, 100, 0x0100, 0, true},   // Y 239 stays
      {239, 100, 0x0100, 0, false},  // Y 240 frees
      {2, 100, 0xFD00, 0, false},    // Y wraps to 255
      {100, 246, 0, 0x0100, true},   // X 247 stays
      {100, 247, 0, 0x0100, false},  // X 248 frees
      {100, 17, 0, 0xFF00, true},    // X 16 stays
      {100, 16, 0, 0xFF00, false},   // X 15 frees
  };
  for (const Case& c : cases) {
    Game g = oneShot(playerRom(), c.y, c.x, c.vy, c.vx);
    g.wb(0xAA85, 0x33);
    g.moveBullets();
    EXPECT_EQ(g.rb(0xAA80) == 255, c.kept) << int(c.y) << "," << int(c.x);
    if (!c.kept) {
      EXPECT_EQ(g.rb(0xAA84), 0);
      EXPECT_EQ(g.rb(0xAA86), 0);
    }
  }
  // Freed by Y before X moves: the X fraction is untouched.
  Game g = oneShot(playerRom(), 239, 100, 0x0100, 0x0080);
  g.wb(0xAA85, 0x33);
  g.moveBullets();
  EXPECT_EQ(g.rb(0xAA85), 0x33);
  EXPECT_EQ(g.rw(0xAE00), 0xAE04);  // nothing drawn
}

TEST(BulletTiles, PatternBySubCellPosition) {
  RomFixture f = playerRom();
  // Offset 504 (Y + 7 and X + 7 both with low bits 7): the last eight bytes.
  f.set(rom::ShotPatterns.at + 504, {0x31, 1, 0x00, 9, 0x33, 3, 0x34, 4});
  Game g = oneShot(f, 8, 16, 0, 0);  // cell row 1, column 2
  g.moveBullets();
  ASSERT_EQ(g.rw(0xAE00), 0xAE04 + 12);  // the zero tile is skipped
  const std::uint16_t want[3][3] = {{0xA022, 0x31, 1}, {0xA042, 0x33, 3}, {0xA043, 0x34, 4}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(g.rw(0xAE04 + 4 * i), want[i][0]);
    EXPECT_EQ(g.rb(0xAE06 + 4 * i), want[i][1]);
    EXPECT_EQ(g.rb(0xAE07 + 4 * i), want[i][2]);
  }
}

TEST(BulletTiles, ColumnThirtyOneRunsIntoTheNextLine) {
  RomFixture f = playerRom();
  f.set(rom::ShotPatterns.at + 64 * 3 + 8 * 0, {0x41, 0, 0x42, 0, 0x43, 0, 0x44, 0});
  Game g = oneShot(f, 100, 241, 0, 0);  // y 107: line 13, low bits 3; x 248: column 31
  g.moveBullets();
  ASSERT_EQ(g.rw(0xAE00), 0xAE04 + 16);
  const std::uint16_t cells[] = {0xA1BF, 0xA1C0, 0xA1DF, 0xA1E0};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(g.rw(0xAE04 + 4 * i), cells[i]) << i;
}

}  // namespace
}  // namespace vantor::game
