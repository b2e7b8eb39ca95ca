// Fuzz target: the key script parser of vantor-headless. Any text either
// parses or yields a "line N: ..." message; a parsed script has frames in
// increasing order, and At gives the last line at or before each frame,
// asked forwards and then backwards.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "headless/keyscript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vantor::headless;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  KeyScript ks;
  const std::string err = ParseKeyScript(text, ks);
  if (!err.empty()) {
    if (err.rfind("line ", 0) != 0) std::abort();
    return 0;
  }
  for (std::size_t i = 1; i < ks.lines.size(); ++i)
    if (ks.lines[i].frame <= ks.lines[i - 1].frame) std::abort();
  if (ks.lines.empty()) return 0;
  const int last = ks.lines.back().frame;
  const int step = last / 64 + 1;
  auto check = [&](int f) {
    const Held* want = nullptr;
    for (const KeyLine& l : ks.lines)
      if (l.frame <= f) want = &l.held;
    const Held& got = ks.At(f);
    if (want ? &got != want : got.click || got.touch || got.mouse) std::abort();
  };
  for (long f = 0; f <= static_cast<long>(last) + 1 && f < 1L << 30; f += step) check(static_cast<int>(f));
  for (long f = last; f >= 0; f -= step) check(static_cast<int>(f));
  return 0;
}
