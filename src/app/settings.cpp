#include "app/settings.h"

#include <nlohmann/json.hpp>

#include "platform/files.h"

namespace vantor::app {

namespace {

// An integer member value: a JSON integer (no fraction, no exponent form
// that yields a float), signed or unsigned 64-bit.
bool intValue(const nlohmann::ordered_json& v, std::uint64_t& out) {
  if (v.is_number_unsigned()) {
    out = v.get<std::uint64_t>();
    return true;
  }
  if (v.is_number_integer()) {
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
  nlohmann::ordered_json j = nlohmann::ordered_json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return false;
  DipSettings d;
  for (auto it = j.begin(); it != j.end(); ++it) {
    std::uint8_t* dst = nullptr;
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
  return "{\"DSW0\":" + std::to_string(dsw0) + ",\"DSW1\":" + std::to_string(dsw1) + "}";
}

void loadDips(const std::string& path, std::uint8_t& dsw0, std::uint8_t& dsw1) {
  if (path.empty()) return;
  std::string text;
  if (!platform::ReadFile(path, text)) return;
  DipSettings d;
  if (!parseDips(text, d)) return;
  dsw0 = d.dsw0;
  dsw1 = d.dsw1;
}

void saveDips(const std::string& folder, const std::string& path, std::uint8_t dsw0,
              std::uint8_t dsw1) {
  if (path.empty()) return;
  platform::MakeDirs(folder);
  platform::WriteFileAtomic(path, encodeDips(dsw0, dsw1));
}

bool loadPlus(const std::string& path) {
  if (path.empty()) return true;
  std::string text;
  if (!platform::ReadFile(path, text)) return true;
  std::string_view s = text;
  constexpr std::string_view ws = " \t\n\r\v\f";
  const std::size_t b = s.find_first_not_of(ws);
  if (b == std::string_view::npos) return true;
  s = s.substr(b, s.find_last_not_of(ws) - b + 1);
  return s != "classic";
}

void savePlus(const std::string& folder, const std::string& path, bool on) {
  if (path.empty()) return;
  platform::MakeDirs(folder);
  platform::WriteFileAtomic(path, on ? "plus\n" : "classic\n");
}

}  // namespace vantor::app
