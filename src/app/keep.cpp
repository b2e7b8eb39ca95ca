// High scores that stay: with a configuration folder and "keepHighScores"
// on, the machine's table and high score are written to
// hiscores/<ROM set>.json whenever the table changes, and put back right
// after every Boot, before the first frame, so the boot routines draw them.
#include "app/app.h"
#include "app/config.h"
#include "platform/files.h"

namespace vantor::app {

std::string App::hiScoresFile() const {
  if (settings.folder().empty()) return {};
  return joinPath(joinPath(settings.folder(), "hiscores"), assets::DigestHex(romDigest, 16) + ".json");
}

void App::pokeRAM(std::uint16_t addr, std::span<const std::uint8_t> bytes) {
  // Only work RAM, and only what fits in it: the bytes may come from a file.
  if (addr < rec::kWorkRAM || bytes.empty() || bytes.size() > std::size_t{rec::kWorkRAMEnd} - addr) return;
  std::copy(bytes.begin(), bytes.end(), g->ram.begin() + (addr - rec::kWorkRAM));
  if (recorder && recorder->IsOpen()) {
    std::vector<std::uint8_t> d = {static_cast<std::uint8_t>(addr), static_cast<std::uint8_t>(addr >> 8),
                                   static_cast<std::uint8_t>(bytes.size()),
                                   static_cast<std::uint8_t>(bytes.size() >> 8)};
    d.insert(d.end(), bytes.begin(), bytes.end());
    recorder->Action(rec::Write, d);
  }
}

namespace {

HiScores machineHiScores(const game::Game& g) {
  HiScores h;
  std::copy_n(g.ram.begin() + (kHiTable - 0xA800), kHiTableLen, h.table.begin());
  std::copy_n(g.ram.begin() + (kHiScore - 0xA800), kHiScoreLen, h.high.begin());
  return h;
}

}  // namespace

void App::booted(bool reset) {
  if (reset && recorder && recorder->IsOpen()) {
    const std::uint8_t d[2] = {g->Dsw0, g->Dsw1};
    recorder->Action(rec::Reset, d);
  }
  hiKept = machineHiScores(*g);
  // A replay brings what was put into its machine itself.
  if (replaying || !options.keepHighScores) return;
  const std::string p = hiScoresFile();
  if (p.empty()) return;
  HiScores h;
  bool got = false;
  const platform::SettingsLoad r = platform::LoadSettings(p, [&](const std::string& text) {
    return got = ParseHiScores(text, h) && CheckHiScores(h, roms->Main).empty();
  });
  hiWritable_ = r.mayReplace();
  if (!r.notice.empty()) note(r.notice);
  if (!got) return;
  pokeRAM(kHiTable, h.table);
  pokeRAM(kHiScore, h.high);
  hiKept = h;
}

void App::watchHiScores() {
  if (replaying || !options.keepHighScores || settings.folder().empty() || !hiWritable_) return;
  if (std::equal(hiKept.table.begin(), hiKept.table.end(), g->ram.begin() + (kHiTable - 0xA800)))
    return;
  hiKept = machineHiScores(*g);
  settings.post("HIGH SCORES", [dir = joinPath(settings.folder(), "hiscores"), p = hiScoresFile(),
                           text = EncodeHiScores(hiKept)] {
    std::string e = platform::MakeDirs(dir);
    if (e.empty()) e = platform::WriteFileAtomic(p, text);
    return e;
  });
}

}  // namespace vantor::app
