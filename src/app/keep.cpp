// The App's side of the kept high scores (settings/kepthiscores.h): the
// table put into the machine after every Boot, a changed one handed to the
// writer; and the shell's writes into work RAM, which a recording carries.
#include "app/app.h"
#include "app/config.h"
#include "platform/files.h"

namespace vantor::app {

std::string App::hiScoresFile() const { return KeptHiScores::File(settings.folder(), romDigest); }

void App::pokeRAM(std::uint16_t addr, std::span<const std::uint8_t> bytes) {
  // Only work RAM, and only what fits in it: the bytes may come from a file.
  if (addr < rec::kWorkRAM || bytes.empty() || bytes.size() > std::size_t{rec::kWorkRAMEnd} - addr) return;
  std::copy(bytes.begin(), bytes.end(), g->ram.begin() + (addr - rec::kWorkRAM));
  if (playback.recording()) {
    std::vector<std::uint8_t> d = {static_cast<std::uint8_t>(addr), static_cast<std::uint8_t>(addr >> 8),
                                   static_cast<std::uint8_t>(bytes.size()),
                                   static_cast<std::uint8_t>(bytes.size() >> 8)};
    d.insert(d.end(), bytes.begin(), bytes.end());
    playback.recorder().Action(rec::Write, d);
  }
}

void App::booted(bool reset) {
  if (reset && playback.recording()) {
    const std::uint8_t d[2] = {g->Dsw0, g->Dsw1};
    playback.recorder().Action(rec::Reset, d);
  }
  hiScores.booted(*g);
  if (!ranked->active()) ranked->otherBoot();
  // A replay brings what was put into its machine itself; a ranked run's
  // machine gets nothing.
  if (playback.replaying() || !options.keepHighScores || ranked->machineRanked()) return;
  const std::string p = hiScoresFile();
  if (p.empty()) return;
  std::string notice;
  const std::optional<HiScores> h = hiScores.load(p, roms->Main, notice);
  if (!notice.empty()) note(notice);
  if (!h) return;
  pokeRAM(kHiTable, h->table);
  pokeRAM(kHiScore, h->high);
  hiScores.took(*h);
}

void App::watchHiScores() {
  if (playback.replaying() || !options.keepHighScores || settings.folder().empty() ||
      ranked->machineRanked())
    return;
  const std::optional<HiScores> h = hiScores.changed(*g);
  if (!h) return;
  settings.post("HIGH SCORES", [dir = joinPath(settings.folder(), "hiscores"), p = hiScoresFile(),
                           text = EncodeHiScores(*h)] {
    std::string e = platform::MakeDirs(dir);
    if (e.empty()) e = platform::WriteFileAtomic(p, text);
    return e;
  });
}

}  // namespace vantor::app
