#include "game/game.h"

namespace vantor::game {

using namespace cell;

void Game::boss1() {}
void Game::bossWait() {}
void Game::bossSprite() {}
void Game::bossFire() {}
void Game::bossDie() {}
void Game::boss1b() {}
void Game::bossAlarm() {}

}  // namespace vantor::game
