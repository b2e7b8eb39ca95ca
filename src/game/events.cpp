// Score keeping (display command 4) and the game events sent to OnEvent.
#include "game/game.h"
#include "game/rommap.h"

namespace vantor::game {

using namespace cell;

namespace {
// Adds table points to the current player's BCD score, carries the high score along and redraws
// both, reporting the award through the optional callback. Scores lie low byte first, so addition
// climbs from the low byte while comparison and drawing start at the top one.
constexpr std::uint16_t kScore1Video = 0xA781;
constexpr std::uint16_t kScore2Video = 0xA501;
constexpr std::uint16_t kHiVideo = 0xA641;
constexpr std::uint8_t kDigitColour = 0x10;
}  // namespace

void Game::emit(int kind, int n, int points) {
  if (OnEvent == nullptr) return;
  Event e;
  e.Kind = kind;
  e.Stage = rb(Era);
  e.Player = rb(CurPlayer) & 1;
  e.N = n;
  e.Points = points;
  // The event is a local passed by reference, so the sink must copy whatever it keeps after
  // returning.
  OnEvent(OnEventCtx, e);
}

int Game::scoreValue(std::uint8_t n) const {
  return bcd3(static_cast<std::uint16_t>(rom::ScoreTable.at + 3 * n));
}

void Game::addScore(std::uint8_t n) {
  if (rb(GameActive) == 0) return;
  if (n == 0) {
    refreshScoreLabels();
    return;
  }
  const bool p2 = rb(CurPlayer) != 0;
  // Emitted before the addition, so a sink reading the score here still sees the old total.
  emit(EventScore, n, scoreValue(n));
  const std::uint16_t score = p2 ? Score2 : Score1;
  const std::uint16_t entry = static_cast<std::uint16_t>(rom::ScoreTable.at + 3 * n);
  std::uint8_t carry = 0;
  for (std::uint16_t i = 0; i < 3; ++i) {
    // For example, 0x95 plus 0x10 stores 0x05 and carries 1 into the next byte.
    const Bcd r = bcdAdd8(rb(score + i), rb(static_cast<std::uint16_t>(entry + i)), carry);
    wb(score + i, r.v);
    carry = r.carry;  // the carry out of the top byte is dropped
  }
  // High score: the first differing byte from the top decides.
  for (int i = 2; i >= 0; --i) {
    const std::uint8_t s = rb(static_cast<std::uint16_t>(score + i));
    const std::uint8_t h = rb(static_cast<std::uint16_t>(HiScoreLow + i));
    if (s == h) continue;
    if (s > h) {
      // Bytes above i are already equal, so copying from i down suffices.
      for (int j = i; j >= 0; --j) {
        wb(static_cast<std::uint16_t>(HiScoreLow + j), rb(static_cast<std::uint16_t>(score + j)));
      }
      drawNumber(kHiVideo, HiScoreTop, kDigitColour);
    }
    break;
  }
  if (p2) {
    drawNumber(kScore2Video, Score2 + 2, kDigitColour);
  } else {
    drawNumber(kScore1Video, Score1 + 2, kDigitColour);
  }
}

void Game::refreshScoreLabels() {
  if (rb(TwoPlayers) != 0) {
    drawTextIdx(6);
    drawNumber(kScore1Video, Score1 + 2, kDigitColour);
    drawTextIdx(7);
    drawNumber(kScore2Video, Score2 + 2, kDigitColour);
    return;
  }
  drawTextIdx(rb(rom::OnePlayerLabel.at));
  drawNumber(kScore1Video, Score1 + 2, kDigitColour);
  eraseText(rb(rom::TwoPlayerLabel.at));
  // Blanks six cells, 0xA501 down to 0xA461, where player 2's number would stand.
  for (std::uint16_t v = kScore2Video; v >= 0xA461; v = static_cast<std::uint16_t>(v - 0x20)) {
    wb(v, 0xF1);
  }
}

}  // namespace vantor::game
