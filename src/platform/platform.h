// The program's small interface to the outside world: a window with a
// fixed 60-tick game loop, CPU-side RGBA images, a debug text printer,
// keyboard, mouse, touch, standard-layout gamepads and an audio player that
// pulls 16-bit stereo samples. Two backends implement Host: platform/sdl
// (the desktop program) and platform/headless (tests and vantor-headless).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "platform/image.h"
#include "platform/keys.h"

namespace vantor::platform {

// What Update tells the loop: go on, end normally, or end with an error.
struct Result {
  enum Code { Continue, Terminate, Fail };
  Code code = Continue;
  std::string error;  // only for Fail

  static Result Ok() { return {}; }
  static Result Done() { return {Terminate, {}}; }
  static Result Error(std::string msg) { return {Fail, std::move(msg)}; }
};

struct Size {
  int w = 0, h = 0;
  bool operator==(const Size&) const = default;
};

// The game object the loop drives. Update runs exactly TPS times per
// second; Draw once per presented frame onto a screen image of the size
// Layout returned; Layout receives the window's outside size. The image
// keeps what the last Draw left in it (transparent black after a change of
// size): Draw sets every pixel it means to show.
class GameObject {
 public:
  virtual ~GameObject() = default;
  virtual Result Update() = 0;
  virtual void Draw(Image& screen) = 0;
  virtual Size Layout(int outsideW, int outsideH) = 0;
  // The backend must end the process at once (its display connection is
  // gone): save what must not be lost, now, and report `why`. The process
  // ends with status 1 when this returns.
  virtual void Lost(std::string_view /*why*/) {}
};

// A touch that began this tick, in logical pixels.
struct Touch {
  int id = 0;
  double x = 0, y = 0;
};

struct Cursor {
  double x = 0, y = 0;
};

// A logical coordinate as a whole pixel, truncated toward zero like a
// cast; values beyond a million pixels are held there and NaN counts as
// -1, so that no position from any backend overflows the conversion.
constexpr int Pixel(double v) {
  if (!(v == v)) return -1;
  if (v > 1e6) return 1000000;
  if (v < -1e6) return -1000000;
  return static_cast<int>(v);
}

// The audio player's sample source: fills p with 16-bit little-endian
// stereo frames and returns the number of bytes written (a multiple of 4).
// Called on the audio thread.
class AudioReader {
 public:
  virtual ~AudioReader() = default;
  virtual std::size_t Read(std::uint8_t* p, std::size_t len) = 0;
};

// Buttons of the W3C standard gamepad mapping.
constexpr int kPadButtons = 17;
constexpr int kPadAxes = 4;

class Host {
 public:
  virtual ~Host() = default;

  // ---- Window and loop ----
  virtual void SetWindowTitle(std::string_view title) = 0;
  virtual void SetWindowSize(int w, int h) = 0;
  virtual void SetWindowResizable(bool on) = 0;
  virtual bool IsFullscreen() const = 0;
  virtual void SetFullscreen(bool on) = 0;
  virtual void SetTPS(int tps) = 0;
  // Runs the loop until Update returns Terminate (result empty) or Fail
  // (its message), or the window is closed / the process is asked to quit
  // (result empty). Errors of the backend itself are returned as text.
  virtual std::string RunGame(GameObject& game) = 0;

  // ---- Input focus: true while the window receives the keyboard (and
  // always for a backend without windows). Read once per tick.
  virtual bool HasFocus() const = 0;

  // ---- Keyboard: held, and ticks since pressed (1 = this tick, 0 = up) ----
  virtual bool IsKeyPressed(Key k) const = 0;
  virtual int KeyPressDuration(Key k) const = 0;

  // ---- Mouse and touch, in logical pixels ----
  virtual Cursor CursorPosition() const = 0;
  virtual int MouseLeftPressDuration() const = 0;
  virtual std::span<const Touch> JustPressedTouches() const = 0;

  // ---- Gamepads (standard layout) ----
  virtual int GamepadCount() const = 0;
  virtual bool IsStandardGamepad(int pad) const = 0;
  virtual bool IsGamepadButtonPressed(int pad, int button) const = 0;
  virtual double GamepadAxis(int pad, int axis) const = 0;

  // ---- Audio: a player at `rate` Hz pulling from `reader` with a buffer
  // of bufferMs milliseconds. Returns an error text when no player can be
  // made. StartAudio starts the pull.
  virtual std::string CreateAudioPlayer(int rate, AudioReader& reader, int bufferMs) = 0;
  // Frames per buffer that the audio device granted (0 before creation).
  virtual int AudioBufferFrames() const = 0;
  virtual void StartAudio() = 0;
  // Stops the pull for good; the reader may be destroyed afterwards.
  virtual void StopAudio() = 0;
  // Gain of the audio device's output, 0 to 1 (1 by default). It applies
  // after the reader: what the reader returns keeps the arcade's level.
  virtual void SetOutputVolume(double /*gain*/) {}

  // ---- The window's renderer, before RunGame: Auto takes the GPU's
  // renderer unless the GPU is a software rasteriser, where the backend's
  // own software renderer costs less; the others force one.
  enum class Renderer { Auto, Software, Accelerated };
  virtual void SetRenderer(Renderer /*choice*/) {}

  // ---- Scaling: whole factors only (see platform/scale.h) ----
  virtual void SetIntegerScale(bool /*on*/) {}

  // ---- Messages ----
  // Shows a fatal message to a user who may not be reading standard error
  // (started from a desktop entry): a message box, when the backend has a
  // display to show it on, waiting until it is dismissed. Backends
  // without one do nothing.
  virtual void ShowError(std::string_view /*title*/, std::string_view /*message*/) {}
  // The same box with a choice: buttons from left to right, the first one
  // taken by Escape, the last by Enter. Returns the index of the button
  // chosen, or -1 when no box could be shown (or it was closed otherwise).
  virtual int AskError(std::string_view /*title*/, std::string_view /*message*/,
                       std::span<const std::string_view> /*buttons*/) {
    return -1;
  }
};

}  // namespace vantor::platform
