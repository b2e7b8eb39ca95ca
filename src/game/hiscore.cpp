// Game over: the pause with the game-over texts, the insertion of the
// player's score into the five-entry high-score table at 0xAB08 (8 bytes an
// entry: rank, three BCD score bytes low first, three initials, one spare),
// and the drawing of the table.
#include "game/game.h"
#include "game/rommap.h"

namespace vantor::game {

using namespace cell;

namespace {
constexpr std::uint8_t kEntries = 5;
constexpr std::uint8_t kEntrySize = 8;
constexpr std::uint16_t kTableEnd = HiTable + kEntries * kEntrySize - 1;  // 0xAB2F
constexpr std::uint16_t kFirstInitial = 0xA531;  // video: first initial of line 0 (2 per rank)
constexpr std::uint8_t kBlank = 241;
constexpr std::uint16_t kNext = 32;            // video bytes from one character to the next

struct Line {
  std::uint16_t video;
  std::uint8_t colour;
};
constexpr Line kLines[kEntries] = {
    {0xA711, 20}, {0xA713, 22}, {0xA715, 18}, {0xA717, 21}, {0xA719, 19}};
}  // namespace

// 0x330B: entered with 0xA9EB = 180. After the pause a score that misses
// the table goes straight on to the next player; one that qualifies starts
// a blank wipe before the initials.
void Game::play330b() {
  const std::uint8_t t = rb(Timer);
  wb(Timer, static_cast<std::uint8_t>(t - 1));
  if (t != 1) return;
  if (run4cc3()) {
    enq(3, 9);
    enq(3, 11);
    wb(SubState, rb(rom::MissSub.at));
    nextPlayerCheck();
    return;
  }
  sndPushGame(rb(rom::SndHiScore.at));
  wb(EraTile, kBlank);
  wb(EraColour, 0);
  wipeInit();
  nextSub();
}

// 0x08B4: the wipe one ray a frame; then the table with its texts and the
// first letter at the new entry's first initial.
void Game::play08b4() {
  if (!wipeStep()) return;
  for (std::uint8_t n : {19, 0, 20, 21, 12}) enq(1, n);
  run4bdc();
  for (std::uint16_t a = InitLeft; a <= InitLetter; ++a) wb(a, 0);
  wb(InitCount, 3);
  const std::uint16_t v = rw(InitVideo);
  wb(v, rb(rom::Letters.at));
  wb(InitColour, rb(static_cast<std::uint16_t>(v & 0xFBFF)));
  nextSub();
}

// Three-byte BCD comparison from the highest bytes at a and b downwards:
// true when the number at a is smaller.
bool Game::scoreLess(std::uint16_t a, std::uint16_t b) const {
  for (std::uint16_t i = 0; i < 3; ++i) {
    const std::uint8_t x = rb(static_cast<std::uint16_t>(a - i));
    const std::uint8_t y = rb(static_cast<std::uint16_t>(b - i));
    if (x < y) return true;
    if (x > y) return false;
  }
  return false;
}

// Inserts the current player's score above the first entry it equals or
// beats; entry 4 falls off. Returns true when the score is below all five.
// Leaves 0xA991 on the entry's first initial and 0xA993 on its video cell.
bool Game::run4cc3() {
  const std::uint16_t score = rb(CurPlayer) != 0 ? Score2 + 2 : Score1 + 2;
  std::uint8_t k = 0;
  while (k < kEntries &&
         scoreLess(score, static_cast<std::uint16_t>(HiTable + kEntrySize * k + 3))) {
    ++k;
  }
  if (k == kEntries) return true;
  const std::uint16_t moved = static_cast<std::uint16_t>(kEntrySize * (kEntries - 1 - k));
  for (std::uint16_t i = 0; i < moved; ++i) {
    wb(static_cast<std::uint16_t>(kTableEnd - i),
       rb(static_cast<std::uint16_t>(kTableEnd - kEntrySize - i)));
  }
  const std::uint16_t entry = static_cast<std::uint16_t>(HiTable + kEntrySize * k);
  for (std::uint16_t i = 4; i < 7; ++i) wb(static_cast<std::uint16_t>(entry + i), kBlank);
  ww(InitTable, static_cast<std::uint16_t>(entry + 4));
  for (std::uint16_t i = 0; i < 3; ++i) {
    wb(static_cast<std::uint16_t>(entry + 3 - i), rb(static_cast<std::uint16_t>(score - i)));
  }
  ww(InitVideo, static_cast<std::uint16_t>(kFirstInitial + 2 * rb(entry)));
  for (std::uint8_t i = 0; i < kEntries; ++i) {
    wb(static_cast<std::uint16_t>(HiTable + kEntrySize * i), i);
  }
  return false;
}

void Game::run4bdc() {
  for (std::uint8_t k = 0; k < kEntries; ++k) {
    hiScoreLine(static_cast<std::uint16_t>(HiTable + kEntrySize * k), kLines[k].video,
                kLines[k].colour);
  }
}

// One table line from video address v, each character 32 bytes before the
// last: rank label, a gap, six score digits (zeros ahead of the first
// non-zero digit among the first four drawn blank), a gap, the initials.
void Game::hiScoreLine(std::uint16_t entry, std::uint16_t v, std::uint8_t colour) {
  const auto at = [v](unsigned n) { return static_cast<std::uint16_t>(v - kNext * n); };
  const std::uint16_t label = static_cast<std::uint16_t>(rom::RankLabels.at + 3 * rb(entry));
  for (std::uint16_t i = 0; i < 3; ++i) {
    setTile(at(i), rb(static_cast<std::uint16_t>(label + i)), colour);
  }
  bool seen = false;
  for (unsigned d = 0; d < 6; ++d) {
    const std::uint8_t b = rb(static_cast<std::uint16_t>(entry + 3 - d / 2));
    const std::uint8_t digit = (d & 1) ? (b & 0x0F) : (b >> 4);
    if (digit != 0) seen = true;
    const bool blank = !seen && d < 4;
    setTile(at(6 + d), blank ? kBlank : rb(static_cast<std::uint16_t>(rom::Digits.at + digit)), colour);
  }
  for (std::uint16_t i = 0; i < 3; ++i) {
    setTile(at(15 + i), rb(static_cast<std::uint16_t>(entry + 4 + i)), colour);
  }
}

}  // namespace vantor::game
