#include "game/game.h"

namespace vantor::game {

using namespace cell;

void Game::enemyFire() {}
void Game::enemyShot() {}
void Game::enemyBullets() {}
void Game::enemyBullet() {}
void Game::bulletFly() {}
void Game::missiles() {}
void Game::missileFly() {}
void Game::mineStep() {}
void Game::mineSteer() {}
void Game::mineSprite() {}
void Game::missileBurst() {}
void Game::turnSlow(std::uint8_t) {}
void Game::spriteFromHeading() {}
void Game::soundBurst() {}
bool Game::inNearBox(std::uint8_t) const { return false; }

}  // namespace vantor::game
