#include "game/game.h"

namespace vantor::game {

using namespace cell;

void Game::enemyPlanes() {}
void Game::enemyPlane(std::uint16_t, std::uint16_t) {}
void Game::waitLaunch() {}
void Game::steer() {}
void Game::stage4Move() {}
void Game::headingFrame() {}
void Game::spriteStage0() {}
void Game::spriteStage1() {}
void Game::spriteStage2() {}
void Game::spriteStage3() {}
void Game::spriteStage4() {}
void Game::enemyDying() {}
void Game::explosionTick() {}

}  // namespace vantor::game
