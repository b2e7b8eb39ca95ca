// Status icons in video columns 2-3: reserve lives (lines 17-28), stage
// icons (lines 3-16) and the stage number text. A cell of line L, column C
// is at 0xA400 + 32L + C; its colour at the same address AND 0xFBFF.
#include "game/game.h"
#include "game/rommap.h"

namespace vantor::game {

using namespace cell;

namespace {
constexpr std::uint8_t kBlank = 241;
constexpr std::uint16_t kLivesAnchor = 0xA783;  // line 28, column 3
constexpr std::uint16_t kLivesTop = 0xA622;     // clearing stops at line 17
constexpr std::uint16_t kIconsAnchor = 0xA463;  // line 3, column 3
constexpr std::uint16_t kIconsEnd = 0xA623;     // line 17, column 3
}  // namespace

// One reserve-life icon of 2 x 2 cells; the anchor moves two lines up.
void Game::lifeIcon(std::uint16_t& v, std::uint8_t firstTile, std::uint8_t colour) {
  setTile(v, firstTile, colour);                                              // (L, 3): 12
  setTile(static_cast<std::uint16_t>(v - 1), firstTile - 1, colour);          // (L, 2): 11
  setTile(static_cast<std::uint16_t>(v - 33), firstTile - 3, colour);         // (L-1, 2): 9
  setTile(static_cast<std::uint16_t>(v - 32), firstTile - 2, colour);         // (L-1, 3): 10
  v = static_cast<std::uint16_t>(v - 64);
}

void Game::drawLives(std::uint8_t n) {
  if (rb(GameActive) == 0) return;
  if (n > 6) n = 6;
  std::uint16_t v = kLivesAnchor;
  for (std::uint8_t i = 0; i < n; ++i) lifeIcon(v, 12, 24);
  for (; v > kLivesTop; v = static_cast<std::uint16_t>(v - 32)) {
    setTile(v, kBlank, 16);
    setTile(static_cast<std::uint16_t>(v - 1), kBlank, 16);
  }
}

std::uint16_t Game::iconSingle(std::uint16_t v, std::uint8_t firstTile, std::uint8_t colour) {
  setTile(v, firstTile, colour);
  setTile(static_cast<std::uint16_t>(v - 1), kBlank, colour);
  return static_cast<std::uint16_t>(v + 32);
}

std::uint16_t Game::iconFive(std::uint16_t v, std::uint8_t firstTile, std::uint8_t colour) {
  setTile(v, firstTile, colour);
  setTile(static_cast<std::uint16_t>(v - 1), firstTile - 1, colour);
  return static_cast<std::uint16_t>(v + 32);
}

// Ten and thirty stage icons: 2 x 2 cells, tiles first, first - 1 (left),
// first + 1 (below left), first + 2 (below).
std::uint16_t Game::iconBig(std::uint16_t v, std::uint8_t firstTile, std::uint8_t colour) {
  setTile(v, firstTile, colour);
  setTile(static_cast<std::uint16_t>(v - 1), firstTile - 1, colour);
  setTile(static_cast<std::uint16_t>(v + 31), firstTile + 1, colour);
  setTile(static_cast<std::uint16_t>(v + 32), firstTile + 2, colour);
  return static_cast<std::uint16_t>(v + 64);
}

void Game::drawIcons(std::uint8_t n) {
  if (n > 99) n = 99;
  const std::uint8_t r = n % 10;
  std::uint16_t v = kIconsAnchor;
  for (std::uint8_t i = 0; i < r % 5; ++i) v = iconSingle(v, 1, 19);
  for (std::uint8_t i = 0; i < r / 5; ++i) v = iconFive(v, 51, 17);
  for (std::uint8_t i = 0; i < (n % 30) / 10; ++i) v = iconBig(v, 207, 22);
  for (std::uint8_t i = 0; i < n / 30; ++i) v = iconBig(v, 36, 17);
  for (; v < kIconsEnd; v = static_cast<std::uint16_t>(v + 32)) {
    setTile(v, kBlank, 16);
    setTile(static_cast<std::uint16_t>(v - 1), kBlank, 16);
  }
}

// A zero digit while the suppression count is non-zero is skipped (the
// count falls, the next cell is returned); other digits clear the count.
std::uint16_t Game::stageDigit(std::uint16_t v, std::uint8_t digit, std::uint8_t& suppress,
                               std::uint8_t colour) {
  if (digit == 0 && suppress != 0) {
    suppress = static_cast<std::uint8_t>(suppress - 1);
    return static_cast<std::uint16_t>(v + 32);
  }
  if (digit != 0) suppress = 0;
  setTile(v, rb(static_cast<std::uint16_t>(rom::StageDigits.at + digit)), colour);
  return v;
}

void Game::drawStageNumber() {
  const std::uint8_t s = rb(StageNo);
  if (s > 99) return;
  const std::uint8_t colour = rb(EraColour);
  const TextRec t = textRecord(14);
  const std::uint16_t v = drawTextRun(t.video, t.chars, colour & 0x0F);
  std::uint8_t suppress = 1;
  const std::uint16_t next = stageDigit(static_cast<std::uint16_t>(v + 64), s / 10, suppress, colour);
  stageDigit(static_cast<std::uint16_t>(next - 32), s % 10, suppress, colour);
}

HudInfo Game::PlayerHUD(int p, Game& out) const {
  if (rb(GameActive) == 0) return {};
  const bool current = (p == 1) == (rb(CurPlayer) != 0);
  const std::uint16_t rec = current ? Player : (p == 1 ? Player2Saved : Player1Saved);
  const std::uint8_t lives = rb(rec);
  const std::uint8_t stage = rb(static_cast<std::uint16_t>(rec + 1));
  if (lives == 0) return {};
  out = *this;
  out.vram.fill(kBlank);
  out.cram.fill(16);
  out.wb(StageNo, stage);
  out.wb(EraColour, rb(static_cast<std::uint16_t>(rec + 0x0C)));
  if (lives > 1) out.drawLives(static_cast<std::uint8_t>(lives - 1));
  out.drawIcons(stage);
  out.drawStageNumber();
  return {lives, stage, true};
}

}  // namespace vantor::game
