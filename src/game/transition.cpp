// The stage transition: the plane flashes, a beam of tiles grows out of the
// centre along video column 17 and shrinks back, flickering, then the play
// area takes the new era's colour and the next turn is set up.
//
// The beam is 32 cells: column 17 lines 2-29 and the hub sides at columns
// 16 and 18, lines 15-16. Video line 0 (0xA400-0xA41F, never displayed)
// keeps the beam's tile codes while the visible cells are blanked.
#include "game/game.h"
#include "game/rommap.h"

namespace vantor::game {

using namespace cell;

namespace {
constexpr std::uint16_t kArmTop = 0xA451;        // column 17, line 2: outer end of the upper arm
constexpr std::uint16_t kArmUpperIn = 0xA5D1;    // column 17, line 14: inner end of the upper arm
constexpr std::uint16_t kArmLowerIn = 0xA631;    // column 17, line 17: inner end of the lower arm
constexpr std::uint16_t kArmBottom = 0xA7B1;     // column 17, line 29: outer end of the lower arm
constexpr std::uint16_t kHubLeft = 0xA5F0;       // column 16, line 15 (line 16 one line on)
constexpr std::uint16_t kHubMid = 0xA5F1;        // column 17, line 15
constexpr std::uint16_t kHubRight = 0xA5F2;      // column 18, line 15
constexpr std::uint8_t kArmCells = 13;           // cells of each arm
constexpr std::uint8_t kColumnCells = 28;        // column 17, lines 2-29
constexpr std::uint16_t kLine = 32;              // bytes from one video line to the next
constexpr std::uint8_t kBlank = 241;
constexpr std::uint16_t kPlaneAttr = SpriteB;     // sprite 0's attribute: bits 0-5 colour
constexpr std::uint16_t kFillFirst = 0xA044;     // colour cell of line 2, column 4
constexpr std::uint16_t kFillLast = 0xA3BE;      // colour cell of line 29, column 30
constexpr std::uint8_t kFillLines = 28;
constexpr std::uint8_t kFillColumns = 27;

std::uint16_t colourOf(std::uint16_t video) { return static_cast<std::uint16_t>(video & 0xFBFF); }
}  // namespace

// 0x4A0F: sets up the counters, the band store and the beam colours in one
// frame.
void Game::play4a0f() {
  wb(BeamPhase, rb(rom::FirstPhase.at));
  wb(BeamFlash, 0);
  wb(BeamOut, 255);
  wb(BeamHub, 4);
  wb(BeamIn, 255);
  ww(BeamPtr, rom::BeamProfile.at);

  // Store: arms of tile 20, hub middle tile 0, hub sides tile 14.
  for (std::uint16_t k = 0; k < kArmCells; ++k) {
    wb(static_cast<std::uint16_t>(BeamStore + k), 20);
    wb(static_cast<std::uint16_t>(BeamStore + 15 + k), 20);
  }
  wb(BeamStore + 13, 0);
  wb(BeamStore + 14, 0);
  for (std::uint16_t k = 28; k < 32; ++k) wb(static_cast<std::uint16_t>(BeamStore + k), 14);

  // Colours from the era colour of the stage just cleared.
  const std::uint8_t base = rb(EraColour);
  const auto shade = [base](int d) { return static_cast<std::uint8_t>(base + d); };
  for (std::uint16_t k = 0; k < kArmCells; ++k) {
    wb(colourOf(static_cast<std::uint16_t>(kArmLowerIn + kLine * k)), shade(-96));
    wb(colourOf(static_cast<std::uint16_t>(kArmTop + kLine * k)), shade(32));
  }
  wb(colourOf(kHubLeft + kLine), shade(-96));
  wb(colourOf(kHubLeft), shade(32));
  wb(colourOf(kHubMid + kLine), shade(-96));
  wb(colourOf(kHubMid), shade(32));
  wb(colourOf(kHubRight + kLine), shade(-32));
  wb(colourOf(kHubRight), shade(96));

  copyBonusLine();
  nextSub();
}

// The new era's tile and colour go into the current player's saved record
// (+0xB, +0xC); stageEndCheck has already stepped its era.
void Game::copyBonusLine() {
  const std::uint16_t saved = rb(CurPlayer) != 0 ? Player2Saved : Player1Saved;
  const std::uint8_t era = rb(static_cast<std::uint16_t>(saved + 4));
  const std::uint16_t looks = static_cast<std::uint16_t>(rom::EraLooks.at + 2 * era);
  wb(static_cast<std::uint16_t>(saved + 0xB), rb(looks));
  wb(static_cast<std::uint16_t>(saved + 0xC), rb(static_cast<std::uint16_t>(looks + 1)));
}

// 0x1323: one step of the effect on the two frames of every four with bit 1
// of the frame counter clear. The phase is read once per step.
void Game::play1323() {
  if (rb(FrameCount) & 2) return;
  switch (rb(BeamPhase)) {
    case 0: clearTurn(); break;
    case 1: clearTurn(); clearOut(); break;
    case 2: clearFlash(); clearIn(); break;
    case 3: clearIn(); break;
    case 4: clearFill(); break;
    default:  // the end: restore the player and set up the next turn
      wb(Timer, 90);
      clearSpriteY(0);
      run4c75();
      wb(SubState, rb(rom::AfterBeamSub.at));
      break;
  }
}

// The plane flashes colour 62 / 0 on alternate steps; after 8 steps the
// beam starts.
void Game::clearTurn() {
  const std::uint8_t n = rb(BeamFlash);
  if (n == 8) {
    wb(BeamPhase, 1);
    sndPushGame(rb(rom::SndBeam.at));
  }
  const std::uint8_t colour = (n & 1) == 0 ? 62 : 0;
  wb(kPlaneAttr, static_cast<std::uint8_t>((rb(kPlaneAttr) & 0xC0) | colour));
  wb(BeamFlash, static_cast<std::uint8_t>(n + 1));
}

// Store cell 0xA400 + k pairs with column 17, line 2 + k (k = 0..27); the
// last four store cells pair with the hub sides.
void Game::copyBand(bool toScreen) {
  constexpr std::uint16_t sides[4] = {kHubLeft, kHubLeft + kLine, kHubRight, kHubRight + kLine};
  const auto pair = [this, toScreen](std::uint16_t store, std::uint16_t screen) {
    if (toScreen) {
      wb(screen, rb(store));
    } else {
      wb(store, rb(screen));
    }
  };
  for (std::uint16_t k = 0; k < kColumnCells; ++k) {
    pair(static_cast<std::uint16_t>(BeamStore + k),
         static_cast<std::uint16_t>(kArmTop + kLine * k));
  }
  for (std::uint16_t k = 0; k < 4; ++k) {
    pair(static_cast<std::uint16_t>(BeamStore + kColumnCells + k), sides[k]);
  }
}

// Tiles at the address and the cell one line on move by the step (8-bit).
void Game::bump(std::uint16_t addr, std::int8_t step) {
  const std::uint16_t below = static_cast<std::uint16_t>(addr + kLine);
  wb(addr, static_cast<std::uint8_t>(rb(addr) + step));
  wb(below, static_cast<std::uint8_t>(rb(below) + step));
}

// Walks one arm with 13 profile bytes. Flags bit 0: decrease the tiles and
// walk the profile backwards (else increase, forwards); bit 1: move to the
// previous line (else the next). The pointer is left 13 bytes on.
void Game::bandStep(std::uint8_t flags, std::uint16_t start) {
  std::uint16_t p = rw(BeamPtr);
  std::uint16_t v = start;
  const bool back = (flags & 1) != 0;
  for (std::uint8_t j = 0; j < kArmCells; ++j) {
    if (rb(p) != 0) wb(v, static_cast<std::uint8_t>(rb(v) + (back ? -1 : 1)));
    p = static_cast<std::uint16_t>(back ? p - 1 : p + 1);
    v = static_cast<std::uint16_t>((flags & 2) ? v - kLine : v + kLine);
  }
  ww(BeamPtr, p);
}

// Blank tiles in both arms and the six hub cells.
void Game::clearBlank() {
  for (std::uint16_t k = 0; k < kArmCells; ++k) {
    wb(static_cast<std::uint16_t>(kArmTop + kLine * k), kBlank);
    wb(static_cast<std::uint16_t>(kArmLowerIn + kLine * k), kBlank);
  }
  for (std::uint16_t line = 0; line < 2; ++line) {
    for (std::uint16_t c = 0; c < 3; ++c) {
      wb(static_cast<std::uint16_t>(kHubLeft + kLine * line + c), kBlank);
    }
  }
}

// Phase 1: on odd steps the beam grows by one profile record and is drawn;
// even steps blank it. A 255 where a record begins ends the growth (reads
// past the end of the ROM image give 255 too, so the walk always ends).
void Game::clearOut() {
  const std::uint8_t step = rb(BeamOut);
  if (step & 1) {
    std::uint16_t p = rw(BeamPtr);
    if (rb(p) == 255) {
      wb(BeamOut, 0);
      wb(BeamPhase, 2);
      ww(BeamPtr, static_cast<std::uint16_t>(p - 1));  // last byte of the last record
      return;
    }
    copyBand(true);
    if (rb(p) & 1) {
      bump(kHubLeft, 1);
      bump(kHubRight, 1);
    }
    if (rb(static_cast<std::uint16_t>(p + 1)) & 1) bump(kHubMid, 1);
    ww(BeamPtr, static_cast<std::uint16_t>(p + 2));
    bandStep(2, kArmUpperIn);
    ww(BeamPtr, static_cast<std::uint16_t>(rw(BeamPtr) - kArmCells));
    bandStep(0, kArmLowerIn);  // both arms take the same 13 bytes
    copyBand(false);
  } else {
    clearBlank();
  }
  wb(BeamOut, static_cast<std::uint8_t>(step - 1));
}

// Phase 2: the plane's colour 55 on the first step, 63 after; phase 3
// once the counter 0xA9F3 has run out.
void Game::clearFlash() {
  const std::uint8_t n = rb(BeamHub);
  std::uint8_t colour = 63;
  if (n == 0) {
    wb(BeamPhase, 3);
  } else if (n & 4) {
    colour = 55;
  }
  wb(kPlaneAttr, static_cast<std::uint8_t>((rb(kPlaneAttr) & 0xC0) | colour));
  wb(BeamHub, static_cast<std::uint8_t>(n - 1));
}

// Phases 2 and 3: the beam shrinks back record by record, reading the
// profile backwards, undoing every increment of the outward walk. It stops
// on a byte above 1 where a record ends: the byte before the table. Were
// that byte 1 or less, the walk would go on one record per step through
// the ROM image and stop at the latest in the port space below 0x10000,
// which reads 255.
void Game::clearIn() {
  const std::uint8_t step = rb(BeamIn);
  if (step & 1) {
    std::uint16_t p = rw(BeamPtr);
    if (rb(p) > 1) {
      wb(BeamIn, 0);
      wb(BeamPhase, 4);
      sndPushLoud(rb(rom::SndBack1.at));
      sndPushLoud(rb(rom::SndBack2.at));
      ww(BeamPtr, static_cast<std::uint16_t>(p + 1));
      return;
    }
    copyBand(true);
    bandStep(1, kArmTop);
    ww(BeamPtr, static_cast<std::uint16_t>(rw(BeamPtr) + kArmCells));
    bandStep(3, kArmBottom);
    p = rw(BeamPtr);  // the record's byte 1, then byte 0
    if (rb(p) & 1) bump(kHubMid, -1);
    p = static_cast<std::uint16_t>(p - 1);
    if (rb(p) & 1) {
      bump(kHubLeft, -1);
      bump(kHubRight, -1);
    }
    ww(BeamPtr, static_cast<std::uint16_t>(p - 1));  // last byte of the record before
    copyBand(false);
  } else {
    clearBlank();
  }
  wb(BeamIn, static_cast<std::uint8_t>(step - 1));
}

// Phase 4: the play area, lines 2-29 and columns 4-30, takes the new era
// colour from the current player's saved record. On a turned cocktail
// screen the same rectangle is filled from its opposite corner.
void Game::clearFill() {
  wb(BeamPhase, 5);
  const std::uint8_t colour = rb(rb(CurPlayer) != 0 ? Player2Saved + 0xC : Player1Saved + 0xC);
  const bool turned = rb(Orientation) == 0;
  for (std::uint16_t line = 0; line < kFillLines; ++line) {
    for (std::uint16_t c = 0; c < kFillColumns; ++c) {
      const std::uint16_t off = static_cast<std::uint16_t>(kLine * line + c);
      wb(turned ? static_cast<std::uint16_t>(kFillLast - off)
                : static_cast<std::uint16_t>(kFillFirst + off),
         colour);
    }
  }
}

}  // namespace vantor::game
