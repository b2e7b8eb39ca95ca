#include "game/game.h"

namespace vantor::game {

using namespace cell;

void Game::stageBoss() {}
void Game::bossClear() {}
void Game::bossSpawn() {}
void Game::bossAlive() {}
void Game::bossPicture() {}
void Game::bossEngine() {}
void Game::bossShoot() {}
void Game::bossKilled() {}
void Game::bossExplode() {}
void Game::sndBurst7() {}
void Game::explosionSounds() {}
bool Game::bossGone() const { return false; }

}  // namespace vantor::game
