// Where the logical screen lands in the window: scaled to fit with its
// shape kept and centred, or (integer scaling) by the largest whole factor
// that fits, centred; when even one times does not fit, fitted as usual.
#pragma once

#include <algorithm>

#include "platform/platform.h"

namespace vantor::platform {

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const Rect&) const = default;
};

// The factor of integer scaling, 0 when one times does not fit.
constexpr int IntegerFactor(Size window, Size logical) {
  if (logical.w <= 0 || logical.h <= 0) return 0;
  return std::min(window.w / logical.w, window.h / logical.h);
}

constexpr Rect OutputRect(Size window, Size logical, bool integer) {
  if (logical.w <= 0 || logical.h <= 0 || window.w <= 0 || window.h <= 0) return {};
  if (const int f = IntegerFactor(window, logical); integer && f >= 1) {
    const int w = logical.w * f, h = logical.h * f;
    return {(window.w - w) / 2, (window.h - h) / 2, w, h};
  }
  // The smaller of the two ratios, in integers: w / lw against h / lh.
  if (static_cast<long long>(window.w) * logical.h <= static_cast<long long>(window.h) * logical.w) {
    const int h = static_cast<int>(static_cast<long long>(window.w) * logical.h / logical.w);
    return {0, (window.h - h) / 2, window.w, h};
  }
  const int w = static_cast<int>(static_cast<long long>(window.h) * logical.w / logical.h);
  return {(window.w - w) / 2, 0, w, window.h};
}

}  // namespace vantor::platform
