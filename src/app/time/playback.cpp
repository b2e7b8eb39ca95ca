/*
 * Starts recordings and opens replays, keeping a recorder or reader only once it has opened, and
 * holds the failure to report at the end.
 */
#include "app/time/playback.h"

namespace vantor::app {

const std::string& Playback::recordPath() const {
  // Static, so the reference returned without a recorder stays valid.
  static const std::string none;
  return rec_ ? rec_->Path() : none;
}

std::string Playback::begin(platform::Writer* w, const std::string& path, Recorder::Create how,
                            const assets::Digest& romSet, std::uint8_t dsw0, std::uint8_t dsw1,
                            const Snapshot* start, const std::string& program, std::uint8_t marks) {
  rec_ = std::make_unique<Recorder>(w);
  if (auto e = rec_->Begin(path, how, romSet, dsw0, dsw1, start, program, marks); !e.empty()) {
    // Read before the reset, which destroys the recorder that knows it.
    taken_ = rec_->Taken();
    rec_.reset();
    return e;
  }
  return {};
}

std::string Playback::openReplay(const std::string& path, const assets::Digest& romSet, bool endsWithIt) {
  auto rp = std::make_unique<ReplayReader>();
  if (auto e = rp->Open(path, romSet); !e.empty()) return "replay " + path + ": " + e;
  replay_ = std::move(rp);
  replayPath_ = path;
  endsWithIt_ = endsWithIt;
  return {};
}

bool Playback::failed(const std::string& line) {
  // Later failures are not kept, but the return value is the same for them.
  if (failure_.empty()) failure_ = line;
  return !callerReports_;
}

}  // namespace vantor::app
