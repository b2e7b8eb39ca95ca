// The demonstration game: its start from the attract state, the choice of
// the steering script and the set-up that play27b1 hands over to.
#include "game/game.h"
#include "game/rommap.h"
#include "game/playerrec.h"

namespace vantor::game {

using namespace cell;

// Enters the play state with no game active; player 1 has one life.
void Game::att2730() {
  for (std::uint16_t i = 0; i < 4; ++i) wb(static_cast<std::uint16_t>(SpriteB + 2 * i + 1), 0);
  run210e();
  wb(TwoPlayers, 0);
  wb(Player2Saved, 0);
  wb(GameActive, 0);
  wb(SubState, 0);
  wb(Player1Saved, 1);
  wb(State, 3);
}

// The steering script follows player 1's saved era (0xAD14), which the
// previous demonstration or game left behind.
void Game::run210e() {
  const std::uint8_t era = rb(saved1(Era));
  std::uint16_t script;
  if (era == 0 || era == 3) {
    script = rom::DemoScript0.at;
  } else if (era == 1) {
    script = rom::DemoScript1.at;
  } else {
    script = rom::DemoScript2.at;
  }
  wb(DemoCount, static_cast<std::uint8_t>(rb(script) + 1));
  ww(DemoPtr, script);
}

// Demonstrations cycle through eras 1, 2, 3 and always draw the same
// random numbers from a cleared object table.
void Game::demoSetup() {
  std::uint8_t era = static_cast<std::uint8_t>(rb(DemoEra) + 1);
  if (era > 3) era = 1;
  wb(DemoEra, era);
  wb(saved1(Era), era);
  wb(saved1(StageNo), static_cast<std::uint8_t>(era + 1));
  wb(FrameCount, 0);
  wb(BcdFrame, 0);
  wb(PathCount, 0);
  copyTable(Random, rom::RandomSeed);
  for (std::uint16_t a = Shots; a < Shots + 96; ++a) wb(a, 0);
  for (std::uint16_t a = Objects; a < Objects + 384; ++a) wb(a, 0);
  loadLevelParams(2);
  wb(saved1(NextLevel), rb(StartLevel1));
  wb(saved2(NextLevel), rb(StartLevel1));
  for (std::uint16_t a = AimRing; a < AimRing + 16; ++a) wb(a, 128);
  wb(Timer, 90);
  nextSub();
}

}  // namespace vantor::game
