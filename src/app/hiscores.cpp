/*
 * Turns the score bytes into one line of JSON and back, and judges whether a table could have come
 * from the machine. Parsing checks only the shape and the hex digits; ranks, decimal digits and
 * initials are left to CheckHiScores, which reads the program ROM to learn the possible initials.
 */
#include "app/hiscores.h"

#include <nlohmann/json.hpp>

#include "app/settings.h"

namespace vantor::app {

namespace {

template <std::size_t N>
std::string hex(const std::array<std::uint8_t, N>& a) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string s;
  for (std::uint8_t b : a) {
    s += kHex[b >> 4];
    s += kHex[b & 15];
  }
  return s;
}

int digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

template <std::size_t N>
bool unhex(const nlohmann::json& v, std::array<std::uint8_t, N>& out) {
  if (!v.is_string()) return false;
  const std::string& s = v.get_ref<const std::string&>();
  // The exact length is tested first, so the loop stays inside the string: a 40-byte table needs
  // 80 digits.
  if (s.size() != 2 * N) return false;
  for (std::size_t i = 0; i < N; ++i) {
    const int hi = digit(s[2 * i]), lo = digit(s[2 * i + 1]);
    if (hi < 0 || lo < 0) return false;
    // The high digit comes first: "3A" gives 3 << 4 | 10 = 58.
    out[i] = static_cast<std::uint8_t>(hi << 4 | lo);
  }
  return true;
}

}  // namespace

std::string EncodeHiScores(const HiScores& h) {
  return "{\"table\":\"" + hex(h.table) + "\",\"highScore\":\"" + hex(h.high) + "\"}\n";
}

bool ParseHiScores(std::string_view text, HiScores& out) {
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return false;
  // Filled apart from out, so a bad second member can't leave the caller with half a result.
  HiScores h;
  bool table = false, high = false;
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (sameKey(it.key(), "table")) {
      if (!unhex(it.value(), h.table)) return false;
      table = true;
    } else if (sameKey(it.key(), "highScore")) {
      if (!unhex(it.value(), h.high)) return false;
      high = true;
    }
  }
  if (!table || !high) return false;
  out = h;
  return true;
}

std::string CheckHiScores(const HiScores& h, std::span<const std::uint8_t> mainRom) {
  // 0x39 passes as the digits 3 and 9; 0x3A fails because its low half is 10.
  const auto bcd = [](std::uint8_t b) { return (b >> 4) <= 9 && (b & 15) <= 9; };
  // Indexed by tile code, true where an initial is possible. A short ROM adds fewer codes, as each
  // index is checked against its size.
  std::array<bool, 256> name{};
  name[kHiBlank] = true;
  for (int i = 0; i < kHiLetterCount && kHiLetters + i < static_cast<int>(mainRom.size()); ++i)
    name[mainRom[kHiLetters + i]] = true;
  for (int e = 0; e < kHiEntries; ++e)
    for (int i = 4; i < 7; ++i)
      if (const std::size_t a = kHiBootTable + e * kHiEntrySize + i; a < mainRom.size()) name[mainRom[a]] = true;
  for (int e = 0; e < kHiEntries; ++e) {
    const std::uint8_t* en = h.table.data() + e * kHiEntrySize;
    const std::string which = "entry " + std::to_string(e + 1);
    if (en[0] != e) return which + ": rank " + std::to_string(en[0]);
    for (int i = 1; i < 4; ++i)
      if (!bcd(en[i])) return which + ": score digits not decimal";
    for (int i = 4; i < 7; ++i)
      if (!name[en[i]]) return which + ": initial " + std::to_string(en[i]) + " is not a letter";
  }
  for (std::uint8_t b : h.high)
    if (!bcd(b)) return "high score digits not decimal";
  return {};
}

}  // namespace vantor::app
