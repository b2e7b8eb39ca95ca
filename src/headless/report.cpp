/*
 * Collects what a run did and carries it to JSON and back. CountActions reads a replay tick by
 * tick and totals its actions, pauses and switch changes, while GameWatcher follows the running
 * game frame by frame and keeps a score record for each game it sees. CountActions does not set
 * romset, frames or games. ReportJson and ParseReport must use the same key names and types, since
 * the parser refuses a report that lacks one.
 */
#include "headless/report.h"

#include <algorithm>
#include <cstdio>

#include <nlohmann/json.hpp>

namespace vantor::headless {

// Reads at most played ticks from where the reader stands. The counters are added to, not cleared,
// so out should come in fresh. On damage the reader's error is returned and the counts up to that
// point stay in out; a replay that simply ends earlier is no error.
std::string CountActions(app::ReplayReader& r, std::size_t played, RunReport& out) {
  out.dsw0 = r.Dsw0();
  out.dsw1 = r.Dsw1();
  out.fromState = r.HasStart();
  out.autofire = (r.Marks() & app::rec::MarkAutofire) != 0;
  out.practice = (r.Marks() & app::rec::MarkPractice) != 0;
  int speed = 100;  // percent, as the speed actions set it
  std::uint8_t d0 = r.Dsw0(), d1 = r.Dsw1();
  bool inPause = false, pauseRewound = false;
  // A pause is an unbroken row of ticks without a machine frame, counted once when it ends: frame
  // flags 1 0 0 0 1 make one. A row in which a rewind took place is not counted as a pause.
  auto endPause = [&] {
    if (inPause && !pauseRewound) ++out.pauses;
    inPause = pauseRewound = false;
  };
  std::string err;
  app::ReplayTick t;
  for (std::size_t i = 0; i < played; ++i) {
    const app::ReplayReader::Step st = r.Next(t);
    if (st != app::ReplayReader::Step::Tick) {
      if (st == app::ReplayReader::Step::Damaged) err = r.Error();
      break;
    }
    bool rewound = false;
    // The reader checked every action's length.
    const std::uint8_t* p = t.actions.data();
    const std::uint8_t* end = p + t.actions.size();
    while (p < end) {
      const std::uint8_t kind = *p++;
      if (kind == app::rec::Reset) {
        ++out.resets;
        // d0 and d1 take the new switches at once, so the comparison after the actions does not
        // count the same change again.
        if (p[0] != d0 || p[1] != d1) ++out.dipChanges;
        d0 = p[0];
        d1 = p[1];
        p += 2;
      } else if (kind == app::rec::Write) {
        ++out.memoryWrites;
        // The data length stands in p[2] and p[3], low byte first: 05 01 means 261 bytes, so p
        // moves on by 265 with the four bytes before the data.
        p += 4 + (p[2] | p[3] << 8);
      } else if (kind == app::rec::Load) {
        ++out.stateLoads;
        // The top byte is widened before the shift, because from 0x80 up it would not fit an int.
        p += 4 + (p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::size_t>(p[3]) << 24);
      } else if (kind == app::rec::Rewound) {
        ++out.rewinds;
        rewound = true;
      } else if (kind == app::rec::RewoundTo) {  // the tick it landed on follows
        ++out.rewinds;
        rewound = true;
        p += 4;
      } else if (kind == app::rec::Speed) {
        speed = p[0];
        p += 1;
      } else {
        break;  // the reader refuses every other kind
      }
    }
    // The speed lasts until another action sets it, so paused ticks count too, and a change
    // already applies to its own tick.
    if (speed < 100) ++out.slowTicks;
    if (t.dsw0 != d0 || t.dsw1 != d1) ++out.dipChanges;
    d0 = t.dsw0;
    d1 = t.dsw1;
    if (t.frame) {
      ++out.machineFrames;
      endPause();
    } else {
      inPause = true;
      pauseRewound = pauseRewound || rewound;
    }
  }
  // A replay that ends while paused has no later frame to close the pause.
  endPause();
  return err;
}

// Games are told apart by ActiveGame changing between calls, so this has to run for every frame: a
// gap between two games that falls between calls would merge them.
void GameWatcher::Frame(const game::Game& g) {
  const bool active = g.ActiveGame();
  if (active && !active_) games_.push_back({});
  if (active) {
    // The scores of the last frame of the game stand: the game over may
    // clear the cells in the frame that ends it.
    GameScore& s = games_.back();
    s.players = g.rb(game::cell::TwoPlayers) != 0 ? 2 : 1;
    s.scores.assign(static_cast<std::size_t>(s.players), 0);
    for (int p = 0; p < s.players; ++p) s.scores[static_cast<std::size_t>(p)] = g.Score(p);
  } else if (active_) {
    // Set only when an active frame is followed by an inactive one, so a game still going at the
    // last call does not get it.
    games_.back().finished = true;
  }
  active_ = active;
}

std::vector<GameScore> GameWatcher::Games() const { return games_; }

std::string ReportJson(const RunReport& r) {
  nlohmann::json games = nlohmann::json::array();
  for (const GameScore& g : r.games)
    games.push_back({{"players", g.players}, {"scores", g.scores}, {"finished", g.finished}});
  char dips[8];
  std::snprintf(dips, sizeof dips, "%02X%02X", r.dsw0, r.dsw1);
  const nlohmann::json j = {
      {"romset", r.romset},           {"frames", r.frames},
      {"machineFrames", r.machineFrames},
      {"dips", dips},                 {"fromState", r.fromState},
      {"pauses", r.pauses},           {"stateLoads", r.stateLoads},
      {"rewinds", r.rewinds},         {"memoryWrites", r.memoryWrites},
      {"dipChanges", r.dipChanges},   {"resets", r.resets},
      {"slowTicks", r.slowTicks},     {"autofire", r.autofire},
      {"practice", r.practice},       {"games", games}};
  // dump throws on a string that is not valid UTF-8, so romset must be UTF-8.
  return j.dump() + "\n";
}

}  // namespace vantor::headless

namespace vantor::headless {

std::string ParseReport(std::string_view json, RunReport& out) {
  // The false turns off exceptions for bad text, which gives a discarded value instead.
  const nlohmann::json j = nlohmann::json::parse(json, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return "the run report is not JSON";
  // Filled apart from out, so a failure at a later field leaves the caller's report as it was.
  RunReport r;
  try {
    r.romset = j.at("romset").get<std::string>();
    r.frames = j.at("frames").get<std::uint64_t>();
    r.machineFrames = j.at("machineFrames").get<std::uint64_t>();
    const std::string dips = j.at("dips").get<std::string>();
    unsigned d0 = 0, d1 = 0;
    // The length is checked because sscanf would accept longer text by its first four digits.
    // "FF4B" gives 0xFF and 0x4B.
    if (dips.size() != 4 || std::sscanf(dips.c_str(), "%2x%2x", &d0, &d1) != 2) return "bad switches in the run report";
    r.dsw0 = static_cast<std::uint8_t>(d0);
    r.dsw1 = static_cast<std::uint8_t>(d1);
    r.fromState = j.at("fromState").get<bool>();
    r.pauses = j.at("pauses").get<int>();
    r.stateLoads = j.at("stateLoads").get<int>();
    r.rewinds = j.at("rewinds").get<int>();
    r.memoryWrites = j.at("memoryWrites").get<int>();
    r.dipChanges = j.at("dipChanges").get<int>();
    r.resets = j.at("resets").get<int>();
    r.slowTicks = j.at("slowTicks").get<std::uint64_t>();
    r.autofire = j.at("autofire").get<bool>();
    r.practice = j.at("practice").get<bool>();
    for (const nlohmann::json& g : j.at("games")) {
      GameScore s;
      s.players = g.at("players").get<int>();
      s.scores = g.at("scores").get<std::vector<int>>();
      s.finished = g.at("finished").get<bool>();
      r.games.push_back(std::move(s));
    }
  } catch (const nlohmann::json::exception& e) {
    return std::string("the run report is incomplete: ") + e.what();
  }
  out = std::move(r);
  return {};
}

}  // namespace vantor::headless
