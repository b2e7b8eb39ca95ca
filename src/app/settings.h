// "dips.json" and "plus.txt": the saved DIP switch banks and plus mode.
// A missing path means no file. Files that are there but cannot be used
// are kept as NAME.bad (platform::LoadSettings); saves return their error.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace vantor::app {

// Member names of the settings files match without regard to ASCII letter
// case, as the statistics file's keys do, so a hand-edited "dsw0" counts.
bool sameKey(std::string_view a, std::string_view b);

// The two raw (active-low) DIP banks of "dips.json".
struct DipSettings {
  std::uint8_t dsw0 = 0, dsw1 = 0;
};

// Decodes {"DSW0":n,"DSW1":n}: members start at 0 (a missing one stays
// 0), other members are skipped, each value is an integer truncated to its
// low 8 bits. False when the text is not a JSON object or a member holds
// anything but an integer.
bool parseDips(std::string_view text, DipSettings& out);
// Compact form, e.g. {"DSW0":255,"DSW1":75}.
std::string encodeDips(std::uint8_t dsw0, std::uint8_t dsw1);

// Reads path into dsw0/dsw1; leaves them alone when the file is missing
// or bad, or path is empty.
platform::SettingsLoad loadDips(const std::string& path, std::uint8_t& dsw0, std::uint8_t& dsw1);
// Creates the folder and writes the file. Empty on success (and without a
// path).
std::string saveDips(const std::string& folder, const std::string& path, std::uint8_t dsw0,
                     std::uint8_t dsw1);

// "plus.txt": "plus" or "classic" (white space around it allowed); true
// when there is no path, no file or an empty one. A file with anything else
// is damaged (kept as .bad, the default used). `result` tells what was found.
bool loadPlus(const std::string& path, platform::SettingsLoad* result = nullptr);
std::string savePlus(const std::string& folder, const std::string& path, bool on);

}  // namespace vantor::app
