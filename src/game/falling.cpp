#include "game/game.h"

namespace vantor::game {

using namespace cell;

void Game::parachutes() {}
void Game::parachuteFall() {}
void Game::parachuteBurst() {}
void Game::bonusPlane() {}

}  // namespace vantor::game
