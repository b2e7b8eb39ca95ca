// The eleven ROM images of a ROM set, loaded and size-checked.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace vantor::assets {

// One ROM set; read-only after loading.
struct ROMs {
  std::array<std::uint8_t, 24576> Main{};    // main program, machine 0x0000-0x5FFF
  std::array<std::uint8_t, 4096> Sound{};    // sound program, sound CPU 0x0000-0x0FFF
  std::array<std::uint8_t, 8192> Chars{};    // 512 character tiles of 16 bytes
  std::array<std::uint8_t, 16384> Sprites{}; // 256 sprites of 64 bytes
  std::array<std::uint8_t, 32> PalLo{};      // palette PROM, low byte of each colour
  std::array<std::uint8_t, 32> PalHi{};      // palette PROM, high byte of each colour
  std::array<std::uint8_t, 256> SprLUT{};    // sprite colour lookup PROM
  std::array<std::uint8_t, 256> CharLUT{};   // character colour lookup PROM
};


// Loads a ROM set from a folder or a zip archive. Returns an empty string
// on success, else the error message; `out` is only valid on success.
std::string Load(const std::string& path, ROMs& out);

// Loads the ROM set compiled into the program. Returns an error when the
// slot is empty or the archive is damaged.
std::string LoadEmbedded(ROMs& out);

// True when a ROM set was embedded at build time.
bool HasEmbedded();

// Loads from zip archive bytes held in memory; `label` names the source in
// messages (a path, or "embedded ROM set").
std::string LoadZipBytes(const std::uint8_t* data, std::size_t size,
                         const std::string& label, ROMs& out);

}  // namespace vantor::assets
