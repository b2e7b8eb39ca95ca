// Helpers for the enemy, collision, boss and rescue tests: a booted
// machine in play with recorded events, records placed by hand, and
// readers for the display and sound commands a routine left behind.
#pragma once

#include <cstdint>
#include <vector>

#include "game/game.h"
#include "support/romfixture.h"

namespace vantor::game::enemytest {

using testing::RomFixture;

struct Recorder {
  std::vector<Event> events;
  static void take(void* ctx, const Event& e) { static_cast<Recorder*>(ctx)->events.push_back(e); }
  int count(int kind) const {
    int n = 0;
    for (const Event& e : events) n += e.Kind == kind ? 1 : 0;
    return n;
  }
  std::vector<int> numbers(int kind) const {
    std::vector<int> out;
    for (const Event& e : events) {
      if (e.Kind == kind) out.push_back(e.N);
    }
    return out;
  }
};

// A booted machine with a game active (so game sounds are queued), the
// player flying at (132, 120) and slot numbers in every record.
inline Game inPlay(const RomFixture& f, Recorder* rec = nullptr) {
  Game g = f.booted();
  g.wb(cell::GameActive, 0xFF);
  g.wb(cell::State, 3);
  for (std::uint8_t k = 1; k < 24; ++k) {
    g.wb(static_cast<std::uint16_t>(cell::Objects + 16 * k + 15), k);
  }
  g.wb(cell::Objects, 255);
  g.wb(cell::SpriteA, 132);
  g.wb(cell::SpriteB + 1, 120);
  if (rec != nullptr) {
    g.OnEvent = &Recorder::take;
    g.OnEventCtx = rec;
  }
  return g;
}

// Record k at sprite position (y, x) with the given state; leaves the
// cursors on it.
inline void put(Game& g, std::uint8_t k, std::uint8_t state, std::uint8_t y, std::uint8_t x) {
  g.atRecord(k);
  g.setX(0, state);
  g.setY(0x31, y);
  g.setY(0, x);
}

// Score entries (display command 4) posted since the last drain.
inline std::vector<int> scores(const Game& g) {
  std::vector<int> out;
  std::uint8_t i = g.rb(cell::QueueRead);
  for (int k = 0; k < 32; ++k) {
    const std::uint16_t rec = static_cast<std::uint16_t>(cell::Queue + (i & 0x3F));
    if (g.rb(rec) & 0x80) break;
    if (g.rb(rec) == 4) out.push_back(g.rb(rec + 1));
    i = static_cast<std::uint8_t>((i + 2) & 0x3F);
  }
  return out;
}

// Empties the display queue without running its commands.
inline void dropQueue(Game& g) {
  for (std::uint16_t a = cell::Queue; a < cell::Queue + 0x40; ++a) g.wb(a, 0xFF);
  g.wb(cell::QueueRead, 0);
  g.wb(cell::QueueWrite, 0);
}

// Sound commands queued so far, oldest first.
inline std::vector<int> sounds(const Game& g) {
  std::vector<int> out;
  const std::uint8_t n = g.rb(cell::SoundCount);
  for (std::uint8_t i = 0; i < n && i < 32; ++i) {
    out.push_back(g.rb(static_cast<std::uint16_t>(cell::SoundQueue + i)));
  }
  return out;
}

inline void dropSounds(Game& g) { g.wb(cell::SoundCount, 0); }

}  // namespace vantor::game::enemytest
