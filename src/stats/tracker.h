// Play statistics: what each player position does in the current game and
// over its lifetime, counted from the machine's game events and a sample
// of the machine after every frame, with the lifetime figures kept in
// "stats.json".
#pragma once

#include <array>
#include <optional>
#include <string>

#include "game/event.h"
#include "game/game.h"
#include "video/image.h"

namespace vantor::stats {

struct Counts {
  int Games = 0;      // games started
  int Shots = 0;      // shots fired
  int Hits = 0;       // shots that hit
  int Kills = 0;      // enemies destroyed
  std::array<int, 5> Stage{};  // kills per era 0..4
  int Bosses = 0;     // bosses destroyed
  int Rescued = 0;    // rescues
  int Deaths = 0;     // lives lost
  int Cleared = 0;    // stages cleared
  int BestChain = 0;  // largest chain number of a kill event

  // Hits x 100 / Shots, truncated; 0 without shots.
  int Accuracy() const;
  bool operator==(const Counts&) const = default;
};

// The file record of "stats.json".
struct Saved {
  Counts Life;   // player 1's lifetime totals
  Counts Life2;  // player 2's
};

// Encodes the record in the file's exact layout (one space per nesting
// level, no trailing newline).
std::string Encode(const Saved& s);
// Decodes the file text; false (and `out` untouched) when it is not valid.
bool Decode(const std::string& text, Saved& out);

// Bound to one machine at a time through its OnEvent callback; it must not
// move while bound (the machine holds its address).
struct Tracker {
  std::array<Counts, 2> GameP{};  // the current game, per player
  std::array<Counts, 2> LifeP{};  // lifetime totals, per player position
  int Players = 1;                // players in the current game
  int Cur = 0;                    // player now playing
  bool Playing = false;           // a game was in progress at the last frame
  int High = 0;                   // high score, sampled every frame
  std::array<std::optional<video::SpriteImg>, 5> Icons{};  // enemy icon per era
  bool Dirty = false;             // lifetime figures changed since the last save
  game::Game* g = nullptr;        // the machine being watched

  // Watches g: installs Event as its OnEvent callback, clears Playing.
  void Rebind(game::Game* machine);
  void Event(const game::Event& e);
  void Frame();
  // Loads the lifetime figures; a missing or malformed file changes nothing.
  void Load(const std::string& path);
  // Writes them atomically (mode 0644). Empty on success.
  std::string Save(const std::string& path);

  // The OnEvent trampoline: ctx is the Tracker.
  static void OnEvent(void* ctx, const game::Event& e);
};

}  // namespace vantor::stats
