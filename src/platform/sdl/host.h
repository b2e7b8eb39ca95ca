// The SDL2 backend: one resizable window showing the logical screen
// scaled to fit with letterboxing and nearest-neighbour sampling, a loop
// that ticks exactly TPS times a second whatever the display's refresh and
// draws once per presented frame, keyboard, mouse and touch, game
// controllers with hot-plug mapped to the standard layout by position, and
// an audio device whose callback pulls from the reader.
#pragma once

#include <SDL.h>

#include <array>
#include <atomic>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace vantor::platform::sdl {

// The SDL scancode of a key, and the key index of a scancode (-1 for a
// scancode no key has).
int ScancodeOf(Key k);
int KeyOfScancode(int scancode);
// True for the renderer names of Mesa's software rasterisers (llvmpipe,
// softpipe, swrast), in any letter case.
bool SoftwareRasteriser(std::string_view glRenderer);
// Scales len bytes of 16-bit little-endian samples by gain (0-1) in place.
void ApplyGain(std::uint8_t* p, std::size_t len, float gain);

class Host final : public platform::Host {
 public:
  Host() = default;
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;
  ~Host() override;

  // Sets SDL up; audio starts with CreateAudioPlayer, video and game
  // controllers with RunGame. Empty on success.
  std::string Init();

  void SetWindowTitle(std::string_view title) override;
  void SetWindowSize(int w, int h) override;
  void SetWindowResizable(bool on) override;
  bool IsFullscreen() const override;
  void SetFullscreen(bool on) override;
  void SetTPS(int tps) override {
    const int t = tps > 0 ? tps : 60;
    retime_ = retime_ || t != tps_;
    tps_ = t;
  }
  std::string RunGame(GameObject& game) override;

  bool HasFocus() const override { return focused_; }
  bool IsKeyPressed(Key k) const override { return keyDur_[static_cast<int>(k)] > 0; }
  int KeyPressDuration(Key k) const override { return keyDur_[static_cast<int>(k)]; }
  Cursor CursorPosition() const override { return cursor_; }
  int MouseLeftPressDuration() const override { return leftDur_; }
  std::span<const Touch> JustPressedTouches() const override { return began_; }
  int GamepadCount() const override { return static_cast<int>(pads_.size()); }
  bool IsStandardGamepad(int pad) const override;
  bool IsGamepadButtonPressed(int pad, int button) const override;
  double GamepadAxis(int pad, int axis) const override;

  std::string CreateAudioPlayer(int rate, AudioReader& reader, int bufferMs) override;
  int AudioBufferFrames() const override { return audioFrames_; }
  void StartAudio() override;
  void StopAudio() override;
  void SetOutputVolume(double gain) override;
  void SetIntegerScale(bool on) override { integerScale_ = on; }
  void SetRenderer(Renderer choice) override { rendererChoice_ = choice; }
  // The name of the renderer the window uses ("opengl", "software", ...).
  std::string RendererName() const;
  // Where the last present put the picture, in output pixels.
  SDL_Rect LastViewport() const { return viewport_; }
  void ShowError(std::string_view title, std::string_view message) override;
  int AskError(std::string_view title, std::string_view message,
               std::span<const std::string_view> buttons) override;

 private:
  struct Pad {
    SDL_JoystickID id = -1;
    SDL_GameController* gc = nullptr;
    // Buttons that went down since the last tick, and those that did so
    // before this one: a tap between two ticks is held for one.
    std::array<bool, kPadButtons> downSince{}, tapped{};
  };

  std::string createWindow();
  void handle(const SDL_Event& e, bool& quit);
  void sampleInput();
  void present(GameObject& game);
  static void audioCallback(void* ctx, Uint8* stream, int len);
  // Hooks the display library so that a lost connection lets the game save
  // before the process ends (X11 only).
  void watchDisplay();
  void keepOnDisplay();
  void syncWindow();
  [[noreturn]] void displayLost();
  static int onDisplayLost(void* display);

  bool inited_ = false;
  SDL_Window* win_ = nullptr;
  SDL_Renderer* ren_ = nullptr;
  SDL_Texture* tex_ = nullptr;
  bool vsync_ = false;  // present waits for the display
  Size texSize_;
  Image screen_;
  std::string title_ = "Vantor";
  Size window_{640, 480};
  bool resizable_ = false, fullscreen_ = false;
  int tps_ = 60;
  bool retime_ = false;  // the rate changed: the clock starts again from now
  GameObject* game_ = nullptr;  // the game RunGame drives
  SDL_Rect windowed_{};         // the window before full screen
  int mismatch_ = 0;            // draws since SDL's window size and the real one differ

  std::array<int, kKeyCount> keyDur_{};
  std::array<bool, kKeyCount> downSince_{};  // pressed since the last tick
  bool focused_ = true;  // from the window's focus events
  int leftDur_ = 0;
  bool leftSince_ = false;
  Cursor cursor_;
  std::vector<Touch> pendingTouches_, began_;
  std::vector<Pad> pads_;

  bool integerScale_ = false;
  Renderer rendererChoice_ = Renderer::Auto;
  SDL_Rect viewport_{};

  SDL_AudioDeviceID audio_ = 0;
  std::atomic<float> gain_{1.0f};  // read on the audio thread
  AudioReader* reader_ = nullptr;
  int audioFrames_ = 0;
};

}  // namespace vantor::platform::sdl
