// Play statistics: what each player position does in the current game and
// over its lifetime, counted from the machine's game events and a sample
// of the machine after every frame, with the lifetime figures kept in
// "stats.json".
#pragma once

#include <array>
#include <optional>
#include <string>

#include "game/event.h"
#include "platform/files.h"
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

  // The figures in saved-state order; none is ever negative.
  template <class S>
  void serialize(S& s) {
    constexpr int kMax = 0x7FFFFFFF;
    for (int* v : {&Games, &Shots, &Hits, &Kills}) s.ranged(*v, 0, kMax, "bad game figures");
    for (int& v : Stage) s.ranged(v, 0, kMax, "bad game figures");
    for (int* v : {&Bosses, &Rescued, &Deaths, &Cleared, &BestChain})
      s.ranged(*v, 0, kMax, "bad game figures");
  }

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

// Adds a count to a counter, stopping at the int maximum (and at 0 below).
void AddCapped(int& counter, long long n);
// a + sign x b for every counter that sums (all but BestChain, which stays
// a's), each capped as AddCapped does.
Counts AddCounts(const Counts& a, const Counts& b, int sign);

// One save of the lifetime figures, taken on the loop thread and written
// anywhere: `now` is what the tracker shows, `since` what this session
// counted after its last save (BestChain of `since` is unused).
struct SaveRequest {
  Saved now, since;
};

// Writes a request into the file at path, shared with other programs that
// use the same folder: under the lock file "settings.lock" beside it, the
// file is read again, `since` is added to what it holds (BestChain takes
// the larger value) and the sum is written atomically into `written`. A
// file there that cannot be decoded is first kept as stats.json.bad
// (`notice` says so) and `now` is written instead. Empty on success.
// Touches nothing but the files: callable from any thread.
std::string SaveShared(const std::string& path, const SaveRequest& req, Saved& written,
                       std::string& notice);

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
  Saved LastSaved{};              // LifeP as of the last load or successful save
  game::Game* g = nullptr;        // the machine being watched

  // The current game's figures in saved-state order; lifetime figures are
  // not part of a state (they keep counting whatever is played). The high
  // score is three BCD bytes read as decimal (at most 165 per byte).
  template <class S>
  void serialize(S& s) {
    for (auto& c : GameP) c.serialize(s);
    s.skip(LifeP);
    s.ranged(Players, 1, 2, "bad player count");
    s.ranged(Cur, 0, 1, "bad player count");
    s.asInt32(Playing);
    s.ranged(High, 0, 1666665, "bad high score");
    s.skip(Icons);
    s.skip(Dirty);
    s.skip(LastSaved);
    s.skip(g);
  }

  // Watches g: installs Event as its OnEvent callback, clears Playing.
  void Rebind(game::Game* machine);
  void Event(const game::Event& e);
  void Frame();
  // Loads the lifetime figures; a missing or malformed file changes
  // nothing, and a malformed one is kept as stats.json.bad (see
  // platform::LoadSettings for what the result tells).
  platform::SettingsLoad Load(const std::string& path);
  // The figures to save now. Dirty stays set until a save succeeds.
  SaveRequest BeginSave() const;
  // After req was written as `written`: the figures become what the file
  // holds plus whatever was counted since req was taken.
  void FinishSave(const SaveRequest& req, const Saved& written);
  // BeginSave, SaveShared and FinishSave on the calling thread. On failure
  // Dirty stays set, so the next save tries again. Empty on success.
  std::string Save(const std::string& path);

  // The OnEvent trampoline: ctx is the Tracker.
  static void OnEvent(void* ctx, const game::Event& e);
};

}  // namespace vantor::stats
