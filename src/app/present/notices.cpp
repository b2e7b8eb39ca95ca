/*
 * Keeps up to kMax texts in a ring: push appends, putBack steps first_ back, pop takes from the
 * front.
 */
#include "app/present/notices.h"

namespace vantor::app {

void NoticeQueue::push(const std::string& msg) {
  if (msg.empty() || count_ == kMax) return;
  for (int i = 0; i < count_; ++i)
    if (texts_[(first_ + i) % kMax] == msg) return;
  texts_[(first_ + count_) % kMax] = msg;
  ++count_;
}

void NoticeQueue::putBack(const std::string& msg) {
  if (msg.empty() || count_ == kMax) return;
  // Adding kMax avoids a negative remainder: from 0 this gives 7.
  first_ = (first_ + kMax - 1) % kMax;
  texts_[first_] = msg;
  ++count_;
}

bool NoticeQueue::pop(std::string& out) {
  if (count_ == 0) return false;
  out.swap(texts_[first_]);
  texts_[first_].clear();
  first_ = (first_ + 1) % kMax;
  --count_;
  showing = true;
  return true;
}

}  // namespace vantor::app
