// Address decode of the arcade board: ROM, colour/video/work RAM, the two
// mirrored sprite RAM banks, input and DIP ports and the output latches.
#include <algorithm>

#include "game/game.h"
#include "game/rommap.h"

namespace vantor::game {

// Ranges are tested in ascending order and the first match returns, so the later tests can lean on
// the earlier ones: 0x6000-0x9FFF falls through to the 0xFF below. Reading changes no state.
std::uint8_t Game::rb(std::uint16_t a) const {
  if (a < 0x6000) return rom[a];
  if (a >= 0xA000 && a <= 0xA3FF) return cram[a - 0xA000];
  if (a >= 0xA400 && a <= 0xA7FF) return vram[a - 0xA400];
  if (a >= 0xA800 && a <= 0xAFFF) return ram[a - 0xA800];
  if (a >= 0xB000 && a <= 0xBFFF) {
    // Bit 10 picks the bank, the low 8 bits the byte; bits 8, 9, 11 are
    // not decoded, so each bank repeats every 256 bytes.
    return (a & 0x0400) ? spr2[a & 0xFF] : spr[a & 0xFF];
  }
  if (a < 0xC000) return 0xFF;
  // 0xC000-0xCFFF, repeated up to 0xFFFF (bits 12-15 not decoded).
  const std::uint16_t m = a & 0x0F00;
  if (m == 0x000) return VPos;
  if (m == 0x200) return Dsw1;
  // Masking with 0x0FE0 drops the low five bits, so each port answers over 32 addresses: 0xD345
  // gives 0x340 and reads In2.
  switch (a & 0x0FE0) {
    case 0x300: return In0;
    case 0x320: return In1;
    case 0x340: return In2;
    case 0x360: return Dsw0;
    default: return 0xFF;
  }
}

// Above 0xC000 reads and writes reach different things: a write to 0xC000 sets SoundLatch, while a
// read there returns VPos, so latch values can't be read back through rb.
void Game::wb(std::uint16_t a, std::uint8_t v) {
  if (a >= 0xA000 && a <= 0xA3FF) { cram[a - 0xA000] = v; return; }
  if (a >= 0xA400 && a <= 0xA7FF) { vram[a - 0xA400] = v; return; }
  if (a >= 0xA800 && a <= 0xAFFF) { ram[a - 0xA800] = v; return; }
  if (a >= 0xB000 && a <= 0xBFFF) {
    if (a & 0x0400) spr2[a & 0xFF] = v; else spr[a & 0xFF] = v;
    return;
  }
  if (a < 0xC000) return;  // ROM and unmapped space ignore writes
  const std::uint16_t m = a & 0x0F00;
  if (m == 0x000) { SoundLatch = v; return; }
  if (m != 0x300) return;
  const bool bit = v & 1;
  // Address bits 1-3 pick the latch and bit 0 of the value is its new level: 0xC304 gives 2, and
  // so does 0xC314.
  switch ((a >> 1) & 7) {
    case 0: NMIEnabled = bit; break;
    case 1: FlipScreen = bit; break;
    case 2:  // sound interrupt line: count rising edges
      // A line held high counts once; from low, writes of 1, 1, 0, 1 add two.
      if (!soundIRQLast && bit) ++SoundIRQ;
      soundIRQLast = bit;
      break;
    default: break;  // coin counters 0xC30A/0xC30C and the rest
  }
}

// Low byte first; the cast wraps the second address from 0xFFFF to 0.
std::uint16_t Game::rw(std::uint16_t a) const {
  return static_cast<std::uint16_t>(rb(a) | (rb(static_cast<std::uint16_t>(a + 1)) << 8));
}

// Each byte is decoded on its own, so a word across a range boundary is split between the two
// ranges.
void Game::ww(std::uint16_t a, std::uint16_t v) {
  wb(a, static_cast<std::uint8_t>(v));
  wb(static_cast<std::uint16_t>(a + 1), static_cast<std::uint8_t>(v >> 8));
}

void Game::copyTable(std::uint16_t to, rom::Table from) {
  for (std::uint16_t i = 0; i < from.size; ++i) {
    wb(static_cast<std::uint16_t>(to + i), rb(static_cast<std::uint16_t>(from.at + i)));
  }
}

Bcd Game::bcdAdd8(std::uint8_t a, std::uint8_t b, std::uint8_t c) {
  const unsigned s = a + b + c;
  const unsigned low = (a & 0x0F) + (b & 0x0F) + c;
  // A carry out of the low digit can leave a valid-looking digit, hence the test on low: 0x19 +
  // 0x28 is 0x41, corrected to 0x47.
  unsigned adjust = (low > 0x0F || (s & 0x0F) > 9) ? 0x06 : 0;
  std::uint8_t carry = 0;
  // The limit is 0x99 because the low correction may itself carry: 0x95 + 0x05 is 0x9A, takes 0x66
  // and gives 0x00 with carry 1.
  if (s > 0xFF || (s & 0xFF) > 0x99) {
    adjust |= 0x60;
    carry = 1;
  }
  return {static_cast<std::uint8_t>((s + adjust) & 0xFF), carry};
}

void Game::Peek(std::uint16_t a, std::span<std::uint8_t> out) const {
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = rb(static_cast<std::uint16_t>(a + i));
}

namespace {
// A short source leaves the tail of dst unchanged; a long one is cut to N bytes.
template <std::size_t N>
void fill(std::array<std::uint8_t, N>& dst, std::span<const std::uint8_t> src) {
  std::copy_n(src.begin(), std::min(src.size(), N), dst.begin());
}
}  // namespace

// Only the five RAM arrays are replaced; ROM, ports and output latches keep their values.
void Game::LoadState(std::span<const std::uint8_t> work, std::span<const std::uint8_t> video,
                     std::span<const std::uint8_t> colour, std::span<const std::uint8_t> sprites1,
                     std::span<const std::uint8_t> sprites2) {
  fill(ram, work);
  fill(vram, video);
  fill(cram, colour);
  fill(spr, sprites1);
  fill(spr2, sprites2);
}

void Game::SetROM(std::span<const std::uint8_t> main) { fill(rom, main); }

// Three packed BCD bytes, least significant at `low`, as a decimal number.
int Game::bcd3(std::uint16_t low) const {
  // Bytes 0x50, 0x32, 0x01 from low upward give 10000 + 3200 + 50 = 13250.
  auto dec = [](std::uint8_t b) { return (b >> 4) * 10 + (b & 0x0F); };
  return dec(rb(static_cast<std::uint16_t>(low + 2))) * 10000 +
         dec(rb(static_cast<std::uint16_t>(low + 1))) * 100 + dec(rb(low));
}

bool Game::ActiveGame() const { return rb(cell::GameActive) != 0; }
int Game::CurrentPlayer() const { return rb(cell::CurPlayer) & 1; }
int Game::Stage() const { return rb(cell::Era); }
int Game::HiScore() const { return bcd3(cell::HiScoreLow); }
int Game::Score(int player) const { return bcd3(player == 1 ? cell::Score2 : cell::Score1); }

int Game::Lives(int player) const {
  if (rb(cell::GameActive) == 0) return 0;
  const bool p2Turn = rb(cell::CurPlayer) != 0;
  // The player whose turn it is has the live count in cell::Player; the other player's count comes
  // from the saved cell.
  if ((player == 1) == p2Turn) return rb(cell::Player);
  return rb(player == 1 ? cell::Player2Saved : cell::Player1Saved);
}

// The same index in codes and attrs describes one picture; entry 1 is derived from entry 0 by
// fixed offsets, wrapping at 256.
void Game::EnemyArt(std::array<std::uint8_t, 5>& codes, std::array<std::uint8_t, 5>& attrs) const {
  codes = {rb(rom::Codes01.at), static_cast<std::uint8_t>(rb(rom::Codes01.at) + 0x10),
           rb(rom::Frames2.at), rb(rom::Codes3.at), 0xD8};
  attrs = {rb(rom::Attrs01.at), static_cast<std::uint8_t>(rb(rom::Attrs01.at) + 0x35),
           rb(rom::Frames2.at + 1), rb(rom::Attrs3.at), 0x61};
}

}  // namespace vantor::game
