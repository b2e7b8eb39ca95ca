// Kept high scores: with a configuration folder and "keepHighScores" on,
// the machine's table and high score are written to
// hiscores/<ROM set>.json whenever the table changes, and put back right
// after every Boot, before the first frame, so the boot routines draw them.
//
// Owns: the table as last restored or saved, and whether the file may be
// replaced (not while a damaged one could not be moved aside).
// Touches: reads the machine's high-score cells and the file; the caller
// puts a loaded table into the machine and hands a changed one to the
// writer.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "app/hiscores.h"
#include "assets/sha256.h"
#include "game/game.h"

namespace vantor::app {

// The table and high score as the machine holds them.
HiScores MachineHiScores(const game::Game& g);

class KeptHiScores {
 public:
  // "<folder>/hiscores/<ROM set>.json"; empty without a folder.
  static std::string File(const std::string& folder, const assets::Digest& romSet);

  // Right after a Boot: what the machine booted with is what is kept.
  void booted(const game::Game& g) { kept_ = MachineHiScores(g); }
  // The table the file at path holds when it is one this program ROM can
  // have made; a notice about the file (kept as .bad, unreadable) goes to
  // notice. The caller puts the table into the machine, then took().
  std::optional<HiScores> load(const std::string& path, std::span<const std::uint8_t> mainRom,
                               std::string& notice);
  void took(const HiScores& h) { kept_ = h; }
  // After a frame: the table to write when the machine's changed since it
  // was last kept and the file may be replaced; it is then the kept one.
  std::optional<HiScores> changed(const game::Game& g);

  const HiScores& kept() const { return kept_; }
  bool writable() const { return writable_; }

 private:
  HiScores kept_;
  bool writable_ = true;  // false while a damaged file could not be moved aside
};

}  // namespace vantor::app
