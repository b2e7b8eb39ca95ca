// Power-on initialisation and the once-per-frame interrupt routine.
#include "game/game.h"
#include "game/rommap.h"

namespace vantor::game {

using namespace cell;

void Game::Boot() {
  // 1. Clear work and sprite RAM; colour RAM 0x10, video RAM the blank tile.
  ram.fill(0);
  spr.fill(0);
  spr2.fill(0);
  cram.fill(0x10);
  vram.fill(0xF1);
  // 2. The empty display command ring.
  for (std::uint16_t a = Queue; a < Queue + 0x40; ++a) wb(a, 0xFF);
  // 3. Random generator state and the high-score table from ROM.
  copyTable(Random, rom::RandomSeed);
  copyTable(HiTable, rom::HiScoreInit);
  // 4. Empty tile fix-up lists.
  resetFixups();
  // 5. High score top byte and enemies per stage.
  wb(HiScoreTop, rb(rom::HiScoreTop.at));
  wb(StageKills, rb(rom::KillsPerStage.at));
  // 6. DIP bank 0: coinage of both slots; a nibble of 0x0F means free play.
  const std::uint8_t d = static_cast<std::uint8_t>(~Dsw0);
  wb(Dsw0Inv, d);
  if ((d & 0x0F) == 0x0F) wb(FreePlay, 0xFF);
  wb(Coin1Coinage, rb(rom::Coinage.at + (d & 0x0F)));
  if ((d >> 4) == 0x0F) wb(FreePlay, 0xFF);
  wb(Coin2Coinage, rb(rom::Coinage.at + (d >> 4)));
  // 7. DIP bank 1: lives, cabinet, bonus table, difficulty, demo sounds.
  const std::uint8_t e = static_cast<std::uint8_t>(~Dsw1);
  wb(LivesPerGame, (e & 3) == 3 ? 0xFF : static_cast<std::uint8_t>((e & 3) + 3));
  wb(Upright, (e >> 2) & 1);
  wb(BonusSetting, (e >> 3) & 1);
  wb(Difficulty, (e >> 4) & 7);
  wb(DemoSounds, (e >> 7) & 1);
  // 8. Start-up pattern: 14 blocks of 16 two-by-two tiles from 0xA440.
  for (std::uint16_t row = 0xA440; row < 0xA440 + 14 * 0x40; row += 0x40) {
    for (std::uint16_t p = row; p <= row + 0x1E; p += 2) {
      wb(p, 0x56);
      wb(p + 1, 0x83);
      wb(p + 0x20, 0xC7);
      wb(p + 0x21, 0xEF);
    }
  }
  // 9. General countdown timer.
  wb(Timer, 0);
  // 10. Sound latch 0 with one interrupt edge; the line is left low.
  SoundLatch = 0;
  if (!soundIRQLast) ++SoundIRQ;
  soundIRQLast = false;
}

bool Game::Frame() {
  if (stopped) return false;
  flushSprites();
  tileFixups();
  // Orientation: flipped while player 2 plays on a cocktail cabinet.
  wb(Orientation, 1);
  if (rb(CurPlayer) != 0 && rb(Upright) == 0) wb(Orientation, 0);
  FlipScreen = rb(Orientation) & 1;
  // Inverted port copies: the game reads pressed inputs as 1 bits.
  wb(Dsw1Inv, static_cast<std::uint8_t>(~Dsw1));
  wb(In0Inv, static_cast<std::uint8_t>(~In0));
  wb(In1Inv, static_cast<std::uint8_t>(~In1));
  wb(In2Inv, static_cast<std::uint8_t>(~In2));
  wb(Dsw0Inv, static_cast<std::uint8_t>(~Dsw0));
  // Frame counters.
  wb(FrameCount, static_cast<std::uint8_t>(rb(FrameCount) + 1));
  wb(BcdFrame, bcdAdd8(rb(BcdFrame), 1, 0).v);
  // Timers that count down to 0 and stay there.
  for (std::uint16_t t : {BulletCooldown, FormationTimer, WeaponCooldown}) {
    if (rb(t) != 0) wb(t, static_cast<std::uint8_t>(rb(t) - 1));
  }
  coinHandling();
  switch (rb(State) & 3) {
    case 0: stateBoot(); break;
    case 1: stateAttract(); break;
    case 2: stateReady(); break;
    default: statePlay(); break;
  }
  if (stopped) return false;
  soundPump();
  drainQueue();
  return !stopped;
}

}  // namespace vantor::game
