/*
 * Turns the report of a played run into a category and a score, or into the reason it is not
 * ranked.
 */
#include "board/categories.h"

#include <algorithm>
#include <cstdio>

namespace vantor::board {

Ranking Rank(const headless::RunReport& r) {
  Ranking k;
  auto no = [&](std::string why) {
    k.reason = std::move(why);
    return k;
  };
  // The first test that fails gives the only reason reported.
  if (r.fromState) return no("it starts from a saved state, not from power-on");
  if (r.resets > 0) return no("the machine was reset during the run");
  if (r.dipChanges > 0) return no("the DIP switches were changed during the run");
  if (r.memoryWrites > 0) return no("the program wrote into the machine's memory (a kept high-score table)");
  if (r.practice) return no("a practice run, started at a chosen era and stage");
  if (r.games.empty()) return no("no game was played");
  for (const headless::GameScore& g : r.games)
    for (int s : g.scores) k.score = std::max<long long>(k.score, s);
  const bool assisted = r.stateLoads > 0 || r.rewinds > 0 || r.slowTicks > 0;
  // Assistance outweighs autofire: a run with both is "assisted".
  k.category = assisted ? "assisted" : r.autofire ? "autofire" : "arcade";
  // Both banks are written even if one differs: FF and 4A give "arcade-FF4A".
  if (r.dsw0 != kFactoryDsw0 || r.dsw1 != kFactoryDsw1) {
    char dips[8];
    std::snprintf(dips, sizeof dips, "-%02X%02X", r.dsw0, r.dsw1);
    k.category += dips;
  }
  k.ranked = true;
  return k;
}

}  // namespace vantor::board
