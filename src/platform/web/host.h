// The browser backend: the logical screen drawn on the page's canvas
// (nearest-neighbour, letterboxed), a loop paced by the browser's
// animation frames that ticks exactly TPS times a second, keyboard, mouse,
// touch, focus and standard-layout gamepads through the page's events, and
// audio handed to the page's Web Audio output one tick at a time.
//
// Everything runs on the page's one thread. Ticks are driven either by the
// clock or by Step (the automation of tests); a tick's input comes from
// the devices, or from a key script fed through Scripted.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/headless/host.h"
#include "platform/platform.h"

namespace vantor::platform::web {

class Host final : public platform::Host {
 public:
  Host();
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;
  ~Host() override;

  // ---- The page's controls ----
  // Stops (true) or restarts the clock; Step still runs ticks.
  void SetPaused(bool on);
  bool Paused() const { return paused_; }
  // Runs n ticks at once whatever the clock says (0 to kMaxStep; other
  // counts run nothing and return false), each drawn as the headless
  // backend draws it. False once the loop has ended.
  bool Step(int n);
  // When set, each tick's input comes from this function (called with the
  // tick's number from power-on) instead of the devices.
  std::function<void(int tick, headless::Input& in)> scripted;
  // When set, called after the devices were read for a tick (not for
  // scripted ticks): the page's touch controls add what they hold (a
  // standard pad of their own, keys).
  std::function<void(headless::Input& in)> touched;
  // The most ticks one Step runs: an hour of the game.
  static constexpr int kMaxStep = 60 * 60 * 60;
  // Called once when the game ends: empty text for a normal end, else the
  // fatal message.
  std::function<void(const std::string& error)> onEnd;

  // ---- Inspection ----
  int Ticks() const { return ticks_; }
  const Image& Screen() const { return screen_; }
  // The latest tick's audio (16-bit stereo) and the frames produced so far.
  const std::vector<std::uint8_t>& TickAudio() const { return tickAudio_; }
  std::uint64_t AudioFrames() const { return audioTotal_; }

  // ---- platform::Host ----
  void SetWindowTitle(std::string_view title) override;
  void SetWindowSize(int w, int h) override { window_ = {w, h}; }
  void SetWindowResizable(bool) override {}
  bool IsFullscreen() const override;
  void SetFullscreen(bool on) override;
  void SetTPS(int tps) override {
    const int t = tps > 0 ? tps : 60;
    // A new rate (slow motion) counts from the next frame, never catching up.
    if (t != tps_) clockRunning_ = false;
    tps_ = t;
  }
  // The window has the focus and the page is shown; for scripted ticks,
  // what the script says (as in the headless runner).
  bool HasFocus() const override { return scripted ? cur_.focused : focused_ && visible_; }
  void SetOutputVolume(double gain) override;
  void SetIntegerScale(bool on) override;
  // Starts the page's loop and never returns to its caller (the browser
  // owns the thread); the end is reported through onEnd.
  std::string RunGame(GameObject& game) override;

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
  void StartAudio() override { audioOn_ = reader_ != nullptr; }
  void StopAudio() override {
    audioOn_ = false;
    reader_ = nullptr;
  }

  // ---- Events from the page (called by the event handlers) ----
  // Returns true when the page takes the key (its default action is
  // prevented).
  bool KeyEvent(const char* code, bool down, bool modifiers);
  void MouseMove(double cssX, double cssY);
  void MouseButton(int button, bool down);
  void TouchStart(int id, double cssX, double cssY);
  void FocusChange(bool focused);
  void VisibilityChange(bool visible);

 private:
  static void frameCallback(void* self);
  void frame();
  void sampleInput();
  bool tick();
  void draw();
  void present();
  void end(const std::string& error);
  Cursor toLogical(double cssX, double cssY) const;

  GameObject* game_ = nullptr;
  bool ended_ = false;
  bool paused_ = false;
  bool focused_ = true, visible_ = true;
  bool integer_ = false;
  int tps_ = 60;
  int ticks_ = 0;
  double base_ = 0;   // clock time (ms) of tick `done_` = 0
  long long done_ = 0;
  bool clockRunning_ = false;

  Size window_{640, 480};
  Size logical_{0, 0};  // of the latest draw
  Image screen_;

  // Devices, as the events left them, and the input of the current tick.
  std::array<bool, kKeyCount> held_{}, downSince_{};
  bool leftHeld_ = false, leftSince_ = false;
  Cursor mouse_;
  std::vector<Touch> pendingTouches_;
  headless::Input cur_;
  std::array<int, kKeyCount> keyDur_{};
  int leftDur_ = 0;
  std::vector<Touch> began_, before_;

  AudioReader* reader_ = nullptr;
  bool audioOn_ = false;
  int audioRate_ = 48000, audioFrames_ = 0;
  double gain_ = 1.0;
  std::vector<std::uint8_t> tickAudio_;
  std::uint64_t audioTotal_ = 0;
};

}  // namespace vantor::platform::web
