#include "platform/web/host.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstring>
#include <string_view>

namespace vantor::platform::web {

namespace {

// The page side (page.js) owns the canvas, the audio output and the
// full-screen element; these calls reach it.
EM_JS(void, pagePresent, (const std::uint8_t* rgba, int w, int h, int integer), {
  Module.vantorPage.present(rgba, w, h, integer);
});
EM_JS(void, pageAudio, (const std::uint8_t* pcm, int bytes, double gain), {
  Module.vantorPage.audio(pcm, bytes, gain);
});
EM_JS(void, pageTitle, (const char* title), { document.title = UTF8ToString(title); });
EM_JS(int, pageIsFullscreen, (), { return document.fullscreenElement ? 1 : 0; });
EM_JS(void, pageFullscreen, (int on), { Module.vantorPage.fullscreen(on !== 0); });
EM_JS(double, pageCanvasWidth, (), { return Module.canvas.getBoundingClientRect().width; });
EM_JS(double, pageCanvasHeight, (), { return Module.canvas.getBoundingClientRect().height; });

constexpr const char* kCanvas = "#canvas";
const char* const kWindow = EMSCRIPTEN_EVENT_TARGET_WINDOW;
const char* const kDocument = EMSCRIPTEN_EVENT_TARGET_DOCUMENT;

// Keys with a browser action that the game uses or that would lose the
// game (F5 reloads, F3 and F6 move the focus away, Space and the arrows
// scroll): the page keeps their default action while it has the focus.
// Escape is left to the browser, which leaves full screen with it; every
// other key keeps its browser meaning (F12, the letters, ...).
constexpr std::string_view kTaken[] = {
    "F1", "F3", "F4", "F5", "F6", "F11", "Backspace", "Tab", "Space", "Enter",
    "ArrowLeft", "ArrowRight", "ArrowUp", "ArrowDown", "PageUp", "PageDown", "Home", "End",
};

bool taken(std::string_view code) {
  for (std::string_view t : kTaken)
    if (t == code) return true;
  return false;
}

Host* self(void* p) { return static_cast<Host*>(p); }

EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* e, void* p) {
  const bool mods = e->ctrlKey || e->metaKey || e->altKey;
  return self(p)->KeyEvent(e->code, type == EMSCRIPTEN_EVENT_KEYDOWN, mods) ? EM_TRUE : EM_FALSE;
}

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void* p) {
  Host* h = self(p);
  h->MouseMove(e->targetX, e->targetY);
  if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) h->MouseButton(e->button, true);
  if (type == EMSCRIPTEN_EVENT_MOUSEUP) h->MouseButton(e->button, false);
  return EM_FALSE;
}

EM_BOOL onTouch(int, const EmscriptenTouchEvent* e, void* p) {
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    if (t.isChanged) self(p)->TouchStart(static_cast<int>(t.identifier), t.targetX, t.targetY);
  }
  return EM_TRUE;  // no emulated mouse click as well
}

EM_BOOL onFocus(int type, const EmscriptenFocusEvent*, void* p) {
  self(p)->FocusChange(type == EMSCRIPTEN_EVENT_FOCUS);
  return EM_FALSE;
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* p) {
  self(p)->VisibilityChange(!e->hidden);
  return EM_FALSE;
}

}  // namespace

Host::Host() {
  emscripten_set_keydown_callback(kWindow, this, EM_TRUE, &onKey);
  emscripten_set_keyup_callback(kWindow, this, EM_TRUE, &onKey);
  emscripten_set_mousemove_callback(kCanvas, this, EM_FALSE, &onMouse);
  emscripten_set_mousedown_callback(kCanvas, this, EM_FALSE, &onMouse);
  // Released anywhere: the button is up even outside the canvas.
  emscripten_set_mouseup_callback(kDocument, this, EM_FALSE, &onMouse);
  emscripten_set_touchstart_callback(kCanvas, this, EM_FALSE, &onTouch);
  emscripten_set_blur_callback(kWindow, this, EM_FALSE, &onFocus);
  emscripten_set_focus_callback(kWindow, this, EM_FALSE, &onFocus);
  emscripten_set_visibilitychange_callback(this, EM_FALSE, &onVisibility);
  EmscriptenVisibilityChangeEvent v{};
  if (emscripten_get_visibility_status(&v) == EMSCRIPTEN_RESULT_SUCCESS) visible_ = !v.hidden;
  focused_ = EM_ASM_INT({ return document.hasFocus() ? 1 : 0; }) != 0;
  tickAudio_.reserve(4 * 800);
  cur_.pads.reserve(8);  // a tick adds pads without allocating
}

Host::~Host() {
  emscripten_html5_remove_all_event_listeners();
  if (game_) emscripten_cancel_main_loop();
}

void Host::SetWindowTitle(std::string_view title) { pageTitle(std::string(title).c_str()); }

bool Host::IsFullscreen() const { return pageIsFullscreen() != 0; }

void Host::SetFullscreen(bool on) { pageFullscreen(on ? 1 : 0); }

void Host::SetIntegerScale(bool on) {
  integer_ = on;
  present();
}

void Host::SetOutputVolume(double gain) { gain_ = gain < 0 ? 0.0 : gain > 1 ? 1.0 : gain; }

void Host::SetPaused(bool on) {
  paused_ = on;
  clockRunning_ = false;
}

bool Host::KeyEvent(const char* code, bool down, bool modifiers) {
  Key k{};
  const bool known = KeyFromName(code, k);
  // In full screen Escape belongs to the browser, which leaves full
  // screen with it: the game does not also take it (as a quit).
  if (known && down && k == Key::Escape && IsFullscreen()) return false;
  if (known) {
    if (down) downSince_[static_cast<int>(k)] = true;
    held_[static_cast<int>(k)] = down;
  }
  return !modifiers && taken(code);
}

Cursor Host::toLogical(double cssX, double cssY) const {
  const double w = pageCanvasWidth(), h = pageCanvasHeight();
  if (w <= 0 || h <= 0 || logical_.w == 0) return {cssX, cssY};
  return {cssX * logical_.w / w, cssY * logical_.h / h};
}

void Host::MouseMove(double cssX, double cssY) { mouse_ = toLogical(cssX, cssY); }

void Host::MouseButton(int button, bool down) {
  if (button != 0) return;
  leftHeld_ = down;
  if (down) leftSince_ = true;
}

void Host::TouchStart(int id, double cssX, double cssY) {
  const Cursor c = toLogical(cssX, cssY);
  pendingTouches_.push_back({id, c.x, c.y});
}

// Losing the focus lets go of everything held: the key-up events go
// elsewhere.
void Host::FocusChange(bool focused) {
  focused_ = focused;
  if (!focused) {
    held_.fill(false);
    leftHeld_ = false;
  }
}

void Host::VisibilityChange(bool visible) {
  visible_ = visible;
  clockRunning_ = false;
}

bool Host::IsStandardGamepad(int pad) const { return cur_.standardPad(pad); }

bool Host::IsGamepadButtonPressed(int pad, int button) const { return cur_.padButton(pad, button); }

double Host::GamepadAxis(int pad, int axis) const { return cur_.padAxis(pad, axis); }

std::string Host::CreateAudioPlayer(int rate, AudioReader& reader, int bufferMs) {
  reader_ = &reader;
  audioRate_ = rate;
  audioFrames_ = rate * bufferMs / 1000;
  return {};
}

// The input as Update sees it for one tick. From the devices, a key or
// button that went down and up again since the last tick still counts as
// pressed for one tick; from a script, exactly what it holds.
void Host::sampleInput() {
  if (scripted) {
    before_.assign(cur_.touches.begin(), cur_.touches.end());  // keeps its storage
    scripted(ticks_, cur_);
    began_.clear();
    for (const Touch& t : cur_.touches) {
      bool old = false;
      for (const Touch& b : before_) old = old || b.id == t.id;
      if (!old) began_.push_back(t);
    }
  } else {
    for (int k = 0; k < kKeyCount; ++k) cur_.keys[k] = held_[k] || downSince_[k];
    cur_.left = leftHeld_ || leftSince_;
    cur_.cursor = mouse_;
    began_.swap(pendingTouches_);
    pendingTouches_.clear();
    cur_.pads.clear();
    if (emscripten_sample_gamepad_data() == EMSCRIPTEN_RESULT_SUCCESS) {
      const int n = emscripten_get_num_gamepads();
      for (int i = 0; i < n; ++i) {
        EmscriptenGamepadEvent g{};
        if (emscripten_get_gamepad_status(i, &g) != EMSCRIPTEN_RESULT_SUCCESS || !g.connected) continue;
        headless::Pad p;
        p.standard = std::strcmp(g.mapping, "standard") == 0;
        for (int b = 0; b < kPadButtons && b < g.numButtons; ++b)
          p.buttons[b] = g.digitalButton[b] || g.analogButton[b] > 0.5;
        for (int a = 0; a < kPadAxes && a < g.numAxes; ++a) p.axes[a] = g.axis[a];
        cur_.pads.push_back(p);
      }
    }
    if (touched) touched(cur_);
  }
  downSince_.fill(false);
  leftSince_ = false;
  for (int k = 0; k < kKeyCount; ++k) keyDur_[k] = cur_.keys[k] ? keyDur_[k] + 1 : 0;
  leftDur_ = cur_.left ? leftDur_ + 1 : 0;
}

// One tick: input, Update, and the tick's share of audio (rate / TPS
// frames), pulled whether or not the page plays it so that the sound is
// the same however the ticks are driven. False when the game ended.
bool Host::tick() {
  if (ended_ || !game_) return false;
  sampleInput();
  ++ticks_;
  game_->Layout(window_.w, window_.h);
  const Result r = game_->Update();
  if (r.code == Result::Terminate) {
    end({});
    return false;
  }
  if (r.code == Result::Fail) {
    end(r.error.empty() ? std::string("the game stopped") : r.error);
    return false;
  }
  tickAudio_.clear();
  if (reader_ && audioOn_) {
    const std::size_t want = static_cast<std::size_t>(audioRate_ / tps_) * 4;
    tickAudio_.resize(want);
    tickAudio_.resize(reader_->Read(tickAudio_.data(), want));
    audioTotal_ += tickAudio_.size() / 4;
  }
  return true;
}

// The picture after a tick, drawn as the headless backend draws it.
void Host::draw() {
  const Size s = game_->Layout(window_.w, window_.h);
  // Draw sets every pixel: the image is not cleared in between.
  if (screen_.Width() != s.w || screen_.Height() != s.h) screen_.Resize(s.w, s.h);
  game_->Draw(screen_);
  logical_ = s;
}

void Host::present() {
  if (screen_.Width() == 0) return;
  pagePresent(screen_.Pixels().data(), screen_.Width(), screen_.Height(), integer_ ? 1 : 0);
}

void Host::end(const std::string& error) {
  ended_ = true;
  emscripten_cancel_main_loop();
  if (onEnd) onEnd(error);
}

bool Host::Step(int n) {
  if (n < 0 || n > kMaxStep) return false;
  for (int i = 0; i < n; ++i) {
    if (!tick()) return false;
    draw();
  }
  present();
  return true;
}

void Host::frameCallback(void* p) { self(p)->frame(); }

// One animation frame: the ticks the clock says are due (tps a second
// whatever the display's rate), then one drawing when any ran. After a
// stall (a hidden tab, a pause) the clock resumes from now instead of
// catching up, as the desktop loop does.
void Host::frame() {
  if (ended_) return;
  // Without the focus the clock goes on: the game holds its ticks itself
  // (see HasFocus). A hidden page gets no animation frames at all.
  if (paused_ || !visible_) {
    clockRunning_ = false;
    return;
  }
  const double now = emscripten_get_now();
  if (!clockRunning_) {
    base_ = now;
    done_ = 0;
    clockRunning_ = true;
  }
  long long due = static_cast<long long>((now - base_) * tps_ / 1000.0);
  if (due > done_ + 8) {
    base_ = now - static_cast<double>(done_) * 1000.0 / tps_;
    due = done_ + 1;
  }
  bool ticked = false;
  while (done_ < due) {
    if (!tick()) return;
    ++done_;
    ticked = true;
    if (!tickAudio_.empty()) pageAudio(tickAudio_.data(), static_cast<int>(tickAudio_.size()), gain_);
  }
  if (ticked) {
    draw();
    present();
  }
}

std::string Host::RunGame(GameObject& game) {
  game_ = &game;
  // Paced by the browser's animation frames; never returns here.
  emscripten_set_main_loop_arg(&Host::frameCallback, this, 0, EM_TRUE);
  return {};
}

}  // namespace vantor::platform::web
