// PNG screenshots of RGBA buffers.
#pragma once

#include <cstdint>
#include <string>

namespace vantor::video {

// Writes the w x h RGBA buffer as an 8-bit RGBA PNG, replacing path
// atomically (mode 0644). Empty on success, else the error.
std::string WritePNG(const std::string& path, const std::uint8_t* rgba, int w, int h);

}  // namespace vantor::video
