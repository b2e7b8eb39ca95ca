// Slow motion: the share of 60 ticks a second the window and the page run
// (each tick still one frame). The SlowMotion action switches between full
// speed and the speed chosen in options.json ("speed", 10-100 in steps of
// 10); a replay sets it as its recording did.
//
// Owns: the chosen speed and whether slow motion is on. Touches: nothing;
// App hands the tick rate to the host and the changes to the recorder.
#pragma once

namespace vantor::app {

constexpr int kSpeedMin = 10, kSpeedMax = 100, kSpeedStep = 10;
// Ticks a second at full speed.
constexpr int kFullTPS = 60;

class Speed {
 public:
  // The speed the action switches to (brought to a step of 10 in 10-100).
  void choose(int percent);
  int chosen() const { return chosen_; }
  // The SlowMotion action: full speed and the chosen one in turn. Returns
  // the speed now.
  int toggle();
  // The speed now, in percent, and set it outright (a replay's).
  int percent() const { return now_; }
  void set(int percent);
  // The host's ticks a second at the speed now.
  int tps() const { return kFullTPS * now_ / 100; }

  // A percentage brought to a step of 10 in 10-100.
  static int Valid(int percent);

 private:
  int chosen_ = kSpeedMax;
  int now_ = kSpeedMax;
};

}  // namespace vantor::app
