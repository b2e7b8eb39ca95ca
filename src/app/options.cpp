#include "app/options.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "app/settings.h"
#include "platform/files.h"

namespace vantor::app {

namespace {

using nlohmann::json;

// Stores v into the slot; false when v has the wrong type.
bool decode(const json& v, const OptionField& f, Options& o) {
  return std::visit(
      [&](auto slot) -> bool {
        using T = std::remove_reference_t<decltype(o.*slot)>;
        if constexpr (std::is_same_v<T, bool>) {
          if (!v.is_boolean()) return false;
          o.*slot = v.get<bool>();
        } else if constexpr (std::is_same_v<T, int>) {
          if (!v.is_number_integer() && !v.is_number_unsigned()) return false;
          // Clamped in double: every 64-bit value orders correctly there.
          const double d = v.is_number_unsigned() ? static_cast<double>(v.get<std::uint64_t>())
                                                  : static_cast<double>(v.get<std::int64_t>());
          o.*slot = static_cast<int>(std::clamp(d, f.lo, f.hi));
        } else if constexpr (std::is_same_v<T, double>) {
          if (!v.is_number()) return false;
          const double d = v.get<double>();
          if (!std::isfinite(d)) return false;
          o.*slot = std::clamp(d, f.lo, f.hi);
        } else if constexpr (std::is_same_v<T, std::string>) {
          if (!v.is_string()) return false;
          const std::string w = v.get<std::string>();
          for (std::string_view known : f.words)
            if (sameKey(w, known)) o.*slot = std::string(known);
        } else {
          o.*slot = v;
        }
        return true;
      },
      f.slot);
}

json encode(const OptionField& f, const Options& o) {
  return std::visit([&](auto slot) { return json(o.*slot); }, f.slot);
}

}  // namespace

bool ParseOptions(std::string_view text, Options& out) {
  // Parts deeper than kMaxOptionDepth are left out as they are read (the
  // parser keeps its own stack, so no depth of input recurses), and so
  // copying and writing what is kept never nest deeper either.
  const json::parser_callback_t shallow = [](int depth, json::parse_event_t, json&) {
    return depth <= kMaxOptionDepth;
  };
  json j = json::parse(text, shallow, false);
  if (j.is_discarded() || !j.is_object()) return false;
  Options o;
  for (auto it = j.begin(); it != j.end(); ++it) {
    for (const OptionField& f : kOptionFields) {
      if (!sameKey(it.key(), f.name)) continue;
      if (!decode(it.value(), f, o)) return false;
    }
  }
  o.raw = std::move(j);
  out = std::move(o);
  return true;
}

std::string EncodeOptions(const Options& o, bool* droppedUnknown) {
  if (droppedUnknown) *droppedUnknown = false;
  json j = o.raw.is_object() ? o.raw : json::object();
  for (const OptionField& f : kOptionFields) {
    for (auto it = j.begin(); it != j.end();) {
      if (sameKey(it.key(), f.name)) it = j.erase(it);
      else ++it;
    }
    j[std::string(f.name)] = encode(f, o);
  }
  // What is written must read back: pretty while that fits the read limit,
  // else compact, else without the members nobody knows.
  std::string text = j.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
  if (text.size() <= platform::kSettingsFileLimit) return text;
  text = j.dump(-1, ' ', false, json::error_handler_t::replace) + "\n";
  if (text.size() <= platform::kSettingsFileLimit) return text;
  if (droppedUnknown) *droppedUnknown = true;
  json known = json::object();
  for (const OptionField& f : kOptionFields) known[std::string(f.name)] = encode(f, o);
  return known.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

std::string LoadOptions(const std::string& path, Options& o) {
  o = Options{};
  if (path.empty()) return {};
  const platform::SettingsLoad r =
      platform::LoadSettings(path, [&o](const std::string& text) { return ParseOptions(text, o); });
  if (r.damaged) o = Options{};
  return r.notice;
}

std::string SaveOptions(const std::string& folder, const std::string& path, const Options& o) {
  if (path.empty()) return {};
  if (auto e = platform::MakeDirs(folder); !e.empty()) return e;
  return platform::WriteFileAtomic(path, EncodeOptions(o));
}

}  // namespace vantor::app
