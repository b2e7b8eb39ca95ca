/*
 * Fills a caller's buffer while a parallel owner array remembers the first claimant of each byte.
 * Writes through word and both forms of put end in the span form, which logs trouble with fail and
 * returns normally, so a builder can run on and collect errors() at the end. The free-space
 * queries look only at owners, not at byte values.
 */
#include "romgen/image.h"

#include <cstdio>

namespace romgen {

Image::Image(std::span<std::uint8_t> bytes, std::string name)
    : bytes_(bytes), name_(std::move(name)), owner_(bytes.size(), nullptr) {}

void Image::put(std::uint16_t addr, std::span<const std::uint8_t> v, const char* what) {
  for (std::size_t i = 0; i < v.size(); ++i) {
    const std::size_t a = addr + i;
    char buf[160];
    if (a >= bytes_.size()) {
      // Later addresses would overrun too, so this ends the whole put; a conflict below skips just
      // its own byte.
      std::snprintf(buf, sizeof buf, "%s runs past the image at 0x%04zx", what, a);
      fail(buf);
      return;
    }
    if (owner_[a] != nullptr && bytes_[a] != v[i]) {
      std::snprintf(buf, sizeof buf, "0x%04zx: %s wants 0x%02x, %s holds 0x%02x", a, what, v[i],
                    owner_[a], bytes_[a]);
      fail(buf);
      continue;
    }
    bytes_[a] = v[i];
    // The pointer is stored, not the text, so what must outlive the image.
    if (owner_[a] == nullptr) owner_[a] = what;
  }
}

void Image::put(std::uint16_t addr, std::initializer_list<std::uint8_t> v, const char* what) {
  put(addr, std::span<const std::uint8_t>(v.begin(), v.size()), what);
}

void Image::word(std::uint16_t addr, std::uint16_t v, const char* what) {
  put(addr, {static_cast<std::uint8_t>(v & 0xFF), static_cast<std::uint8_t>(v >> 8)}, what);
}

bool Image::isFree(std::uint16_t addr, std::size_t n) const {
  if (addr + n > bytes_.size()) return false;
  for (std::size_t i = 0; i < n; ++i) {
    if (owner_[addr + i] != nullptr) return false;
  }
  return true;
}

std::uint16_t Image::findFree(std::size_t n, std::uint16_t from, std::uint16_t to) const {
  for (std::size_t a = from; a + n <= to; ++a) {
    if (isFree(static_cast<std::uint16_t>(a), n)) return static_cast<std::uint16_t>(a);
  }
  return 0;
}

std::size_t Image::claimedCount() const {
  std::size_t n = 0;
  for (const char* o : owner_) n += o != nullptr;
  return n;
}

}  // namespace romgen
