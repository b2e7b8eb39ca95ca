// Initials entry on the high-score screen: the joystick picks a letter,
// a button stores it; held directions repeat, the entry times out, and
// when nobody has lives left a start button begins a new game from here.
#include "game/game.h"
#include "game/rommap.h"

namespace vantor::game {

using namespace cell;

namespace {
constexpr std::uint8_t kLastLetter = 26;
constexpr std::uint8_t kBlank = 241;
constexpr std::uint8_t kEditColour = 16;   // the letter being chosen, and its blink partner 20
constexpr std::uint8_t kBlinkColour = 20;
constexpr std::uint8_t kDoneWait = 60;     // 0xA9EB for play12e2 after the entry

// A history whose last three samples read released, released, pressed.
bool pressed(std::uint8_t history) { return (history & 7) == 1; }
}  // namespace

// 0x18C3, every frame: odd frames blink the letter, even frames sample the
// controls and act on them, then count the timeout every eighth frame.
void Game::play18c3() {
  const std::uint16_t v = rw(InitVideo);
  if (rb(FrameCount) & 1) {
    const std::uint8_t blink = static_cast<std::uint8_t>(rb(InitBlink) + 1);
    wb(InitBlink, blink);
    wb(static_cast<std::uint16_t>(v & 0xFBFF), (blink & 0x10) ? kBlinkColour : kEditColour);
    initialsTail();
    return;
  }
  const std::uint8_t c = playerInput();
  shiftIn(InitLeft, c & 1);
  shiftIn(InitRight, (c >> 1) & 1);
  shiftIn(InitFire, (c >> 4) & 1);
  shiftIn(InitFire2, (c >> 5) & 1);

  // A button wins over a direction; right is only looked at when no button
  // was pressed, left only when right was not. Clearing a history that has
  // been held for 8 (right) or 7 (left) samples makes the direction repeat.
  const std::uint8_t letter = rb(InitLetter);
  if (pressed(rb(InitFire2)) || pressed(rb(InitFire))) {
    if (acceptInitial()) return;
    showLetter();
  } else {
    if (rb(InitRight) == 0xFF) wb(InitRight, 0);
    if (pressed(rb(InitRight))) {
      wb(InitLetter, letter >= kLastLetter ? 0 : static_cast<std::uint8_t>(letter + 1));
      showLetter();
    } else {
      if (rb(InitLeft) == 0x7F) wb(InitLeft, 0);
      if (pressed(rb(InitLeft))) {
        wb(InitLetter, letter == 0 ? kLastLetter : static_cast<std::uint8_t>(letter - 1));
        showLetter();
      }
    }
  }

  // Timeout: 0xA9EB counts every eighth frame from the 0 play330b left,
  // so the entry ends by itself after 2048 frames.
  if ((rb(FrameCount) & 7) == 0) {
    const std::uint8_t t = rb(Timer);
    wb(Timer, static_cast<std::uint8_t>(t - 1));
    if (t == 1) {
      wb(rw(InitVideo), kBlank);
      finishInitials();
      return;
    }
  }
  initialsTail();
}

void Game::shiftIn(std::uint16_t c, std::uint8_t bit) {
  wb(c, static_cast<std::uint8_t>((rb(c) << 1) | bit));
}

// The current letter at the edited cell in colour 16; the blink restarts.
void Game::showLetter() {
  setTile(rw(InitVideo), rb(static_cast<std::uint16_t>(rom::Letters.at + rb(InitLetter))), kEditColour);
  wb(InitBlink, 0);
}

// Stores the current letter on screen (in the line's colour) and in the
// table, and moves both to the next initial. True after the last one.
bool Game::acceptInitial() {
  const std::uint8_t tile = rb(static_cast<std::uint16_t>(rom::Letters.at + rb(InitLetter)));
  const std::uint16_t v = rw(InitVideo);
  const std::uint16_t t = rw(InitTable);
  wb(v, tile);
  wb(t, tile);
  wb(static_cast<std::uint16_t>(v & 0xFBFF), rb(InitColour));
  ww(InitTable, static_cast<std::uint16_t>(t + 1));
  ww(InitVideo, static_cast<std::uint16_t>(v - 32));
  const std::uint8_t left = rb(InitCount);
  wb(InitCount, static_cast<std::uint8_t>(left - 1));
  if (left == 1) {
    finishInitials();
    return true;
  }
  wb(InitLetter, 0);
  return false;
}

// Hands over to play12e2, which waits 60 frames for the next player.
void Game::finishInitials() {
  wb(Timer, kDoneWait);
  sndBurst7();
  nextSub();
}

// A new game straight from the initials screen, once neither player has
// lives left: any start button in free play, else as the credits allow.
void Game::initialsTail() {
  if (rb(Player1Saved) != 0 || rb(Player2Saved) != 0) return;
  const std::uint8_t b = rb(In0Inv) & 0x18;
  if (rb(FreePlay) != 0) {
    if (b != 0) {
      clearSpriteY(0);
      startFromAttract();
    }
    return;
  }
  const std::uint8_t credits = rb(Credits);
  if (credits == 0) return;
  if (credits == 1) {
    if (b == 0x08) {
      clearSpriteY(0);
      start1Player();
    }
    return;
  }
  if (b == 0) return;
  clearSpriteY(0);
  if (b == 0x08) {
    start1Player();
  } else {
    start2Players();
  }
}

}  // namespace vantor::game
