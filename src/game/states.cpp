// The state machine: main state 0xA9AB (bits 0-1) picks a handler, the
// sub-state 0xA9AC indexes that state's jump table in the main ROM, and the
// routine table turns the table's address into a method.
#include <cstdio>

#include "game/game.h"
#include "game/rommap.h"

namespace vantor::game {

using namespace cell;

void Game::dispatch(std::uint16_t table, std::uint8_t index) {
  run(rw(static_cast<std::uint16_t>(table + 2 * index)));
}

void Game::run(std::uint16_t addr) {
  if (stopped) return;
  Routine fn = findRoutine(addr);
  if (fn == nullptr) {
    // A jump table named a routine we do not have: stop the machine; the
    // runner reports StopMessage and ends the program.
    stopped = true;
    stopAddr = addr;
    stopState = rb(State);
    stopSub = rb(SubState);
    return;
  }
  (this->*fn)();
}

std::string Game::StopMessage() const {
  if (!stopped) return {};
  char buf[64];
  std::snprintf(buf, sizeof buf, "unported routine %04x (state %02x/%02x)", stopAddr, stopState,
                stopSub);
  return buf;
}

void Game::nextState() {
  wb(State, static_cast<std::uint8_t>(rb(State) + 1));
  wb(SubState, 0);
}

void Game::nextSub() { wb(SubState, static_cast<std::uint8_t>(rb(SubState) + 1)); }

void Game::enterPlay() {
  wb(State, 3);
  wb(SubState, 0);
}

void Game::stateBoot() { dispatch(rom::BootJumps.at, rb(SubState) & 7); }

// Free-play start: clear the 24 sprite Y bytes 0xAA41, 0xAA43, ... 0xAA6F
// and start a game from the pressed start button.
static void clearSpriteYs(Game& g) {
  for (std::uint16_t a = 0xAA41; a <= 0xAA6F; a += 2) g.wb(a, 0);
}

void Game::stateAttract() {
  dispatch(rom::AttractJumps.at, rb(SubState));
  if (stopped) return;
  if (rb(Credits) != 0) {
    nextState();
  } else if (rb(FreePlay) != 0 && (rb(In0Inv) & 0x18) != 0) {
    clearSpriteYs(*this);
    startFromAttract();
  }
}

void Game::stateReady() { dispatch(rom::ReadyJumps.at, rb(SubState)); }

void Game::statePlay() {
  dispatch(rom::PlayJumps.at, rb(SubState) & 0x0F);
  if (stopped) return;
  if (rb(GameActive) != 0) return;
  if (rb(Credits) != 0) {
    wb(SubState, 0);
    wb(State, rb(rom::ReadyState.at));
  } else if (rb(FreePlay) != 0 && (rb(In0Inv) & 0x18) != 0) {
    clearSpriteYs(*this);
    startFromAttract();
  }
}

void Game::startFromAttract() {
  const std::uint8_t p = rb(In0Inv);
  if (p & 0x10) {  // start 2
    wb(GameActive, 0xFF);
    wb(TwoPlayers, 0xFF);
    wb(Player1Saved, rb(LivesPerGame));
    wb(Player2Saved, rb(LivesPerGame));
  } else if (p & 0x08) {  // start 1
    wb(TwoPlayers, 0);
    wb(Player2Saved, 0);
    wb(GameActive, 0xFF);
    wb(Player1Saved, rb(LivesPerGame));
  } else {
    return;
  }
  enterPlay();
}

}  // namespace vantor::game
