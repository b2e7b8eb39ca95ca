// Fuzz target: the ROM set loader on arbitrary zip archive bytes.
#include <cstddef>
#include <cstdint>

#include "assets/roms.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static vantor::assets::ROMs roms;
  (void)vantor::assets::LoadZipBytes(data, size, "fuzz", roms);
  return 0;
}
