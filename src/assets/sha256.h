// SHA-256 digests, and the digest that names a ROM set: that of its eleven
// images one after the other in the order of ROMs' fields, so a folder and a
// zip archive of the same files have the same one.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "assets/roms.h"

namespace vantor::assets {

using Digest = std::array<std::uint8_t, 32>;

class Sha256 {
 public:
  Sha256();
  void Add(std::span<const std::uint8_t> data);
  Digest Finish();

 private:
  void block(const std::uint8_t* p);
  std::array<std::uint32_t, 8> h_;
  std::array<std::uint8_t, 64> buf_{};
  std::size_t used_ = 0;
  std::uint64_t bytes_ = 0;
};

Digest RomSetDigest(const ROMs& r);
// The first n hexadecimal digits (lower case) of d.
std::string DigestHex(const Digest& d, std::size_t n = 64);

}  // namespace vantor::assets
