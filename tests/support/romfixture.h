// Builds small ROM sets in code for tests: a whole ROMs record whose bytes
// a case sets as it needs, plus helpers that write it to disk as a folder
// or a zip archive and create a booted machine from it.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "assets/roms.h"
#include "game/game.h"
#include "support/tempdir.h"

namespace vantor::testing {

struct RomFixture {
  assets::ROMs roms;

  // Main image helpers (addresses are machine addresses 0x0000-0x5FFF).
  RomFixture& set(std::uint16_t addr, std::initializer_list<std::uint8_t> bytes);
  RomFixture& set(std::uint16_t addr, const std::vector<std::uint8_t>& bytes);
  RomFixture& word(std::uint16_t addr, std::uint16_t value);
  // Jump-table entry `index` of the table at `table` names routine `routine`.
  RomFixture& jump(std::uint16_t table, std::uint8_t index, std::uint16_t routine);
  // Text n: pointer at 0x0C50 + 2n to a record at `at` (video address,
  // colour, codes, 0xB9).
  RomFixture& text(std::uint8_t n, std::uint16_t at, std::uint16_t video, std::uint8_t colour,
                   std::initializer_list<std::uint8_t> codes);
  // Sound image helper.
  RomFixture& sound(std::uint16_t addr, std::initializer_list<std::uint8_t> bytes);

  // A machine with this main image and the given DIP switches, not booted.
  game::Game machine(std::uint8_t dsw0 = 0xFF, std::uint8_t dsw1 = 0x4B) const;
  // The same, booted.
  game::Game booted(std::uint8_t dsw0 = 0xFF, std::uint8_t dsw1 = 0x4B) const;

  // Writes the eleven files into `dir` (created if needed).
  void writeFolder(const std::string& dir) const;
  // Writes a zip archive with the eleven files, each under `prefix`
  // (e.g. "ravlin/"); returns the archive's path.
  void writeZip(const std::string& path, const std::string& prefix = "") const;
};

// The fixed file table: name and the bytes that file holds in `roms`.
struct RomFileBytes {
  std::string name;
  std::vector<std::uint8_t> bytes;
};
std::vector<RomFileBytes> romFiles(const assets::ROMs& roms);


}  // namespace vantor::testing
