// Ready state (credits are in), the taking of credits at a start button,
// and the first play sub-state of every game and demonstration.
#include "game/game.h"
#include "game/rommap.h"
#include "game/playerrec.h"

namespace vantor::game {

using namespace cell;

namespace {
// Y 0 hides sprite i (bank B entry i, byte 1).
constexpr std::uint16_t spriteY(std::uint16_t i) {
  return static_cast<std::uint16_t>(SpriteB + 2 * i + 1);
}
}  // namespace

// Hides all 24 sprites and clears the playfield columns from 0xA404; the
// column count is ROM byte 0x0CCD.
void Game::rdy181e() {
  for (std::uint16_t i = 0; i < 24; ++i) wb(spriteY(i), 0);
  clearColumnInit(0xA404, rb(rom::ReadyColumns.at));
  nextSub();
}

void Game::rdy2cdb() {
  if (clearColumn()) nextSub();
}

// The ready screen; with two or more credits rdy07e6 (one credit) is
// skipped.
void Game::rdy1830() {
  titlePlanes();
  blinkText();
  enq(1, 1);
  enq(1, 20);
  enq(1, 21);
  if (rb(BonusSetting) != 0) {
    enq(1, 17);
    enq(1, 18);
  } else {
    enq(1, 15);
    enq(1, 16);
  }
  enq(1, 22);
  enq(1, 0);
  if (rb(Credits) >= 2) {
    enq(1, 25);
    nextSub();
    nextSub();
  } else {
    enq(1, 23);
    nextSub();
  }
}

// One credit: only the one-player start; another coin moves on to
// rdy188a with its text.
void Game::rdy07e6() {
  titlePlanes();
  blinkText();
  if (rb(In0Inv) & 0x08) {
    start1Player();
  } else if (rb(Credits) != 1) {
    enq(1, 25);
    nextSub();
  }
}

// Two or more credits: the two-player start wins when both are pressed.
void Game::rdy188a() {
  titlePlanes();
  blinkText();
  const std::uint8_t p = rb(In0Inv);
  if (p & 0x10) {
    start2Players();
  } else if (p & 0x08) {
    start1Player();
  }
}

// Credits := credits - n in two-digit BCD, modulo 100: the decimal add of
// 100 - n (0x99 for one credit, 0x98 for two), so 0x00 - 1 gives 0x99;
// then the credits are redrawn.
void Game::takeCredits(std::uint8_t n) {
  const std::uint8_t minus = static_cast<std::uint8_t>(0x9A - n);  // 100 - n in BCD for n 1..9
  wb(Credits, bcdAdd8(rb(Credits), minus, 0).v);
  drawByte(0xA47F, Credits, 16);
}

void Game::start1Player() {
  for (std::uint16_t i = 0; i < 4; ++i) wb(spriteY(i), 0);
  wb(TwoPlayers, 0);
  wb(Player2Saved, 0);
  wb(GameActive, 0xFF);
  wb(Player1Saved, rb(LivesPerGame));
  takeCredits(1);
  run4b30();
  enterPlay();
}

void Game::start2Players() {
  for (std::uint16_t i = 0; i < 4; ++i) wb(spriteY(i), 0);
  wb(GameActive, 0xFF);
  wb(TwoPlayers, 0xFF);
  wb(Player1Saved, rb(LivesPerGame));
  wb(Player2Saved, rb(LivesPerGame));
  takeCredits(2);
  enterPlay();
}

// Three copies listed at ROM 0x0D1B (source word S, destination word T):
// T := the byte at S + 0x400 (the tile when S is a colour cell),
// T + 1 := the byte at S.
void Game::run4b30() {
  for (std::uint16_t k = 0; k < 3; ++k) {
    const std::uint16_t e = static_cast<std::uint16_t>(rom::StartCopies.at + 4 * k);
    const std::uint16_t s = rw(e);
    const std::uint16_t t = rw(static_cast<std::uint16_t>(e + 2));
    wb(t, rb(static_cast<std::uint16_t>(s + 0x400)));
    wb(static_cast<std::uint16_t>(t + 1), rb(s));
  }
}

// First play sub-state: both saved records describe stage 1 of era 0 as a
// new stage, player 1 is current; a demonstration continues in demoSetup.
void Game::play27b1() {
  sndPushGame(rb(rom::SndGameStart.at));  // game start sound
  wb(AimPoints, 120);       // aim point 0 is the player: Y 120, X 132
  wb(AimPoints + 1, 132);
  ww(saved1(ClockSeconds), 0);
  ww(saved2(ClockSeconds), 0);
  wb(saved1(KillsLeft), rb(StageKills));
  wb(saved2(KillsLeft), rb(StageKills));
  for (addr a : {saved1(Era), saved2(Era), CurPlayer, saved1(BonusGiven), saved2(BonusGiven),
                 saved1(BossPhase), saved2(BossPhase), EraColour}) {
    wb(a, 0);
  }
  for (addr a : {saved1(StageNo), saved2(StageNo), saved1(NewStage), saved2(NewStage)}) wb(a, 1);
  if (rb(GameActive) == 0) {
    demoSetup();
    return;
  }
  for (std::uint16_t i = 0; i < 3; ++i) {
    wb(static_cast<std::uint16_t>(Score1 + i), 0);
    wb(static_cast<std::uint16_t>(Score2 + i), 0);
  }
  enq(4, 0);  // redraw the score labels
  loadLevelParams(rb(Difficulty));
  wb(saved1(NextLevel), rb(StartLevel1));
  wb(saved2(NextLevel), rb(StartLevel1));
  wb(Timer, 150);
  nextSub();
}

// Starting levels and the difficulty period for a difficulty setting: the
// 4-byte record at ROM 0x186A + 4 x setting.
void Game::loadLevelParams(std::uint8_t setting) {
  const std::uint8_t off = static_cast<std::uint8_t>(setting * 4);
  for (std::uint16_t i = 0; i < 4; ++i) {
    wb(static_cast<std::uint16_t>(StartLevel1 + i),
       rb(static_cast<std::uint16_t>(rom::LevelStarts.at + off + i)));
  }
}

}  // namespace vantor::game
