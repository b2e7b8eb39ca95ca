#include "stats/tracker.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <limits>
#include <string_view>

#include <nlohmann/json.hpp>

#include "game/cells.h"
#include "platform/files.h"

namespace vantor::stats {

using Json = nlohmann::ordered_json;  // for writing: keeps the members in order
using ReadJson = nlohmann::json;     // for reading: linear in the members

void AddCapped(int& counter, long long n) {
  const long long v = static_cast<long long>(counter) + n;
  counter = static_cast<int>(std::clamp<long long>(v, 0, std::numeric_limits<int>::max()));
}

Counts AddCounts(const Counts& a, const Counts& b, int sign) {
  Counts c = a;
  for (auto f : {&Counts::Games, &Counts::Shots, &Counts::Hits, &Counts::Kills, &Counts::Bosses,
                 &Counts::Rescued, &Counts::Deaths, &Counts::Cleared})
    AddCapped(c.*f, static_cast<long long>(sign) * (b.*f));
  for (std::size_t i = 0; i < c.Stage.size(); ++i)
    AddCapped(c.Stage[i], static_cast<long long>(sign) * b.Stage[i]);
  return c;
}

int Counts::Accuracy() const {
  // In 64 bits: Hits x 100 overflows an int from 21 474 837 hits on.
  if (Shots == 0) return 0;
  const long long a = static_cast<long long>(Hits) * 100 / Shots;
  return static_cast<int>(std::clamp<long long>(a, std::numeric_limits<int>::min(),
                                                std::numeric_limits<int>::max()));
}

void Tracker::OnEvent(void* ctx, const game::Event& e) { static_cast<Tracker*>(ctx)->Event(e); }

void Tracker::Rebind(game::Game* machine) {
  g = machine;
  if (g) {
    g->OnEvent = &Tracker::OnEvent;
    g->OnEventCtx = this;
  }
  Playing = false;
}

// Events count only during a game and only for players 1 and 2; each one
// goes to the current game's and the lifetime record of its player.
void Tracker::Event(const game::Event& e) {
  if (!Playing || e.Player < 0 || e.Player > 1) return;
  Counts& c = GameP[e.Player];
  Counts& l = LifeP[e.Player];
  auto both = [&](int Counts::*f) {
    AddCapped(c.*f, 1);
    AddCapped(l.*f, 1);
  };
  switch (e.Kind) {
    case game::EventShot: both(&Counts::Shots); break;
    case game::EventHit: both(&Counts::Hits); break;
    case game::EventKill: {
      both(&Counts::Kills);
      const int s = (e.Stage >= 0 && e.Stage <= 4) ? e.Stage : 0;
      AddCapped(c.Stage[s], 1);
      AddCapped(l.Stage[s], 1);
      c.BestChain = std::max(c.BestChain, e.N);
      l.BestChain = std::max(l.BestChain, e.N);
      break;
    }
    case game::EventBoss: both(&Counts::Bosses); break;
    case game::EventRescue: both(&Counts::Rescued); break;
    case game::EventDeath: both(&Counts::Deaths); break;
    case game::EventStageClear: both(&Counts::Cleared); break;
    default: return;  // score events and unknown kinds leave Dirty alone
  }
  Dirty = true;
}

// Samples the machine after its frame: the high score, the game-active
// flag 0xAD30 (a new game when it appears) and the current player 0xAD32.
void Tracker::Frame() {
  if (!g) return;
  High = g->HiScore();
  const std::uint8_t active = g->rb(game::cell::GameActive);
  if (active != 0 && !Playing) {
    GameP = {};
    Players = 1;
    Cur = 0;
    AddCapped(LifeP[0].Games, 1);
    GameP[0].Games = 1;
    if (g->Lives(1) > 0) {  // the second player has lives: a two-player game
      Players = 2;
      AddCapped(LifeP[1].Games, 1);
      GameP[1].Games = 1;
    }
    Dirty = true;
  }
  Playing = active != 0;
  if (active != 0) Cur = g->rb(game::cell::CurPlayer) & 1;
}

namespace {

Json encodeCounts(const Counts& c) {
  Json o = Json::object();
  o["Games"] = c.Games;
  o["Shots"] = c.Shots;
  o["Hits"] = c.Hits;
  o["Kills"] = c.Kills;
  o["Stage"] = Json::array({c.Stage[0], c.Stage[1], c.Stage[2], c.Stage[3], c.Stage[4]});
  o["Bosses"] = c.Bosses;
  o["Rescued"] = c.Rescued;
  o["Deaths"] = c.Deaths;
  o["Cleared"] = c.Cleared;
  o["BestChain"] = c.BestChain;
  return o;
}

bool sameKey(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

// A JSON integer that fits an int; null leaves the value as it is.
bool decodeInt(const ReadJson& j, int& out) {
  if (j.is_null()) return true;
  if (j.is_number_unsigned()) {
    const auto v = j.get<std::uint64_t>();
    if (v > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return false;
    out = static_cast<int>(v);
    return true;
  }
  if (j.is_number_integer()) {
    const auto v = j.get<std::int64_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(v);
    return true;
  }
  return false;
}

bool decodeCounts(const ReadJson& j, Counts& c) {
  if (j.is_null()) return true;
  if (!j.is_object()) return false;
  struct Key {
    std::string_view name;
    int Counts::*field;
  };
  static constexpr Key kKeys[] = {
      {"Games", &Counts::Games},     {"Shots", &Counts::Shots},     {"Hits", &Counts::Hits},
      {"Kills", &Counts::Kills},     {"Bosses", &Counts::Bosses},   {"Rescued", &Counts::Rescued},
      {"Deaths", &Counts::Deaths},   {"Cleared", &Counts::Cleared},
      {"BestChain", &Counts::BestChain},
  };
  for (const auto& [key, value] : j.items()) {
    if (sameKey(key, "Stage")) {
      if (value.is_null()) continue;
      if (!value.is_array()) return false;
      // Elements beyond the five eras are ignored.
      for (std::size_t i = 0; i < value.size() && i < c.Stage.size(); ++i) {
        if (!decodeInt(value[i], c.Stage[i])) return false;
      }
      continue;
    }
    for (const Key& k : kKeys) {
      if (sameKey(key, k.name)) {
        if (!decodeInt(value, c.*k.field)) return false;
        break;
      }
    }
  }
  return true;
}

}  // namespace

std::string Encode(const Saved& s) {
  Json root = Json::object();
  root["Life"] = encodeCounts(s.Life);
  root["Life2"] = encodeCounts(s.Life2);
  return root.dump(1);
}

bool Decode(const std::string& text, Saved& out) {
  const ReadJson j = ReadJson::parse(text, nullptr, /*allow_exceptions=*/false);
  if (j.is_discarded()) return false;
  // A file that is not an object (a bare null included) is not a record
  // of figures: treat it as damaged so the lifetime figures survive.
  if (!j.is_object()) return false;
  Saved s;
  for (const auto& [key, value] : j.items()) {
    // "Life2" is tested first only for clarity; the keys differ in length.
    if (sameKey(key, "Life2")) {
      if (!decodeCounts(value, s.Life2)) return false;
    } else if (sameKey(key, "Life")) {
      if (!decodeCounts(value, s.Life)) return false;
    }
  }
  out = s;
  return true;
}

platform::SettingsLoad Tracker::Load(const std::string& path) {
  Saved s;
  const platform::SettingsLoad r =
      platform::LoadSettings(path, [&s](const std::string& text) { return Decode(text, s); });
  if (!r.used) return r;
  LifeP[0] = s.Life;
  LifeP[1] = s.Life2;
  LastSaved = s;
  return r;
}

SaveRequest Tracker::BeginSave() const {
  SaveRequest req;
  req.now = {LifeP[0], LifeP[1]};
  req.since = {AddCounts(LifeP[0], LastSaved.Life, -1), AddCounts(LifeP[1], LastSaved.Life2, -1)};
  return req;
}

void Tracker::FinishSave(const SaveRequest& req, const Saved& written) {
  const Counts* was[] = {&req.now.Life, &req.now.Life2};
  const Counts* file[] = {&written.Life, &written.Life2};
  bool changed = false;
  for (int p = 0; p < 2; ++p) {
    Counts& c = LifeP[p];
    changed = changed || c != *was[p];
    // The file's figures and what was counted while the save was written.
    Counts next = AddCounts(*file[p], AddCounts(c, *was[p], -1), +1);
    next.BestChain = std::max(file[p]->BestChain, c.BestChain);
    c = next;
  }
  LastSaved = written;
  Dirty = changed;
}

std::string Tracker::Save(const std::string& path) {
  const SaveRequest req = BeginSave();
  Saved written;
  std::string notice;
  if (auto e = SaveShared(path, req, written, notice); !e.empty()) {
    Dirty = true;
    return e;
  }
  FinishSave(req, written);
  return {};
}

}  // namespace vantor::stats
