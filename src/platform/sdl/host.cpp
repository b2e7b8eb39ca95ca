#include "platform/sdl/host.h"

#include "platform/scale.h"

#include <algorithm>
#include <cstdint>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/signals.h"

#include "platform/sdl/x11.h"

namespace vantor::platform::sdl {

namespace {

// The scancode of every key, in the order of VANTOR_KEYS.
constexpr std::array<SDL_Scancode, kKeyCount> kScancodes = {
    // letters
    SDL_SCANCODE_A, SDL_SCANCODE_B, SDL_SCANCODE_C, SDL_SCANCODE_D, SDL_SCANCODE_E, SDL_SCANCODE_F,
    SDL_SCANCODE_G, SDL_SCANCODE_H, SDL_SCANCODE_I, SDL_SCANCODE_J, SDL_SCANCODE_K, SDL_SCANCODE_L,
    SDL_SCANCODE_M, SDL_SCANCODE_N, SDL_SCANCODE_O, SDL_SCANCODE_P, SDL_SCANCODE_Q, SDL_SCANCODE_R,
    SDL_SCANCODE_S, SDL_SCANCODE_T, SDL_SCANCODE_U, SDL_SCANCODE_V, SDL_SCANCODE_W, SDL_SCANCODE_X,
    SDL_SCANCODE_Y, SDL_SCANCODE_Z,
    // the digit row
    SDL_SCANCODE_0, SDL_SCANCODE_1, SDL_SCANCODE_2, SDL_SCANCODE_3, SDL_SCANCODE_4, SDL_SCANCODE_5,
    SDL_SCANCODE_6, SDL_SCANCODE_7, SDL_SCANCODE_8, SDL_SCANCODE_9,
    // punctuation
    SDL_SCANCODE_MINUS, SDL_SCANCODE_EQUALS, SDL_SCANCODE_LEFTBRACKET, SDL_SCANCODE_RIGHTBRACKET,
    SDL_SCANCODE_BACKSLASH, SDL_SCANCODE_SEMICOLON, SDL_SCANCODE_APOSTROPHE, SDL_SCANCODE_GRAVE,
    SDL_SCANCODE_COMMA, SDL_SCANCODE_PERIOD, SDL_SCANCODE_SLASH, SDL_SCANCODE_NONUSBACKSLASH,
    SDL_SCANCODE_INTERNATIONAL1, SDL_SCANCODE_INTERNATIONAL3,
    // editing and modifiers
    SDL_SCANCODE_SPACE, SDL_SCANCODE_RETURN, SDL_SCANCODE_TAB, SDL_SCANCODE_ESCAPE,
    SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_CAPSLOCK, SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RSHIFT,
    SDL_SCANCODE_LCTRL, SDL_SCANCODE_RCTRL, SDL_SCANCODE_LALT, SDL_SCANCODE_RALT, SDL_SCANCODE_LGUI,
    SDL_SCANCODE_RGUI, SDL_SCANCODE_APPLICATION,
    // function row
    SDL_SCANCODE_F1, SDL_SCANCODE_F2, SDL_SCANCODE_F3, SDL_SCANCODE_F4, SDL_SCANCODE_F5,
    SDL_SCANCODE_F6, SDL_SCANCODE_F7, SDL_SCANCODE_F8, SDL_SCANCODE_F9, SDL_SCANCODE_F10,
    SDL_SCANCODE_F11, SDL_SCANCODE_F12, SDL_SCANCODE_F13, SDL_SCANCODE_F14, SDL_SCANCODE_F15,
    SDL_SCANCODE_F16, SDL_SCANCODE_F17, SDL_SCANCODE_F18, SDL_SCANCODE_F19, SDL_SCANCODE_F20,
    SDL_SCANCODE_F21, SDL_SCANCODE_F22, SDL_SCANCODE_F23, SDL_SCANCODE_F24,
    SDL_SCANCODE_PRINTSCREEN, SDL_SCANCODE_SCROLLLOCK, SDL_SCANCODE_PAUSE,
    // navigation
    SDL_SCANCODE_INSERT, SDL_SCANCODE_DELETE, SDL_SCANCODE_HOME, SDL_SCANCODE_END,
    SDL_SCANCODE_PAGEUP, SDL_SCANCODE_PAGEDOWN, SDL_SCANCODE_HELP, SDL_SCANCODE_LEFT,
    SDL_SCANCODE_RIGHT, SDL_SCANCODE_UP, SDL_SCANCODE_DOWN,
    // numeric keypad
    SDL_SCANCODE_NUMLOCKCLEAR, SDL_SCANCODE_KP_0, SDL_SCANCODE_KP_1, SDL_SCANCODE_KP_2,
    SDL_SCANCODE_KP_3, SDL_SCANCODE_KP_4, SDL_SCANCODE_KP_5, SDL_SCANCODE_KP_6, SDL_SCANCODE_KP_7,
    SDL_SCANCODE_KP_8, SDL_SCANCODE_KP_9, SDL_SCANCODE_KP_ENTER, SDL_SCANCODE_KP_PLUS,
    SDL_SCANCODE_KP_MINUS, SDL_SCANCODE_KP_MULTIPLY, SDL_SCANCODE_KP_DIVIDE, SDL_SCANCODE_KP_PERIOD,
    SDL_SCANCODE_KP_EQUALS, SDL_SCANCODE_KP_COMMA,
    // input-method keys
    SDL_SCANCODE_INTERNATIONAL2, SDL_SCANCODE_INTERNATIONAL4, SDL_SCANCODE_INTERNATIONAL5,
    SDL_SCANCODE_LANG1, SDL_SCANCODE_LANG2,
    // media keys
    SDL_SCANCODE_MUTE, SDL_SCANCODE_VOLUMEDOWN, SDL_SCANCODE_VOLUMEUP, SDL_SCANCODE_AUDIOPLAY,
    SDL_SCANCODE_AUDIOSTOP, SDL_SCANCODE_AUDIONEXT, SDL_SCANCODE_AUDIOPREV,
};

// Scancode to key index (-1: a key the program does not know). Some
// keyboards report the mute key as AUDIOMUTE instead of MUTE.
constexpr std::array<std::int16_t, SDL_NUM_SCANCODES> kKeyOfScancode = [] {
  std::array<std::int16_t, SDL_NUM_SCANCODES> t{};
  for (auto& v : t) v = -1;
  for (int k = 0; k < kKeyCount; ++k) t[kScancodes[k]] = static_cast<std::int16_t>(k);
  t[SDL_SCANCODE_AUDIOMUTE] = static_cast<std::int16_t>(Key::AudioVolumeMute);
  return t;
}();

constexpr bool scancodesDistinct() {
  for (int k = 0; k < kKeyCount; ++k) {
    if (kScancodes[k] == SDL_SCANCODE_UNKNOWN || kKeyOfScancode[kScancodes[k]] != k) return false;
  }
  return true;
}
static_assert(scancodesDistinct(), "every key needs its own scancode");

// Standard-layout button n as an SDL controller button (by position), or
// SDL_CONTROLLER_BUTTON_INVALID for the two triggers, which SDL reports as
// axes.
constexpr SDL_GameControllerButton kButtons[kPadButtons] = {
    SDL_CONTROLLER_BUTTON_A,             // 0 bottom of the right cluster
    SDL_CONTROLLER_BUTTON_B,             // 1 right
    SDL_CONTROLLER_BUTTON_X,             // 2 left
    SDL_CONTROLLER_BUTTON_Y,             // 3 top
    SDL_CONTROLLER_BUTTON_LEFTSHOULDER,  // 4
    SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, // 5
    SDL_CONTROLLER_BUTTON_INVALID,       // 6 left trigger
    SDL_CONTROLLER_BUTTON_INVALID,       // 7 right trigger
    SDL_CONTROLLER_BUTTON_BACK,          // 8 Select
    SDL_CONTROLLER_BUTTON_START,         // 9 Start
    SDL_CONTROLLER_BUTTON_LEFTSTICK,     // 10
    SDL_CONTROLLER_BUTTON_RIGHTSTICK,    // 11
    SDL_CONTROLLER_BUTTON_DPAD_UP,       // 12
    SDL_CONTROLLER_BUTTON_DPAD_DOWN,     // 13
    SDL_CONTROLLER_BUTTON_DPAD_LEFT,     // 14
    SDL_CONTROLLER_BUTTON_DPAD_RIGHT,    // 15
    SDL_CONTROLLER_BUTTON_GUIDE,         // 16
};

constexpr SDL_GameControllerAxis kAxes[kPadAxes] = {
    SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_AXIS_LEFTY, SDL_CONTROLLER_AXIS_RIGHTX,
    SDL_CONTROLLER_AXIS_RIGHTY};

std::string sdlError(const char* what) { return std::string(what) + ": " + SDL_GetError(); }


// The GL_RENDERER string of the display's OpenGL, from a context on a
// hidden window of its own (so that the game's window never becomes an
// OpenGL window when it will not use one); empty without OpenGL.
std::string glRendererName() {
  SDL_Window* w = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!w) return {};
  std::string out;
  if (SDL_GLContext c = SDL_GL_CreateContext(w)) {
    using GetString = const unsigned char* (*)(unsigned);
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned kGLRenderer = 0x1F01;
    if (const unsigned char* name = get ? get(kGLRenderer) : nullptr) out = reinterpret_cast<const char*>(name);
    SDL_GL_DeleteContext(c);
  }
  SDL_DestroyWindow(w);
  return out;
}

}  // namespace

bool SoftwareRasteriser(std::string_view glRenderer) {
  std::string lower(glRenderer);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  for (std::string_view n : {"llvmpipe", "softpipe", "swrast"})
    if (lower.find(n) != std::string::npos) return true;
  return false;
}

std::string Host::RendererName() const {
  SDL_RendererInfo info{};
  if (!ren_ || SDL_GetRendererInfo(ren_, &info) != 0 || !info.name) return {};
  return info.name;
}

int ScancodeOf(Key k) { return kScancodes[static_cast<int>(k)]; }

int KeyOfScancode(int scancode) {
  return scancode >= 0 && scancode < SDL_NUM_SCANCODES ? kKeyOfScancode[scancode] : -1;
}

Host::~Host() {
  if (audio_) SDL_CloseAudioDevice(audio_);
  for (Pad& p : pads_) SDL_GameControllerClose(p.gc);
  if (tex_) SDL_DestroyTexture(tex_);
  if (ren_) SDL_DestroyRenderer(ren_);
  if (win_) SDL_DestroyWindow(win_);
  if (inited_) SDL_Quit();
}

std::string Host::Init() {
  // Face buttons by position (bottom = A), whatever their labels say.
  SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
  // Touches arrive as touches only, not also as mouse clicks.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  if (SDL_Init(0) != 0) return sdlError("SDL_Init");
  inited_ = true;
  // SDL turns SIGINT and SIGTERM into a quit event; a hang-up (the
  // terminal closed) ends the game the same way.
#if defined(SIGHUP)
  CatchQuitSignals({SIGHUP});
#endif
  return {};
}

void Host::SetWindowTitle(std::string_view title) {
  title_ = title;
  if (win_) SDL_SetWindowTitle(win_, title_.c_str());
}

void Host::SetWindowSize(int w, int h) {
  window_ = {w, h};
  if (!win_) return;
  SDL_SetWindowSize(win_, w, h);
  keepOnDisplay();
}

// A window that grew (the wide layout) stays inside the usable part of its
// display, frame included: moved back when its new size would leave it.
void Host::keepOnDisplay() {
  if (IsFullscreen()) return;
  const int d = SDL_GetWindowDisplayIndex(win_);
  SDL_Rect r{};
  if (d < 0 || SDL_GetDisplayUsableBounds(d, &r) != 0 || r.w <= 0 || r.h <= 0) return;
  int x = 0, y = 0, w = 0, h = 0;
  SDL_GetWindowPosition(win_, &x, &y);
  SDL_GetWindowSize(win_, &w, &h);
  int top = 0, left = 0, bottom = 0, right = 0;
  SDL_GetWindowBordersSize(win_, &top, &left, &bottom, &right);
  const int nx = std::max(r.x + left, std::min(x, r.x + r.w - w - right));
  const int ny = std::max(r.y + top, std::min(y, r.y + r.h - h - bottom));
  if (nx != x || ny != y) SDL_SetWindowPosition(win_, nx, ny);
}

void Host::SetWindowResizable(bool on) {
  resizable_ = on;
  if (win_) SDL_SetWindowResizable(win_, on ? SDL_TRUE : SDL_FALSE);
}

bool Host::IsFullscreen() const {
  if (!win_) return fullscreen_;
  return (SDL_GetWindowFlags(win_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void Host::SetFullscreen(bool on) {
  fullscreen_ = on;
  if (!win_) return;
  const bool was = IsFullscreen();
  if (on && !was) {
    SDL_GetWindowPosition(win_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(win_, &windowed_.w, &windowed_.h);
  }
  SDL_SetWindowFullscreen(win_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  mismatch_ = 0;
  // Back to the window it was, also where no window manager restores it.
  if (!on && was && windowed_.w > 0) {
    SDL_SetWindowSize(win_, windowed_.w, windowed_.h);
    SDL_SetWindowPosition(win_, windowed_.x, windowed_.y);
  }
}

// Without a window manager a full-screen request changes SDL's idea of the
// window but not the window, and the picture would be laid out for a size
// it does not have. When the two disagree for a quarter of a second (a
// window manager needs a few frames to carry a request out), the window
// is given the size SDL believes in.
void Host::syncWindow() {
  int rw = 0, rh = 0, sw = 0, sh = 0;
  if (!x11::RealSize(win_, rw, rh)) return;
  SDL_GetWindowSize(win_, &sw, &sh);
  if (rw == sw && rh == sh) {
    mismatch_ = 0;
    return;
  }
  if (++mismatch_ != 15) return;
  if (IsFullscreen()) {
    SDL_Rect b{};
    if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(win_)), &b) != 0) b = {};
    x11::MoveResize(win_, b.x, b.y, sw, sh);
  } else {
    SDL_SetWindowSize(win_, rw, rh);
  }
}

bool Host::IsStandardGamepad(int pad) const { return pad >= 0 && pad < GamepadCount(); }

bool Host::IsGamepadButtonPressed(int pad, int button) const {
  if (!IsStandardGamepad(pad) || button < 0 || button >= kPadButtons) return false;
  if (pads_[pad].tapped[button]) return true;
  SDL_GameController* gc = pads_[pad].gc;
  if (button == 6 || button == 7) {
    const Sint16 v = SDL_GameControllerGetAxis(
        gc, button == 6 ? SDL_CONTROLLER_AXIS_TRIGGERLEFT : SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
    return v > 8000;
  }
  return SDL_GameControllerGetButton(gc, kButtons[button]) != 0;
}

double Host::GamepadAxis(int pad, int axis) const {
  if (!IsStandardGamepad(pad) || axis < 0 || axis >= kPadAxes) return 0;
  const double v = SDL_GameControllerGetAxis(pads_[pad].gc, kAxes[axis]) / 32767.0;
  return std::clamp(v, -1.0, 1.0);
}

void Host::audioCallback(void* ctx, Uint8* stream, int len) {
  auto* h = static_cast<Host*>(ctx);
  const std::size_t n = h->reader_->Read(stream, static_cast<std::size_t>(len));
  if (n < static_cast<std::size_t>(len)) std::memset(stream + n, 0, len - n);
  ApplyGain(stream, n, h->gain_.load(std::memory_order_relaxed));
}

void ApplyGain(std::uint8_t* p, std::size_t len, float gain) {
  if (gain >= 1.0f) return;
  // 16-bit little-endian samples, scaled in place (towards zero).
  for (std::size_t i = 0; i + 1 < len; i += 2) {
    const auto v = static_cast<std::int16_t>(p[i] | (p[i + 1] << 8));
    const auto s = static_cast<std::int16_t>(static_cast<float>(v) * gain);
    p[i] = static_cast<std::uint8_t>(s & 0xFF);
    p[i + 1] = static_cast<std::uint8_t>((s >> 8) & 0xFF);
  }
}

void Host::SetOutputVolume(double gain) {
  gain_.store(static_cast<float>(std::clamp(gain, 0.0, 1.0)), std::memory_order_relaxed);
}

std::string Host::CreateAudioPlayer(int rate, AudioReader& reader, int bufferMs) {
  if (!inited_) return "audio: SDL is not initialised";
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return sdlError("audio");
  SDL_AudioSpec want{}, have{};
  want.freq = rate;
  want.format = AUDIO_S16LSB;
  want.channels = 2;
  // 60 ms at 48 kHz is 2880 frames. No permission to change the frame
  // count: SDL converts for the device itself.
  want.samples = static_cast<Uint16>(rate * bufferMs / 1000);
  want.callback = &Host::audioCallback;
  want.userdata = this;
  reader_ = &reader;
  audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (audio_ == 0) {
    reader_ = nullptr;  // the caller may go on without sound and drop it
    return sdlError("audio");
  }
  audioFrames_ = have.samples;
  return {};
}

void Host::StartAudio() {
  if (audio_) SDL_PauseAudioDevice(audio_, 0);
}

void Host::StopAudio() {
  if (audio_) SDL_CloseAudioDevice(audio_);  // waits for a running callback
  audio_ = 0;
  reader_ = nullptr;
}

// A display is there on Windows and macOS always, elsewhere when the
// environment names an X or Wayland display; without one SDL could not
// open the box and would only fail.
namespace {
bool canShowBox() {
#if !defined(_WIN32) && !defined(__APPLE__)
  const char* x = std::getenv("DISPLAY");
  const char* wl = std::getenv("WAYLAND_DISPLAY");
  if ((!x || !*x) && (!wl || !*wl)) return false;
#endif
  return true;
}
}  // namespace

// SDL's box runs a loop of its own that never reads the quit event SDL
// makes of SIGINT and SIGTERM: while it shows, those end the process.
void Host::ShowError(std::string_view title, std::string_view message) {
  if (!canShowBox()) return;
  const std::string t(title), m(message);
  const FatalSignals stop;
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, t.c_str(), m.c_str(), win_);
}

int Host::AskError(std::string_view title, std::string_view message,
                   std::span<const std::string_view> buttons) {
  if (!canShowBox() || buttons.empty()) return -1;
  const std::string t(title), m(message);
  std::vector<std::string> texts(buttons.begin(), buttons.end());
  std::vector<SDL_MessageBoxButtonData> data;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    Uint32 flags = 0;
    if (i == 0) flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    if (i + 1 == texts.size()) flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
    data.push_back({flags, static_cast<int>(i), texts[i].c_str()});
  }
  SDL_MessageBoxData box{};
  box.flags = SDL_MESSAGEBOX_ERROR | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
  box.window = win_;
  box.title = t.c_str();
  box.message = m.c_str();
  box.numbuttons = static_cast<int>(data.size());
  box.buttons = data.data();
  int chosen = -1;
  const FatalSignals stop;
  if (SDL_ShowMessageBox(&box, &chosen) != 0) return -1;
  return chosen;
}

namespace {
// The display library calls its I/O error handler with no context of ours:
// the one host whose loop runs is kept here for it.
Host* displayHost = nullptr;
}  // namespace

int Host::onDisplayLost(void*) {
  if (displayHost) displayHost->displayLost();
  return 0;  // the display library ends the process after this
}

void Host::displayLost() {
  if (game_) game_->Lost("display: the connection to the display was lost");
  std::fflush(stderr);
  // Nothing may touch the display any more: no clean-up, no exit handlers.
  std::_Exit(1);
}

// SDL reaches the X server through the X library it loaded; the library's
// handler for a broken connection would end the process without a word.
void Host::watchDisplay() {
  displayHost = this;
  x11::WatchConnection(&Host::onDisplayLost);
}

std::string Host::createWindow() {
  Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI;
  if (resizable_) flags |= SDL_WINDOW_RESIZABLE;
  if (fullscreen_) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  win_ = SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, window_.w,
                          window_.h, flags);
  if (!win_) return sdlError("window");
  // On a software OpenGL the rasteriser's worker threads and their
  // hand-offs for one small texture a frame cost more than SDL's own
  // software renderer takes for the same picture.
  const bool software = rendererChoice_ == Renderer::Software ||
                        (rendererChoice_ == Renderer::Auto && SoftwareRasteriser(glRendererName()));
  if (!software) ren_ = SDL_CreateRenderer(win_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!ren_) {
    // The software renderer's picture goes to the window through the
    // display's shared memory, not through another OpenGL texture.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    ren_ = SDL_CreateRenderer(win_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!ren_) return sdlError("renderer");
  SDL_RendererInfo info{};
  vsync_ = SDL_GetRendererInfo(ren_, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  return {};
}

void Host::handle(const SDL_Event& e, bool& quit) {
  switch (e.type) {
    case SDL_QUIT:  // window closed, SIGINT or SIGTERM
      quit = true;
      break;
    case SDL_KEYDOWN:
      if (const int k = KeyOfScancode(e.key.keysym.scancode); k >= 0) downSince_[k] = true;
      break;
    case SDL_CONTROLLERBUTTONDOWN:
      for (Pad& p : pads_) {
        if (p.id != e.cbutton.which) continue;
        for (int b = 0; b < kPadButtons; ++b)
          if (kButtons[b] != SDL_CONTROLLER_BUTTON_INVALID && kButtons[b] == e.cbutton.button)
            p.downSince[b] = true;
      }
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) focused_ = true;
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) focused_ = false;
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) leftSince_ = true;
      break;
    case SDL_FINGERDOWN: {
      int ww = 0, wh = 0;
      SDL_GetWindowSize(win_, &ww, &wh);
      float lx = 0, ly = 0;
      SDL_RenderWindowToLogical(ren_, static_cast<int>(e.tfinger.x * ww),
                                static_cast<int>(e.tfinger.y * wh), &lx, &ly);
      pendingTouches_.push_back({static_cast<int>(e.tfinger.fingerId), lx, ly});
      break;
    }
    case SDL_CONTROLLERDEVICEADDED: {  // also sent for pads present at start
      SDL_GameController* gc = SDL_GameControllerOpen(e.cdevice.which);
      if (!gc) break;
      const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gc));
      const bool known = std::any_of(pads_.begin(), pads_.end(), [&](const Pad& p) { return p.id == id; });
      if (known) {
        SDL_GameControllerClose(gc);
      } else {
        pads_.push_back({id, gc});
      }
      break;
    }
    case SDL_CONTROLLERDEVICEREMOVED:
      for (auto it = pads_.begin(); it != pads_.end(); ++it) {
        if (it->id == e.cdevice.which) {
          SDL_GameControllerClose(it->gc);
          pads_.erase(it);
          break;
        }
      }
      break;
    default:
      break;
  }
}

// The input as Update sees it for one tick: a key or button that went down
// and up again since the last tick still counts as pressed for one tick.
void Host::sampleInput() {
  const Uint8* ks = SDL_GetKeyboardState(nullptr);
  for (int k = 0; k < kKeyCount; ++k) {
    const bool held = ks[kScancodes[k]] || downSince_[k];
    keyDur_[k] = held ? keyDur_[k] + 1 : 0;
    downSince_[k] = false;
  }
  int mx = 0, my = 0;
  const Uint32 buttons = SDL_GetMouseState(&mx, &my);
  const bool left = (buttons & SDL_BUTTON(SDL_BUTTON_LEFT)) || leftSince_;
  leftDur_ = left ? leftDur_ + 1 : 0;
  leftSince_ = false;
  float lx = 0, ly = 0;
  SDL_RenderWindowToLogical(ren_, mx, my, &lx, &ly);
  cursor_ = {lx, ly};
  began_.swap(pendingTouches_);
  pendingTouches_.clear();
  for (Pad& p : pads_) {
    p.tapped = p.downSince;
    p.downSince.fill(false);
  }
}

void Host::present(GameObject& game) {
  syncWindow();
  int ww = 0, wh = 0;
  SDL_GetWindowSize(win_, &ww, &wh);
  const Size s = game.Layout(ww, wh);
  if (!(s == texSize_) || !tex_) {
    if (tex_) SDL_DestroyTexture(tex_);
    tex_ = SDL_CreateTexture(ren_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, s.w, s.h);
    texSize_ = s;
    screen_.Resize(s.w, s.h);
    // Never smaller than one logical pixel per pixel of the layout.
    SDL_SetWindowMinimumSize(win_, s.w, s.h);
  }
  // Laid out afresh at every draw from the renderer's output size now,
  // whatever happened to the window since the last one.
  SDL_RenderSetLogicalSize(ren_, s.w, s.h);
  // Whole factors only when at least one times fits; else fitted.
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(ren_, &ow, &oh);
  const bool whole = integerScale_ && IntegerFactor({ow, oh}, s) >= 1;
  if ((SDL_RenderGetIntegerScale(ren_) == SDL_TRUE) != whole)
    SDL_RenderSetIntegerScale(ren_, whole ? SDL_TRUE : SDL_FALSE);
  // SDL keeps the viewport in logical units; in output pixels it is that
  // times the scale.
  SDL_Rect v{};
  float sx = 1, sy = 1;
  SDL_RenderGetViewport(ren_, &v);
  SDL_RenderGetScale(ren_, &sx, &sy);
  viewport_ = {static_cast<int>(v.x * sx + 0.5f), static_cast<int>(v.y * sy + 0.5f),
               static_cast<int>(v.w * sx + 0.5f), static_cast<int>(v.h * sy + 0.5f)};
  game.Draw(screen_);
  if (tex_) SDL_UpdateTexture(tex_, nullptr, screen_.Pixels().data(), s.w * 4);
  SDL_SetRenderDrawColor(ren_, 0, 0, 0, 255);
  SDL_RenderClear(ren_);
  if (tex_) SDL_RenderCopy(ren_, tex_, nullptr, nullptr);
  SDL_RenderPresent(ren_);
}

std::string Host::RunGame(GameObject& game) {
  if (!inited_) return "SDL is not initialised";
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0)
    return sdlError("SDL_Init");
  if (!win_)
    if (auto e = createWindow(); !e.empty()) return e;
  game_ = &game;
  watchDisplay();
  const Uint64 freq = SDL_GetPerformanceFrequency();
  Uint64 base = SDL_GetPerformanceCounter();
  Uint64 done = 0;  // ticks run since base
  while (true) {
    bool quit = false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e, quit);
    if (quit || QuitRequested()) return {};
    // Ticks due by the clock, not by the display: tps per second exactly.
    const Uint64 now = SDL_GetPerformanceCounter();
    if (retime_) {
      // A new rate (slow motion) counts from the last tick, never catching up.
      base = now;
      done = 0;
      retime_ = false;
    }
    Uint64 due = (now - base) * static_cast<Uint64>(tps_) / freq;
    if (due > done + 8) {  // after a stall: resume from now instead of catching up
      base = now - (done * freq) / static_cast<Uint64>(tps_);
      due = done + 1;
    }
    bool ticked = false;
    while (done < due) {
      sampleInput();
      Result r = game.Update();
      ++done;
      ticked = true;
      if (r.code == Result::Terminate) return {};
      if (r.code == Result::Fail) return r.error;
    }
    if (ticked || vsync_) {
      // With vsync every displayed frame is drawn; without, only new ticks.
      present(game);
    } else {
      // Nothing new to show: wait for the next tick.
      const Uint64 next = base + ((done + 1) * freq) / static_cast<Uint64>(tps_);
      const Uint64 t = SDL_GetPerformanceCounter();
      if (next > t) SDL_Delay(static_cast<Uint32>(std::min<Uint64>((next - t) * 1000 / freq, 16)));
    }
  }
}

}  // namespace vantor::platform::sdl
