/*
 * Turns the DIP switch banks and the plus mode into small text files and back. Each load hands
 * platform::LoadSettings a parser as a callback, and the parser's verdict decides whether the text
 * counts. Each save makes the folder first, then writes the whole file atomically, and returns the
 * first error as text.
 */
#include "app/settings.h"

#include <nlohmann/json.hpp>

#include "platform/files.h"

namespace vantor::app {

namespace {

// An integer member value: a JSON integer (no fraction, no exponent form
// that yields a float), signed or unsigned 64-bit.
bool intValue(const nlohmann::json& v, std::uint64_t& out) {
  if (v.is_number_unsigned()) {
    out = v.get<std::uint64_t>();
    return true;
  }
  if (v.is_number_integer()) {
    // A negative number wraps to its two's complement, so -1 becomes 255 once parseDips keeps the
    // low 8 bits.
    out = static_cast<std::uint64_t>(v.get<std::int64_t>());
    return true;
  }
  return false;
}

}  // namespace

bool sameKey(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

bool parseDips(std::string_view text, DipSettings& out) {
  // Plain (sorted) objects: parsing stays linear in the number of members.
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return false;
  // Filled apart from out, so a bad member after a good one leaves the caller's banks untouched.
  DipSettings d;
  for (auto it = j.begin(); it != j.end(); ++it) {
    std::uint8_t* dst = nullptr;
    // Keys come sorted, capitals before small letters: with both "DSW0" and "dsw0" present, the
    // latter is stored last and wins.
    if (sameKey(it.key(), "DSW0")) dst = &d.dsw0;
    else if (sameKey(it.key(), "DSW1")) dst = &d.dsw1;
    if (!dst) continue;
    std::uint64_t v;
    if (!intValue(it.value(), v)) return false;
    *dst = static_cast<std::uint8_t>(v & 0xFF);
  }
  out = d;
  return true;
}

std::string encodeDips(std::uint8_t dsw0, std::uint8_t dsw1) {
  // The bytes promote to int here, so they come out as decimal digits, not as characters.
  return "{\"DSW0\":" + std::to_string(dsw0) + ",\"DSW1\":" + std::to_string(dsw1) + "}";
}

platform::SettingsLoad loadDips(const std::string& path, std::uint8_t& dsw0, std::uint8_t& dsw1) {
  DipSettings d;
  const platform::SettingsLoad r =
      platform::LoadSettings(path, [&d](const std::string& text) { return parseDips(text, d); });
  if (!r.used) return r;
  dsw0 = d.dsw0;
  dsw1 = d.dsw1;
  return r;
}

std::string saveDips(const std::string& folder, const std::string& path, std::uint8_t dsw0,
                     std::uint8_t dsw1) {
  if (path.empty()) return {};
  if (auto e = platform::MakeDirs(folder); !e.empty()) return e;
  return platform::WriteFileAtomic(path, encodeDips(dsw0, dsw1));
}

// The trimmed text: "plus", "classic" or nothing (the default, plus);
// anything else is a damaged file.
bool plusFromText(std::string_view s, bool& on) {
  constexpr std::string_view ws = " \t\n\r\v\f";
  const std::size_t b = s.find_first_not_of(ws);
  // Assigns the default and accepts the text in one step: blank text is not damage.
  if (b == std::string_view::npos) return on = true;
  // For " plus\n" b is 1 and the last kept character is at 4, which gives length 4.
  s = s.substr(b, s.find_last_not_of(ws) - b + 1);
  if (s != "plus" && s != "classic") return false;
  on = s == "plus";
  return true;
}

bool loadPlus(const std::string& path, platform::SettingsLoad* result) {
  bool on = true;
  const platform::SettingsLoad r = platform::LoadSettings(
      path, [&on](const std::string& text) { return plusFromText(text, on); });
  if (result) *result = r;
  return r.damaged ? true : on;
}

std::string savePlus(const std::string& folder, const std::string& path, bool on) {
  if (path.empty()) return {};
  if (auto e = platform::MakeDirs(folder); !e.empty()) return e;
  return platform::WriteFileAtomic(path, on ? "plus\n" : "classic\n");
}

}  // namespace vantor::app
