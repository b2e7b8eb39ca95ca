// Fuzz target: the score board's check of an uploaded replay, and the
// counting of the shell's actions that the run report makes of a replay
// the check accepted. An accepted file names the ROM set it decoded with.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "romdigest.h"
#include "app/replayfile.h"
#include "board/upload.h"
#include "headless/report.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vantor;
  assets::Digest other = fuzzDigest();
  other[0] ^= 1;
  const board::UploadCheck c = board::CheckUpload({data, size}, {other, fuzzDigest()});
  if (!c.ok()) return 0;
  if (size > board::kMaxUpload || c.romset != assets::DigestHex(fuzzDigest(), 16)) std::abort();
  app::ReplayReader rp;
  if (!rp.OpenBytes({data, size}, fuzzDigest()).empty()) std::abort();
  headless::RunReport r;
  if (!headless::CountActions(rp, ~std::size_t{0}, r).empty()) std::abort();
  if (r.machineFrames > rp.Ticks()) std::abort();
  return 0;
}
