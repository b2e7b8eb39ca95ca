// The notices waiting for the notice line. A notice that reports a file
// or folder found at start-up (three damaged files, an options file that
// could not be read) waits until the one showing has had its full time;
// a notice that answers a key the player just pressed shows at once
// (App::say) and the waiting ones follow it. The line itself (the text
// showing and its frames left) is App's notice and noticeMsg.
//
// Owns: the waiting texts, in order. Touches nothing else.
#pragma once

#include <array>
#include <string>

namespace vantor::app {

class NoticeQueue {
 public:
  // More waiting at once than this are dropped (the stderr lines keep
  // every one of them).
  static constexpr int kMax = 8;

  // Adds msg after the others; a text already waiting is not added twice.
  void push(const std::string& msg);
  // Puts msg back in front: a notice of ours cut short by one that
  // answers a key shows again, whole, after it.
  void putBack(const std::string& msg);
  // Takes the oldest waiting text into out. False when none waits.
  bool pop(std::string& out);
  // The notice line shows a text that came from here.
  bool showing = false;
  bool empty() const { return count_ == 0; }
  int size() const { return count_; }

 private:
  std::array<std::string, kMax> texts_;
  int first_ = 0, count_ = 0;
};

}  // namespace vantor::app
