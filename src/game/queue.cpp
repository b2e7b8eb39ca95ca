// The display command queue and the text and number printers. Routines
// post two-byte commands with enq; drainQueue runs them at the end of the
// frame. Texts live in the main ROM behind the pointer table at 0x0C50.
#include "game/game.h"
#include "game/rommap.h"

namespace vantor::game {

using namespace cell;

namespace {
constexpr std::uint8_t kBlank = 0xF1;
constexpr std::uint8_t kTextEnd = 0xB9;
// A text record missing its 0xB9 terminator (a damaged ROM) stops after
// this many characters.
constexpr unsigned kMaxTextRun = 65536;
// The drain frees each record before running it and no command posts
// another, so a drain runs at most the 32 records of the ring; this bound
// only guards against a queue that keeps refilling itself.
constexpr unsigned kMaxDrain = 4096;
// The ring's byte offsets: the indices 0xA9B2/0xA9B3 are kept even and
// below 0x40, and a damaged index is taken within the ring.
constexpr std::uint8_t kRingMask = 0x3F;
}  // namespace

void Game::enq(std::uint8_t c, std::uint8_t n) {
  const std::uint8_t i = rb(QueueWrite);
  const std::uint16_t rec = static_cast<std::uint16_t>(Queue + (i & kRingMask));
  if ((rb(rec) & 0x80) == 0) return;  // ring full: dropped
  wb(rec, c);
  wb(rec + 1, n);
  wb(QueueWrite, static_cast<std::uint8_t>((i + 2) & kRingMask));
}

void Game::drainQueue() {
  for (unsigned k = 0; k < kMaxDrain; ++k) {
    const std::uint8_t i = rb(QueueRead);
    const std::uint16_t rec = static_cast<std::uint16_t>(Queue + (i & kRingMask));
    const std::uint8_t c = rb(rec);
    if (c & 0x80) return;
    const std::uint8_t n = rb(rec + 1);
    wb(rec, 0xFF);
    wb(rec + 1, 0xFF);
    wb(QueueRead, static_cast<std::uint8_t>((i + 2) & kRingMask));
    queueCmd(c & 0x0F, n);
  }
}

void Game::queueCmd(std::uint8_t c, std::uint8_t n) {
  const std::uint8_t era = rb(EraColour);
  switch (c & 0x0F) {
    case 0: drawTextNoColor(n); break;
    case 1: drawTextIdx(n); break;
    case 2: drawTextColour(n, era & 0x0F); break;
    case 3: eraseText(n); break;
    case 4: addScore(n); break;
    case 5: drawLives(n); break;
    case 6: drawIcons(n); break;
    case 7: drawStageNumber(); break;
    case 10: drawTextColour(n, static_cast<std::uint8_t>((era + 5) & 0x0F)); break;
    case 11: drawTextColour(n, static_cast<std::uint8_t>((era + 10) & 0x0F)); break;
    default: break;  // 8, 9, 12-15 do nothing
  }
}

Game::TextRec Game::textRecord(std::uint8_t n) const {
  const std::uint16_t p = rw(static_cast<std::uint16_t>(rom::TextPointers.at + 2 * n));
  return {rw(p), rb(static_cast<std::uint16_t>(p + 2)), static_cast<std::uint16_t>(p + 3)};
}

void Game::setTile(std::uint16_t v, std::uint8_t code, std::uint8_t colour) {
  wb(v, code);
  wb(v & 0xFBFF, colour);
}

std::uint16_t Game::drawTextRun(std::uint16_t v, std::uint16_t chars, std::uint8_t colour) {
  for (unsigned k = 0; k < kMaxTextRun; ++k) {
    const std::uint8_t code = rb(static_cast<std::uint16_t>(chars + k));
    if (code == kTextEnd) break;
    setTile(v, code, colour);
    v = static_cast<std::uint16_t>(v - 0x20);
  }
  return v;
}

void Game::drawTextIdx(std::uint8_t n) {
  const TextRec t = textRecord(n);
  drawTextRun(t.video, t.chars, t.colour);
}

void Game::drawTextColour(std::uint8_t n, std::uint8_t colour) {
  const TextRec t = textRecord(n);
  drawTextRun(t.video, t.chars, colour);
}

void Game::drawTextNoColor(std::uint8_t n) {
  const TextRec t = textRecord(n);
  std::uint16_t v = t.video;
  for (unsigned k = 0; k < kMaxTextRun; ++k) {
    const std::uint8_t code = rb(static_cast<std::uint16_t>(t.chars + k));
    if (code == kTextEnd) break;
    wb(v, code);
    v = static_cast<std::uint16_t>(v - 0x20);
  }
}

void Game::eraseText(std::uint8_t n) {
  const TextRec t = textRecord(n);
  std::uint16_t v = t.video;
  for (unsigned k = 0; k < kMaxTextRun; ++k) {
    if (rb(static_cast<std::uint16_t>(t.chars + k)) == kTextEnd) break;
    wb(v, kBlank);
    v = static_cast<std::uint16_t>(v - 0x20);
  }
}

std::uint16_t Game::drawByte(std::uint16_t v, std::uint16_t a, std::uint8_t colour) {
  const std::uint8_t b = rb(a);
  setTile(v, rb(static_cast<std::uint16_t>(rom::Digits.at + (b >> 4))), colour);
  setTile(static_cast<std::uint16_t>(v - 0x20), rb(static_cast<std::uint16_t>(rom::Digits.at + (b & 0x0F))),
          colour);
  return static_cast<std::uint16_t>(v - 0x40);
}

void Game::drawNumber(std::uint16_t v, std::uint16_t a, std::uint8_t colour) {
  std::uint8_t seen = 0;
  v = drawByteSuppressed(v, a, colour, seen);
  v = drawByteSuppressed(v, static_cast<std::uint16_t>(a - 1), colour, seen);
  drawByte(v, static_cast<std::uint16_t>(a - 2), colour);
}

std::uint16_t Game::drawByteSuppressed(std::uint16_t v, std::uint16_t a, std::uint8_t colour,
                                       std::uint8_t& seen) {
  const std::uint8_t b = rb(a);
  drawDigitSuppressed(v, colour, b >> 4, seen);
  drawDigitSuppressed(static_cast<std::uint16_t>(v - 0x20), colour, b & 0x0F, seen);
  return static_cast<std::uint16_t>(v - 0x40);
}

void Game::drawDigitSuppressed(std::uint16_t v, std::uint8_t colour, std::uint8_t d,
                               std::uint8_t& seen) {
  std::uint8_t index;
  if (d != 0) {
    seen = static_cast<std::uint8_t>(seen + 1);
    index = d;
  } else {
    index = seen != 0 ? 0 : rb(rom::BlankDigit.at);
  }
  setTile(v, rb(static_cast<std::uint16_t>(rom::Digits.at + (index & 0xFF))), colour);
}

}  // namespace vantor::game
