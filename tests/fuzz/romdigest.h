// The ROM set digest the state and recording fuzz targets decode against:
// that of an all-zero set, so seeds need no ROM files.
#pragma once

#include <memory>

#include "assets/sha256.h"

inline const vantor::assets::Digest& fuzzDigest() {
  static const vantor::assets::Digest d = [] {
    auto roms = std::make_unique<vantor::assets::ROMs>();
    return vantor::assets::RomSetDigest(*roms);
  }();
  return d;
}
