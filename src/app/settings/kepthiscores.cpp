/*
 * Copies the high-score cells out of the machine's RAM, reads a kept table back from its file, and
 * tells when the machine's table has moved away from the kept one.
 */
#include "app/settings/kepthiscores.h"

#include <algorithm>

#include "app/config.h"
#include "platform/files.h"

namespace vantor::app {

HiScores MachineHiScores(const game::Game& g) {
  HiScores h;
  // RAM index 0 stands for machine address 0xA800, hence the subtraction.
  std::copy_n(g.ram.begin() + (kHiTable - 0xA800), kHiTableLen, h.table.begin());
  std::copy_n(g.ram.begin() + (kHiScore - 0xA800), kHiScoreLen, h.high.begin());
  return h;
}

std::string KeptHiScores::File(const std::string& folder, const assets::Digest& romSet) {
  if (folder.empty()) return {};
  return joinPath(joinPath(folder, "hiscores"), assets::DigestHex(romSet, 16) + ".json");
}

std::optional<HiScores> KeptHiScores::load(const std::string& path, std::span<const std::uint8_t> mainRom,
                                           std::string& notice) {
  HiScores h;
  bool got = false;
  const platform::SettingsLoad r = platform::LoadSettings(path, [&](const std::string& text) {
    // h may be partly filled by a failed parse, so got alone decides whether it is returned.
    return got = ParseHiScores(text, h) && CheckHiScores(h, mainRom).empty();
  });
  writable_ = r.mayReplace();
  notice = r.notice;
  if (!got) return std::nullopt;
  return h;
}

std::optional<HiScores> KeptHiScores::changed(const game::Game& g) {
  if (!writable_) return std::nullopt;
  // Only the table is compared; a high score that differs alone triggers nothing.
  if (std::equal(kept_.table.begin(), kept_.table.end(), g.ram.begin() + (kHiTable - 0xA800)))
    return std::nullopt;
  kept_ = MachineHiScores(g);
  return kept_;
}

}  // namespace vantor::app
