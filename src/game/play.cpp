// One frame of play (routine 0x1199): every play-field routine in a fixed
// order. Objects move before the collision pass tests them, and the
// player's velocity (the scroll vector) is set before any world object
// adds it.
#include "game/game.h"

namespace vantor::game {

using namespace cell;

void Game::playFrame() {
  chooseAim();
  playerUpdate();
  playerFire();
  spawner();
  bonusPlane();
  stageBoss();
  enemyPlanes();
  updateClouds();
  missiles();
  boss1();
  boss1b();
  enemyBullets();
  parachutes();
  collisions();
  bossAlarm();
  extraLife();
  hitTicker();
  difficultyTick();
  drawProgress();
  // The plane's state decides the turn's fate: 0 once its explosion has
  // run out, 255 while flying; hit or exploding waits.
  const std::uint8_t state = rb(Objects);
  if (state == 0) {
    playerDead();
  } else if (state == 255) {
    stageEndCheck();
  }
}

}  // namespace vantor::game
