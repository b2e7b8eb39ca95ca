// Attract state: the wipe, the credits and title, the title texts and the
// high-score table with their waits. The demonstration start is demo.cpp.
#include "game/game.h"

namespace vantor::game {

using namespace cell;

// Prepares a wipe in colour 5 with the blank tile. When the wipe colour is
// already 5 the screen is not wiped again: the wipe sub-state is skipped.
void Game::att074b() {
  const std::uint8_t old = rb(EraColour);
  wb(EraColour, 5);
  wb(EraTile, 241);
  wipeInit();
  nextSub();
  if (old == 5) nextSub();
}

void Game::att1734() {
  if (wipeStep()) nextSub();
}

// Credits and title; in free play there are no credits to show.
void Game::att2d3f() {
  if (rb(FreePlay) == 0) {
    drawByte(0xA47F, Credits, 16);
    enq(1, 8);
    titlePlanes();
    blinkText();
  }
  nextSub();
}

void Game::att083e() {
  blinkText();
  titlePlanes();
  for (std::uint8_t t : {0, 1, 3, 4, 5, 6, 7, 20, 21}) enq(1, t);
  nextSub();
}

// Title wait on the shared countdown 0xA9EB (0 on entry wraps to 255).
void Game::att1748() {
  titlePlanes();
  blinkText();
  const std::uint8_t t = static_cast<std::uint8_t>(rb(Timer) - 1);
  wb(Timer, t);
  if (t != 0) return;
  nextSub();
  enq(3, 3);
  enq(3, 4);
}

void Game::att176a() {
  enq(1, 19);
  run4bdc();
  nextSub();
}

// High-score table wait.
void Game::att178c() {
  titlePlanes();
  blinkText();
  const std::uint8_t t = static_cast<std::uint8_t>(rb(Timer) - 1);
  wb(Timer, t);
  if (t == 0) nextSub();
}

// Four sub-states that only advance.
void Game::att17b9() { nextSub(); }
void Game::att3252() { nextSub(); }
void Game::att17e2() { nextSub(); }
void Game::att4b19() { nextSub(); }

}  // namespace vantor::game
