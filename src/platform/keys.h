// The keys the program reads, with the names the key scripts use.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace vantor::platform {

enum class Key : std::uint8_t {
  Digit1, Digit2, Digit5,
  ArrowLeft, ArrowRight, ArrowUp, ArrowDown,
  Z, Escape, L, P, F11, F3, F4, Tab, Enter, Space,
};
constexpr int kKeyCount = 17;

constexpr std::array<std::string_view, kKeyCount> kKeyNames = {
    "Digit1", "Digit2", "Digit5", "ArrowLeft", "ArrowRight", "ArrowUp", "ArrowDown", "Z",
    "Escape", "L",      "P",      "F11",       "F3",         "F4",      "Tab",       "Enter",
    "Space",
};

constexpr std::string_view KeyName(Key k) { return kKeyNames[static_cast<int>(k)]; }

// Finds a key by its name; false when the name is not one of kKeyNames.
constexpr bool KeyFromName(std::string_view name, Key& out) {
  for (int i = 0; i < kKeyCount; ++i) {
    if (kKeyNames[i] == name) {
      out = static_cast<Key>(i);
      return true;
    }
  }
  return false;
}

}  // namespace vantor::platform
