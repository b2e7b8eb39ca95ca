/*
 * Fills ROM images byte by byte and turns them into machines or into files on disk. The setters
 * write into the shared `roms` record and return the fixture, so calls can be chained; jump and
 * text build on word, which builds on set. A machine gets the main image and its switches first
 * and is booted after that. Both writers take their names and bytes from romFiles, so a folder and
 * an archive hold the same set.
 */
#include "support/romfixture.h"

#include <zip.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace vantor::testing {

namespace rom = ::vantor::game::rom;

RomFixture& RomFixture::set(std::uint16_t addr, std::initializer_list<std::uint8_t> bytes) {
  // at() checks the index, so a write beyond the image throws instead of spoiling other memory.
  for (std::uint8_t b : bytes) roms.Main.at(addr++) = b;
  return *this;
}

RomFixture& RomFixture::set(std::uint16_t addr, const std::vector<std::uint8_t>& bytes) {
  for (std::uint8_t b : bytes) roms.Main.at(addr++) = b;
  return *this;
}

RomFixture& RomFixture::word(std::uint16_t addr, std::uint16_t value) {
  // Low byte first: 0x1234 is stored as 0x34, 0x12.
  return set(addr, {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8)});
}

RomFixture& RomFixture::jump(std::uint16_t table, std::uint8_t index, std::uint16_t routine) {
  // Entries are two bytes wide: index 3 of a table at 0x1000 is written at 0x1006.
  return word(static_cast<std::uint16_t>(table + 2 * index), routine);
}

RomFixture& RomFixture::text(std::uint8_t n, std::uint16_t at, std::uint16_t video,
                             std::uint8_t colour, std::initializer_list<std::uint8_t> codes) {
  word(static_cast<std::uint16_t>(rom::TextPointers.at + 2 * n), at);
  word(at, video);
  set(static_cast<std::uint16_t>(at + 2), {colour});
  // The codes begin after the two address bytes and the colour byte.
  std::uint16_t p = static_cast<std::uint16_t>(at + 3);
  for (std::uint8_t c : codes) roms.Main.at(p++) = c;
  // The end mark follows the last code directly, so an empty text has it at at + 3.
  roms.Main.at(p) = 0xB9;
  return *this;
}

RomFixture& RomFixture::sound(std::uint16_t addr, std::initializer_list<std::uint8_t> bytes) {
  for (std::uint8_t b : bytes) roms.Sound.at(addr++) = b;
  return *this;
}

game::Game RomFixture::machine(std::uint8_t dsw0, std::uint8_t dsw1) const {
  game::Game g;
  g.SetROM(roms.Main);
  g.Dsw0 = dsw0;
  g.Dsw1 = dsw1;
  return g;
}

game::Game RomFixture::booted(std::uint8_t dsw0, std::uint8_t dsw1) const {
  game::Game g = machine(dsw0, dsw1);
  g.Boot();
  return g;
}

std::vector<RomFileBytes> romFiles(const assets::ROMs& r) {
  // Copies n bytes from off; the range must lie inside the array, as nothing checks it here.
  auto slice = [](const auto& arr, std::size_t off, std::size_t n) {
    return std::vector<std::uint8_t>(arr.begin() + off, arr.begin() + off + n);
  };
  return {
      {"rv1", slice(r.Main, 0x0000, 8192)},      {"rv2", slice(r.Main, 0x2000, 8192)},
      {"rv3", slice(r.Main, 0x4000, 8192)},      {"rv7", slice(r.Sound, 0, 4096)},
      {"rv6", slice(r.Chars, 0, 8192)},          {"rv4", slice(r.Sprites, 0, 8192)},
      {"rv5", slice(r.Sprites, 0x2000, 8192)},   {"ravlin.b4", slice(r.PalLo, 0, 32)},
      {"ravlin.b5", slice(r.PalHi, 0, 32)},      {"ravlin.e9", slice(r.SprLUT, 0, 256)},
      {"ravlin.e12", slice(r.CharLUT, 0, 256)},
  };
}

void RomFixture::writeFolder(const std::string& dir) const {
  std::filesystem::create_directories(dir);
  for (const RomFileBytes& f : romFiles(roms)) {
    std::ofstream out(dir + "/" + f.name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(f.bytes.data()),
              static_cast<std::streamsize>(f.bytes.size()));
  }
}

void RomFixture::writeZip(const std::string& path, const std::string& prefix) const {
  std::filesystem::remove(path);
  int err = 0;
  zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  if (z == nullptr) throw std::runtime_error("cannot create " + path);
  // zip_source_buffer keeps pointers until zip_close: hold the bytes here.
  std::vector<RomFileBytes> files = romFiles(roms);
  for (const RomFileBytes& f : files) {
    // The final 0 tells libzip not to free the buffer, which still belongs to `files`.
    zip_source_t* s = zip_source_buffer(z, f.bytes.data(), f.bytes.size(), 0);
    zip_file_add(z, (prefix + f.name).c_str(), s, ZIP_FL_OVERWRITE);
  }
  // libzip reads the buffers and writes the archive in this call, so write errors surface here.
  if (zip_close(z) != 0) throw std::runtime_error("cannot write " + path);
}

}  // namespace vantor::testing
