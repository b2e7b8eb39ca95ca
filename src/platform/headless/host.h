// The headless backend: a Host without a window, audio device or clock.
// Inputs are set by the caller before each tick; the loop runs a given
// number of ticks, each one Update followed by one Draw onto a screen image
// of the logical size.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace vantor::platform::headless {

struct Pad {
  bool standard = true;
  std::array<bool, kPadButtons> buttons{};
  std::array<double, kPadAxes> axes{};
};

// What is held during the next tick.
struct Input {
  std::array<bool, kKeyCount> keys{};
  Cursor cursor;
  bool left = false;           // left mouse button
  std::vector<Touch> touches;  // fingers down; a new id begins a touch
  std::vector<Pad> pads;       // connected gamepads
  bool focused = true;         // the window has the input focus

  void set(Key k, bool on) { keys[static_cast<int>(k)] = on; }

  // The pads as Host reports them: false or 0 for a pad, button or axis
  // that is not there.
  bool standardPad(int pad) const {
    return pad >= 0 && pad < static_cast<int>(pads.size()) && pads[pad].standard;
  }
  bool padButton(int pad, int button) const {
    if (pad < 0 || pad >= static_cast<int>(pads.size()) || button < 0 || button >= kPadButtons) return false;
    return pads[pad].buttons[button];
  }
  double padAxis(int pad, int axis) const {
    if (pad < 0 || pad >= static_cast<int>(pads.size()) || axis < 0 || axis >= kPadAxes) return 0;
    return pads[pad].axes[axis];
  }
};

class Host final : public platform::Host {
 public:
  // ---- Driving ----
  // Inputs for the following ticks (they stay until replaced).
  void SetInput(const Input& in) { next_ = in; }
  Input& input() { return next_; }
  // One tick: input durations advance, Layout, Update, Layout, Draw (onto
  // the image of the last tick: it is not cleared in between).
  Result Tick(GameObject& game);
  // RunGame runs at most this many ticks (negative: no limit), and ends
  // before the next one when a caught quit signal arrived (signals.h).
  void SetMaxTicks(int n) { maxTicks_ = n; }
  // Called before each tick of RunGame with the tick number; may change
  // the input.
  std::function<void(int tick)> beforeTick;
  // Called after each tick of RunGame (after Draw); a non-empty result
  // ends the loop with that error.
  std::function<std::string(int tick, const Result& r)> afterTick;

  // ---- Inspection ----
  const Image& Screen() const { return screen_; }
  const std::string& WindowTitle() const { return title_; }
  Size WindowSize() const { return window_; }
  bool WindowResizable() const { return resizable_; }
  int TPS() const { return tps_; }
  int Ticks() const { return ticks_; }
  bool AudioStarted() const { return audioStarted_; }
  int AudioRate() const { return audioRate_; }
  // Pulls frames of audio from the player's reader into out (4 bytes per
  // frame); nothing when no player was started.
  void PullAudio(int frames, std::vector<std::uint8_t>& out);
  // The output gain and the integer scaling the program asked for.
  double OutputVolume() const { return volume_; }
  bool IntegerScale() const { return integerScale_; }
  // Makes CreateAudioPlayer fail with this text (empty: succeed).
  void FailAudio(std::string msg) { audioFail_ = std::move(msg); }

  // ---- platform::Host ----
  void SetWindowTitle(std::string_view title) override { title_ = title; }
  void SetWindowSize(int w, int h) override { window_ = {w, h}; }
  void SetWindowResizable(bool on) override { resizable_ = on; }
  bool IsFullscreen() const override { return fullscreen_; }
  void SetFullscreen(bool on) override { fullscreen_ = on; }
  void SetTPS(int tps) override { tps_ = tps; }
  std::string RunGame(GameObject& game) override;

  bool HasFocus() const override { return cur_.focused; }
  bool IsKeyPressed(Key k) const override { return keyDur_[static_cast<int>(k)] > 0; }
  int KeyPressDuration(Key k) const override { return keyDur_[static_cast<int>(k)]; }
  Cursor CursorPosition() const override { return cur_.cursor; }
  int MouseLeftPressDuration() const override { return leftDur_; }
  std::span<const Touch> JustPressedTouches() const override { return began_; }
  int GamepadCount() const override { return static_cast<int>(cur_.pads.size()); }
  bool IsStandardGamepad(int pad) const override;
  bool IsGamepadButtonPressed(int pad, int button) const override;
  double GamepadAxis(int pad, int axis) const override;

  std::string CreateAudioPlayer(int rate, AudioReader& reader, int bufferMs) override;
  int AudioBufferFrames() const override { return audioFrames_; }
  void StartAudio() override { audioStarted_ = reader_ != nullptr; }
  void StopAudio() override {
    audioStarted_ = false;
    reader_ = nullptr;
  }
  // Recorded only: PullAudio returns the reader's samples as they are,
  // the way a recording of the run keeps the arcade's level.
  void SetOutputVolume(double gain) override { volume_ = gain; }
  void SetIntegerScale(bool on) override { integerScale_ = on; }

 private:
  Input next_, cur_;
  std::array<int, kKeyCount> keyDur_{};
  int leftDur_ = 0;
  std::vector<Touch> began_;
  Image screen_;
  std::string title_;
  Size window_;
  bool resizable_ = false, fullscreen_ = false;
  int tps_ = 60, ticks_ = 0, maxTicks_ = -1;
  AudioReader* reader_ = nullptr;
  int audioRate_ = 0, audioFrames_ = 0;
  bool audioStarted_ = false;
  std::string audioFail_;
  double volume_ = 1;
  bool integerScale_ = false;
};

}  // namespace vantor::platform::headless
