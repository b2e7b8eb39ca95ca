#include "app/time/speed.h"

#include <algorithm>

namespace vantor::app {

int Speed::Valid(int percent) {
  const int p = std::clamp(percent, kSpeedMin, kSpeedMax);
  return (p + kSpeedStep / 2) / kSpeedStep * kSpeedStep;
}

void Speed::choose(int percent) {
  chosen_ = Valid(percent);
  // Already slow: the new choice applies at once.
  if (now_ != kSpeedMax) now_ = chosen_;
}

int Speed::toggle() {
  now_ = now_ == kSpeedMax ? chosen_ : kSpeedMax;
  return now_;
}

void Speed::set(int percent) { now_ = Valid(percent); }

}  // namespace vantor::app
