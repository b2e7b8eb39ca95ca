// The music sequencer: five channel programs (commands 28..32) that read
// note sequences from the sound ROM.
//
// Channel record c at 0x300F + 10c:
//   +0 duration counter (tempo periods left), +1 tempo counter (ticks left
//   in the period), +2/+3 sequence pointer, +4/+5 note-table pointer,
//   +6 note start volume, +7 current volume, +8 tempo (0 acts as 256),
//   +9 volume slide step (signed, 0 = none).
//
// Sequence event g: low 5 bits 0 rest, 1..30 note, 31 control with an
// argument byte; the high 3 bits are a length code or the control code.
#include "sound/board.h"
#include "sound/wrap.h"

namespace vantor::sound {

namespace {

constexpr std::uint16_t kInitRecords = 0x03B5;  // 50 bytes: records 0..4
constexpr std::uint16_t kTuneStarts = 0x0B6E;   // 10 bytes per tune
constexpr std::uint16_t kSlotTable = 0x0B2F;    // 12 bytes for 0x3000-0x300B
constexpr std::uint16_t kNoteTables = 0x02CE;   // note-table pointer words
constexpr std::uint16_t kTempos = 0x0366;       // tempo bytes

constexpr std::uint16_t kRomEnd = 0x0FFF;       // last sound ROM address
constexpr int kMaxControls = 256;               // control events per step

// Length code h: 0x80 rotated left by h bits, 128, 1, 2, ..., 64.
constexpr std::uint8_t length(unsigned h) {
  return u8((0x80u << h | 0x80u >> (8 - h)) & 0xFF);
}
static_assert(length(0) == 128 && length(1) == 1 && length(7) == 64);

}  // namespace

void Board::musicStart(std::uint8_t t) {
  for (std::uint16_t i = 0; i < 50; ++i) m(u16(scell::Music + i)) = rb(u16(kInitRecords + i));
  for (std::uint16_t c = 0; c < 5; ++c) {
    const std::uint16_t src = u16(kTuneStarts + 10 * t + 2 * c);
    const std::uint16_t rec = u16(scell::Music + 10 * c);
    m(u16(rec + 2)) = rb(src);
    m(u16(rec + 3)) = rb(u16(src + 1));
  }
  for (std::uint16_t i = 0; i < 12; ++i) m(u16(scell::Slots + i)) = rb(u16(kSlotTable + i));
}

std::uint8_t Board::musicStep(std::uint16_t c) {
  const std::uint16_t r = u16(scell::Music + 10 * c);
  const std::uint8_t tick = m(u16(r + 1));
  m(u16(r + 1)) = u8(tick - 1);
  if (tick != 1) return 0;
  m(u16(r + 1)) = m(u16(r + 8));

  const std::uint8_t dur = m(r);
  m(r) = u8(dur - 1);
  if (dur != 1) {  // the note goes on; slide on odd periods
    if ((m(r) & 1) == 0) return 0;
    const std::uint8_t slide = m(u16(r + 9));
    if (slide == 0) return 0;
    const std::uint8_t v = u8(slide + m(u16(r + 7)));
    if (v & 0x80) return 0;  // neither below 0 nor past 127
    m(u16(r + 7)) = v;
    vol(v);
    return 0;
  }

  // Read events until one sets a new duration or ends the channel. An
  // event needing a byte past the ROM ends the channel and leaves the
  // record as it is, as does a 257th control event in one step.
  for (int controls = 0;; ++controls) {
    const std::uint16_t p = rw(u16(r + 2));
    if (p > kRomEnd) return 0xFF;
    const std::uint8_t g = rom[p];
    const std::uint8_t kind = g & 0x1F;
    const std::uint8_t h = g >> 5;
    if (kind == 0) {  // rest
      ww(u16(r + 2), u16(p + 1));
      m(r) = length(h);
      return 0;
    }
    if (kind != 31) {  // note
      const std::uint16_t q = u16(rw(u16(r + 4)) + 2 * (kind - 1));
      if (q >= kRomEnd) return 0xFF;  // needs q and q + 1
      ww(u16(r + 2), u16(p + 1));
      m(r) = length(h);
      tone(u16(rom[q] | rom[q + 1] << 8));
      m(u16(r + 7)) = m(u16(r + 6));
      vol(m(u16(r + 6)));
      return 0;
    }
    // Control event: pointer moves by 2 (end events too), argument a.
    if (controls == kMaxControls) return 0xFF;
    if (p + 1 > kRomEnd) return 0xFF;
    if (h == 6 && p + 2 > kRomEnd) return 0xFF;  // jump needs its high byte
    const std::uint8_t a = rom[p + 1];
    ww(u16(r + 2), u16(p + 2));
    switch (h) {
      case 0: {  // select note table
        const std::uint16_t e = u16(kNoteTables + u8(2 * a));
        m(u16(r + 4)) = rb(e);
        m(u16(r + 5)) = rb(u16(e + 1));
        break;
      }
      case 1:  // set tempo
        m(u16(r + 8)) = rb(u16(kTempos + a));
        m(u16(r + 1)) = m(u16(r + 8));
        break;
      case 2:  // note start volume
        m(u16(r + 6)) = a;
        break;
      case 3:  // volume slide step
        m(u16(r + 9)) = a;
        break;
      case 6:  // jump
        ww(u16(r + 2), u16(a | rom[p + 2] << 8));
        break;
      default:  // 4, 5, 7: end of channel
        return 0xFF;
    }
  }
}

}  // namespace vantor::sound
