// 8- and 16-bit wrap-around as on the sound processor.
#pragma once

#include <cstdint>

namespace vantor::sound {

constexpr std::uint8_t u8(unsigned v) { return static_cast<std::uint8_t>(v); }
constexpr std::uint16_t u16(unsigned v) { return static_cast<std::uint16_t>(v); }

}  // namespace vantor::sound
