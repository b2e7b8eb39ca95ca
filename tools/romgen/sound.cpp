// The sound program image (rv7): the four tone periods of effect 1 (the
// high-score fanfare), and two tunes for the music sequencer:
// tune 0 at the start of a game, tune 1 when a stage is cleared.
// Music plays on the first sound chip's three channels (slots 1-3); the
// second chip stays free for effects.
#include <cmath>
#include <string>
#include <vector>

#include "romgen/image.h"
#include "romgen/layout.h"

namespace romgen {
namespace {

using u8 = std::uint8_t;
using u16 = std::uint16_t;

constexpr double kClock = 1789772.727;  // PSG clock; tone = clock / (16 x period)

u16 period(int midi) {
  const double f = 440.0 * std::pow(2.0, (midi - 69) / 12.0);
  return static_cast<u16>(std::lround(kClock / (16.0 * f)));
}

constexpr u16 kNotesHigh = 0x0560;  // note n = MIDI 56 + n (A3 .. D6)
constexpr u16 kNotesLow = 0x05A0;   // note n = MIDI 44 + n, an octave lower
constexpr u16 kSequences = 0x0600;
constexpr int kHighBase = 56, kLowBase = 44;

// Sequence builder: lengths in tempo periods (1, 2, 4, 8, 16, 32, 64).
struct Seq {
  std::vector<u8> b;
  void table(u8 k) { b.insert(b.end(), {0x1F, k}); }
  void tempo(u8 k) { b.insert(b.end(), {0x3F, k}); }
  void volume(u8 v) { b.insert(b.end(), {0x5F, v}); }
  void slide(u8 s) { b.insert(b.end(), {0x7F, s}); }
  static u8 lengthCode(int len) {
    for (u8 h = 1; h < 8; ++h)
      if ((1 << (h - 1)) == len) return h;
    return 0;  // 128
  }
  void note(int n, int len) { b.push_back(static_cast<u8>((lengthCode(len) << 5) | n)); }
  void rest(int len) { b.push_back(static_cast<u8>(lengthCode(len) << 5)); }
  void end() { b.push_back(0x9F); }
};

// Note numbers of the high table from MIDI notes.
int hi(int midi) { return midi - kHighBase; }
int lo(int midi) { return midi - kLowBase; }

enum : int { A2 = 45, C3 = 48, D3 = 50, E3 = 52, F3 = 53, G3 = 55, A3 = 57, B3 = 59,
             C4 = 60, D4 = 62, E4 = 64, F4 = 65, G4 = 67, A4 = 69, B4 = 71,
             C5 = 72, D5 = 74, E5 = 76, F5 = 77, G5 = 79, A5 = 81, B5 = 83, C6 = 84, D6 = 86 };

// Note lengths in tempo periods: sixteenth, eighth, quarter, half, whole.
enum : int { S = 2, E = 4, Q = 8, H = 16, W = 32 };

struct Voice { int midi; int len; };  // midi 0 = rest

// One channel's sequence. Every note starts at `vol` and, with a slide of
// -1, loses one volume step every second tempo period: notes are struck
// and die away instead of holding flat, and a note repeated at the same
// pitch is heard again because its volume jumps back up.
Seq voice(u8 table, u8 tempo, u8 vol, u8 slide, bool low, const std::vector<Voice>& notes) {
  Seq s;
  s.table(table);
  s.tempo(tempo);
  s.volume(vol);
  s.slide(slide);
  for (const Voice& v : notes) {
    if (v.midi == 0) s.rest(v.len);
    else s.note(low ? lo(v.midi) : hi(v.midi), v.len);
  }
  s.end();
  return s;
}

constexpr u8 kDecay = 0xFF;  // volume slide -1

}  // namespace

std::string buildSound(assets::ROMs& r) {
  Image s(r.Sound, "sound image");
  // Effect 1, the high-score fanfare, steps through its four periods
  // every 4 ticks (the bytes for (v - 1) AND 3 = 2, 1, 0, 3 in turn) while
  // its volume falls from 9: C5, E5, G5, C6, a bright arpeggio of the
  // major chord that climbs to the octave and fades.
  s.byte(0x0430, static_cast<u8>(period(C5)), "effect 1 period 2");
  s.byte(0x042F, static_cast<u8>(period(E5)), "effect 1 period 1");
  s.byte(0x052E, static_cast<u8>(period(G5)), "effect 1 period 0");
  s.byte(0x0431, static_cast<u8>(period(C6)), "effect 1 period 3");

  for (int n = 1; n <= 30; ++n) {
    s.word(static_cast<u16>(kNotesHigh + 2 * (n - 1)), period(kHighBase + n), "note table high");
    s.word(static_cast<u16>(kNotesLow + 2 * (n - 1)), period(kLowBase + n), "note table low");
  }
  s.word(0x02CE, kNotesHigh, "note table pointers");
  s.word(0x02D0, kNotesLow, "note table pointers");
  // Tempo 0: 10 ticks a period (a quarter note 229 ms); tempo 1: 9 ticks.
  s.put(0x0366, {10, 9}, "tempos");

  // Initial channel records: duration and tempo counter 1 (the first tick
  // reads the sequence), the high note table, volume 12, tempo 36.
  for (int c = 0; c < 5; ++c) {
    s.put(static_cast<u16>(0x03B5 + 10 * c),
          {1, 1, 0, 0, static_cast<u8>(kNotesHigh & 0xFF), static_cast<u8>(kNotesHigh >> 8), 12, 12, 36, 0},
          "initial channel records");
  }
  // Slots 1-3 play music channels 0-2; slots 4-6 are freed (and silenced
  // on the next tick) for effects.
  s.put(0x0B2F, {28, 0, 29, 0, 30, 0, 0, 0, 0, 0, 0, 0}, "music slot table");

  // Tune 0, at the start of a game: an eight-bar fanfare in C major
  // (7.3 s), lead over a held harmony and a walking bass.
  const std::vector<Seq> tune0 = {
      voice(0, 0, 12, kDecay, false,
            {{G4, E}, {C5, E}, {E5, E}, {G5, E}, {C6, Q}, {G5, E}, {E5, E},
             {F5, Q}, {A5, E}, {F5, E}, {D5, H},
             {E5, E}, {E5, E}, {G5, E}, {C6, E}, {B5, Q}, {G5, Q},
             {A5, E}, {G5, E}, {F5, E}, {E5, E}, {D5, H},
             {C5, E}, {E5, E}, {G5, E}, {C6, E}, {D6, Q}, {C6, E}, {B5, E},
             {A5, E}, {A5, E}, {B5, E}, {C6, E}, {D6, Q}, {B5, Q},
             {C6, Q}, {G5, E}, {E5, E}, {D5, Q}, {B4, Q},
             {C6, W}}),
      voice(0, 0, 9, kDecay, false,
            {{E4, H}, {G4, H}, {A4, H}, {F4, H}, {G4, H}, {G4, H}, {C5, H}, {B4, H},
             {E4, H}, {G4, H}, {F4, H}, {G4, H}, {E4, Q}, {G4, Q}, {F4, Q}, {D4, Q}, {E4, W}}),
      voice(1, 0, 10, kDecay, true,
            {{C3, Q}, {G3, Q}, {C3, Q}, {G3, Q}, {F3, Q}, {C4, Q}, {F3, Q}, {A3, Q},
             {C3, Q}, {G3, Q}, {E3, Q}, {G3, Q}, {F3, Q}, {A3, Q}, {G3, Q}, {B3, Q},
             {C3, Q}, {G3, Q}, {C4, Q}, {G3, Q}, {F3, Q}, {A3, Q}, {G3, Q}, {G3, Q},
             {C3, Q}, {E3, Q}, {G3, Q}, {G3, Q}, {C3, W}}),
  };
  // Tune 1, when a stage is cleared: a
  // four-bar jingle (3.3 s) that climbs to a long high C.
  const std::vector<Seq> tune1 = {
      voice(0, 1, 12, kDecay, false,
            {{G4, E}, {C5, E}, {E5, E}, {G5, E}, {E5, E}, {G5, E}, {C6, Q},
             {A5, E}, {A5, E}, {A5, E}, {B5, E}, {C6, Q}, {A5, Q},
             {G5, E}, {F5, E}, {E5, E}, {D5, E}, {E5, Q}, {G5, Q},
             {C6, W}}),
      voice(0, 1, 9, kDecay, false, {{E4, H}, {G4, H}, {F4, H}, {A4, H}, {G4, H}, {B4, H}, {E5, W}}),
      voice(1, 1, 10, kDecay, true,
            {{C3, Q}, {G3, Q}, {E3, Q}, {G3, Q}, {F3, Q}, {C4, Q}, {F3, Q}, {A3, Q},
             {G3, Q}, {D4, Q}, {G3, Q}, {B3, Q}, {C3, W}}),
  };
  u16 at = kSequences;
  const u16 silence = at;
  s.put(at, {0x9F}, "music sequences");
  at = static_cast<u16>(at + 1);
  const std::vector<Seq>* tunes[2] = {&tune0, &tune1};
  for (int t = 0; t < 2; ++t) {
    for (int c = 0; c < 5; ++c) {
      u16 start = silence;
      if (c < 3) {
        const Seq& q = (*tunes[t])[static_cast<std::size_t>(c)];
        start = at;
        s.put(at, q.b, "music sequences");
        at = static_cast<u16>(at + q.b.size());
      }
      s.word(static_cast<u16>(0x0B6E + 10 * t + 2 * c), start, "tune sequence starts");
    }
  }
  return s.errors();
}

}  // namespace romgen
