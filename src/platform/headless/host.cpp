/*
 * Runs a game without a window. Each tick makes the prepared input current, derives press
 * durations and newly begun touches from it, then calls Layout, Update, Layout and Draw. RunGame
 * repeats this until the tick limit, a quit request, an error or the game's own end, with optional
 * hooks around each tick. Audio has no device: the stored reader is read only when PullAudio is
 * called after StartAudio.
 */
#include "platform/headless/host.h"

#include "platform/signals.h"

namespace vantor::platform::headless {

Result Host::Tick(GameObject& game) {
  // Input as the framework sees it at the start of a tick.
  const std::vector<Touch> before = cur_.touches;
  cur_ = next_;
  // Counts ticks held: 1, 2, 3 while a key stays down, then 0 on release.
  for (int k = 0; k < kKeyCount; ++k) keyDur_[k] = cur_.keys[k] ? keyDur_[k] + 1 : 0;
  leftDur_ = cur_.left ? leftDur_ + 1 : 0;
  began_.clear();
  for (const Touch& t : cur_.touches) {
    bool old = false;
    for (const Touch& b : before) old = old || b.id == t.id;
    if (!old) began_.push_back(t);
  }
  ++ticks_;
  Size s = game.Layout(window_.w, window_.h);
  Result r = game.Update();
  // Draw is skipped when the game ends or fails, so the screen keeps the last drawn tick.
  if (r.code != Result::Continue) return r;
  s = game.Layout(window_.w, window_.h);
  // Draw sets every pixel: the image is not cleared in between.
  if (screen_.Width() != s.w || screen_.Height() != s.h) screen_.Resize(s.w, s.h);
  game.Draw(screen_);
  return r;
}

std::string Host::RunGame(GameObject& game) {
  for (int t = 0; maxTicks_ < 0 || t < maxTicks_; ++t) {
    // A caught SIGINT or SIGTERM ends the run between ticks, as a normal end.
    if (QuitRequested()) return {};
    if (beforeTick) beforeTick(t);
    Result r = Tick(game);
    if (afterTick) {
      if (std::string e = afterTick(t, r); !e.empty()) return e;
    }
    if (r.code == Result::Terminate) return {};
    if (r.code == Result::Fail) return r.error;
  }
  return {};
}

bool Host::IsStandardGamepad(int pad) const { return cur_.standardPad(pad); }

bool Host::IsGamepadButtonPressed(int pad, int button) const { return cur_.padButton(pad, button); }

double Host::GamepadAxis(int pad, int axis) const { return cur_.padAxis(pad, axis); }

std::string Host::CreateAudioPlayer(int rate, AudioReader& reader, int bufferMs) {
  if (!audioFail_.empty()) return audioFail_;
  reader_ = &reader;
  audioRate_ = rate;
  // Milliseconds to frames: 48000 at 50 ms gives 2400.
  audioFrames_ = rate * bufferMs / 1000;
  return {};
}

void Host::PullAudio(int frames, std::vector<std::uint8_t>& out) {
  if (!audioStarted_ || frames <= 0) return;
  const std::size_t at = out.size();
  out.resize(at + static_cast<std::size_t>(frames) * 4);
  const std::size_t n = reader_->Read(out.data() + at, static_cast<std::size_t>(frames) * 4);
  // Cuts off what the reader did not fill; earlier contents of out stay.
  out.resize(at + n);
}

}  // namespace vantor::platform::headless
