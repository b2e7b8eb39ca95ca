// Sprite output and tile fix-ups. The work-RAM sprite table goes to both
// sprite RAM banks in the hardware's slot order; the fix-up lists draw the
// player's shots as temporary tiles over the background.
#include "game/game.h"

namespace vantor::game {

using namespace cell;

namespace {
constexpr std::uint16_t kBank1 = 0xB010;  // slots 8-31 of bank 1 (X, code)
constexpr std::uint16_t kBank2 = 0xB410;  // slots 8-31 of bank 2 (attribute, Y)
constexpr std::uint8_t kApplyEmpty = 0x04;
constexpr std::uint8_t kUndoEmpty = 0x84;
constexpr std::uint8_t kApplyFull = 0x80;  // 31 records
constexpr std::uint8_t kMaxRecords = 31;
constexpr std::uint8_t kHalfPage = 0x80;  // each list owns half of page 0xAE00
}  // namespace

void Game::flushSprites() {
  const bool normal = rb(Orientation) != 0;
  for (std::uint16_t j = 0; j < 48; ++j) {
    // Entries 16-18 (the front clouds) go to slots 8-10, entries 0-15 to
    // slots 11-26, entries 19-23 stay in slots 27-31.
    const std::uint16_t src = j < 6 ? 0x20 + j : (j < 38 ? j - 6 : j);
    const std::uint8_t a = rb(SpriteA + src);
    const std::uint8_t b = rb(SpriteB + src);
    if ((j & 1) == 0) {  // X / attribute
      wb(kBank1 + j, normal ? a : static_cast<std::uint8_t>(240 - a));
      wb(kBank2 + j, normal ? b : static_cast<std::uint8_t>(b ^ 0xC0));
    } else {  // code / Y
      wb(kBank1 + j, a);
      wb(kBank2 + j, normal ? static_cast<std::uint8_t>(241 - b) : static_cast<std::uint8_t>(b + 1));
    }
  }
}

void Game::fixupAdd(std::uint16_t colourAddr, std::uint8_t code, std::uint8_t colourOffset) {
  const std::uint8_t end = rb(FixApplyEnd);
  if (end >= kApplyFull) return;  // 31 records: the list would run into the undo area
  const std::uint16_t rec = static_cast<std::uint16_t>(0xAE00 + end);
  ww(rec, colourAddr);
  wb(rec + 2, code);
  wb(rec + 3, colourOffset);
  wb(FixApplyEnd, static_cast<std::uint8_t>(end + 4));
}

// The count is 8-bit: with 31 records the undo end's low byte is 0x00 and
// (0x00 - 0x84) / 4 = 31. Bound: at most the 31 records of the undo half
// (0xAE84-0xAEFF), so a damaged end pointer (up to 63 by the arithmetic)
// never takes colour addresses from the work RAM above the page.
void Game::undoFixups() {
  std::uint8_t count = static_cast<std::uint8_t>(rb(FixUndoEnd) - kUndoEmpty) / 4;
  if (count > kMaxRecords) count = kMaxRecords;
  for (std::uint16_t k = 0; k < count; ++k) {
    const std::uint16_t d = rw(static_cast<std::uint16_t>(FixUndo + 4 * k));
    if ((rb(d) & 0x10) == 0) wb(d | 0x400, 0x20);
  }
}

void Game::applyFixups() {
  // Bound: the list holds at most 31 records (0xAE04-0xAE7F), whatever a
  // damaged end pointer says.
  std::uint8_t count = static_cast<std::uint8_t>(rb(FixApplyEnd) - kApplyEmpty) / 4;
  if (count > kMaxRecords) count = kMaxRecords;
  const std::uint8_t era = rb(EraColour) & 0x0F;
  for (std::uint16_t k = 0; k < count; ++k) {
    const std::uint16_t rec = static_cast<std::uint16_t>(FixApply + 4 * k);
    const std::uint16_t d = rw(rec);
    if ((rb(d) & 0x10) != 0) continue;  // priority tiles (score digits) stay
    wb(d | 0x400, rb(rec + 2));
    wb(d, static_cast<std::uint8_t>(era + rb(rec + 3)));
  }
}

void Game::tileFixups() {
  undoFixups();
  applyFixups();
  const std::uint8_t end = rb(FixApplyEnd);
  if (end == kApplyEmpty) {
    resetFixups();
    return;
  }
  // Hand the applied list over to the undo list for the next frame. Bound:
  // at most the 0x80 bytes of the apply half, so a damaged end pointer above
  // 0x80 cannot copy past 0xAEFF into the work RAM beyond the page.
  const std::uint8_t bytes = end < kHalfPage ? end : kHalfPage;
  for (std::uint16_t i = 0; i < bytes; ++i) wb(FixUndoEnd + i, rb(FixApplyEnd + i));
  wb(FixUndoEnd, static_cast<std::uint8_t>(end + 0x80));
  wb(FixUndoEnd + 1, 0xAE);
  ww(FixApplyEnd, 0xAE04);
}

void Game::resetFixups() {
  ww(FixApplyEnd, 0xAE04);
  ww(FixUndoEnd, 0xAE84);
}

}  // namespace vantor::game
