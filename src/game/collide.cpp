#include "game/game.h"

namespace vantor::game {

using namespace cell;

void Game::collisions() {}
void Game::collideOdd() {}
void Game::collideOddStage4() {}
void Game::collideEven() {}
void Game::collideStage1() {}
void Game::bulletsVsStageBoss() {}
void Game::playerVs(std::uint8_t, std::uint8_t, std::uint8_t, std::uint8_t) {}
void Game::bulletsVsRecords(std::uint16_t, std::uint16_t, std::uint8_t, std::uint8_t, std::uint8_t) {}
void Game::bulletsVsBoss(std::uint16_t, std::uint16_t, std::uint8_t, std::uint8_t) {}
void Game::playerVsBoss() {}
void Game::playerVsBoss1() {}
void Game::bonusSound() {}
void Game::hitTicker() {}

}  // namespace vantor::game
