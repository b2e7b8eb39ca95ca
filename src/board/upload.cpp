#include "board/upload.h"

#include <cstring>

#include "app/replayfile.h"

namespace vantor::board {

UploadCheck CheckUpload(std::span<const std::uint8_t> file, const std::vector<assets::Digest>& romsets) {
  UploadCheck c;
  if (file.size() > kMaxUpload) {
    c.error = "larger than " + std::to_string(kMaxUpload) + " bytes";
    return c;
  }
  // Header: magic (8), format version (2), the ROM set's SHA-256 (32).
  constexpr std::size_t kDigestAt = 10;
  std::string firstError;
  for (const assets::Digest& d : romsets) {
    app::ReplaySummary r;
    std::string e = app::ScanReplay(file, d, r);
    if (e.empty() && !r.damage.empty()) e = r.damage;
    if (e.empty()) {
      c.romset = assets::DigestHex(d, 16);
      // The program the file names (what it says of itself: shown, never
      // ranked by).
      app::ReplayReader h;
      if (h.OpenBytes(file, d).empty()) c.program = h.Program();
      return c;
    }
    const bool thisSet = file.size() >= kDigestAt + 32 && std::memcmp(file.data() + kDigestAt, d.data(), 32) == 0;
    if (thisSet || firstError.empty()) firstError = e;
    if (thisSet) break;
  }
  c.error = romsets.empty() ? "this board plays no ROM set" : firstError;
  if (c.error == "recorded with another ROM set") c.error = "recorded with a ROM set this board does not play";
  return c;
}

}  // namespace vantor::board
