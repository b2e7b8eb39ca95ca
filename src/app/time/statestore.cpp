/*
 * Moves whole states between the running parts and the quick state, the rewind history and one
 * shared scratch Snapshot; make() must run before anything that uses the scratch or the history.
 */
#include "app/time/statestore.h"

namespace vantor::app {

void StateStore::make() {
  scratch_ = std::make_unique<Snapshot>();
  history_ = std::make_unique<Rewind>();
}

void StateStore::push(const Running& m, std::uint32_t tick) {
  Capture(m.g, m.synth, m.handOff, m.tr, *scratch_);
  history_->Push(*scratch_, tick);
}

bool StateStore::back(const Running& m) {
  if (!history_->Back(*scratch_)) return false;
  Restore(*scratch_, m.g, m.synth, m.handOff, m.tr);
  return true;
}

void StateStore::backTo(const Running& m, std::uint32_t tick) {
  // With ticks 5, 6 and 7 kept and tick 5 asked for, two steps back leave 5 newest, and only that
  // state is restored.
  bool moved = false;
  while (history_->Size() >= 2 && history_->NewestTick() > tick) moved = history_->Back(*scratch_) || moved;
  if (moved) Restore(*scratch_, m.g, m.synth, m.handOff, m.tr);
}

const Snapshot& StateStore::saveQuick(const Running& m) {
  if (!quick_) quick_ = std::make_unique<Snapshot>();
  Capture(m.g, m.synth, m.handOff, m.tr, *quick_);
  return *quick_;
}

const Snapshot& StateStore::capture(const Running& m) {
  Capture(m.g, m.synth, m.handOff, m.tr, *scratch_);
  // Refers to the scratch state, so the next push or capture overwrites it.
  return *scratch_;
}

bool StateStore::loadFile(const Running& m, std::span<const std::uint8_t> file, const assets::Digest& romSet) {
  if (!DecodeStateFile(file, romSet, *scratch_).empty()) return false;
  Restore(*scratch_, m.g, m.synth, m.handOff, m.tr);
  return true;
}

}  // namespace vantor::app
