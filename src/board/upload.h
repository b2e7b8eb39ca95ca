// The first look at an uploaded replay, before it is queued: small enough,
// a recording of a ROM set this board plays, and one that decodes whole.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "assets/sha256.h"

namespace vantor::board {

// Largest replay accepted: about three hours of play.
constexpr std::size_t kMaxUpload = 256 * 1024;

struct UploadCheck {
  std::string error;   // empty when accepted
  std::string romset;  // the ROM set id (16 hex digits) it was recorded with
  std::string program;  // the program that made it, as the file says (version 2)
  bool ok() const { return error.empty(); }
};

// Decodes the file against each ROM set the board knows.
UploadCheck CheckUpload(std::span<const std::uint8_t> file, const std::vector<assets::Digest>& romsets);

}  // namespace vantor::board
