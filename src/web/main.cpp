// vantor in a page: the application on the browser backend, with the
// settings folder in the browser's persistent storage, the ROM set a player
// dropped on the page (kept there too, or only for this visit when the
// storage is full) or else the embedded open set, the touch controls, and
// the calls the page's script makes (automation for tests, checking a
// dropped ROM set, saving before the page goes away).
#include <emscripten.h>
#include <sys/stat.h>

#include <array>
#include <memory>
#include <string>

#include "app/app.h"
#include "app/controls.h"
#include "app/fatal.h"
#include "assets/roms.h"
#include "game/cells.h"
#include "headless/feeder.h"
#include "headless/keyscript.h"
#include "headless/trace.h"
#include "platform/web/host.h"

namespace {

// Where page.js mounts the browser's storage before main runs.
constexpr const char* kConfigDir = "/vantor";
constexpr const char* kStoredROM = "/romset/ravlin.zip";
// A set that could not be kept (the storage is full): page.js writes it
// here, in memory, for this visit.
constexpr const char* kVisitROM = "/visit/ravlin.zip";

// What the touch controls hold: a bit per input (Action), and the stick's
// direction as a pad's left stick (-1, 0 or 1 on each axis).
struct Touches {
  bool seen = false;  // the controls were ever used
  std::uint32_t held = 0;
  double lx = 0, ly = 0;
};
static_assert(vantor::app::kActionCount <= 32);

// The touch controls as the devices of one tick: a standard pad of their
// own whose left stick is the touch stick and whose buttons are the first
// pad button the mapping gives each held input; an input without a pad
// button gets its first key instead. So a touch stick reaches the ports
// exactly as a pad's stick does, and the controls follow any remapping.
void addTouches(const Touches& t, const vantor::app::Controls& c, vantor::platform::headless::Input& in) {
  if (!t.seen) return;
  vantor::platform::headless::Pad pad;
  pad.axes[0] = t.lx;
  pad.axes[1] = t.ly;
  for (int i = 0; i < vantor::app::kActionCount; ++i) {
    if (!(t.held >> i & 1)) continue;
    const vantor::app::Binding& b = c.in[i];
    if (b.nbuttons > 0) {
      pad.buttons[b.buttons[0]] = true;
    } else if (b.nkeys > 0) {
      in.set(b.keys[0], true);
    }
  }
  in.pads.push_back(pad);
}

// Everything the page's calls reach; page.js holds its address.
struct Page {
  vantor::platform::web::Host host;
  std::unique_ptr<vantor::app::App> app;
  std::unique_ptr<vantor::headless::KeyScript> script;
  std::unique_ptr<vantor::headless::Feeder> feeder;
  std::array<std::uint8_t, vantor::headless::kTraceRecord> record{};
  std::string text;  // the latest text a call returned
  Touches touches;
};

bool regularFile(const char* path) {
  struct stat st {};
  return ::stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

EM_JS(int, pageFlag, (const char* name), {
  return new URLSearchParams(location.search).has(UTF8ToString(name)) ? 1 : 0;
});
// `playing`: the machine stopped during play (not at start-up).
EM_JS(void, pageFatalJS, (const char* msg, int storedROM, int playing), {
  Module.vantorPage.fatal(UTF8ToString(msg), storedROM !== 0, playing !== 0);
});
// The stop's line, and on a line of its own the advice the desktop gives.
void pageFatal(const std::string& msg, int storedROM, int playing) {
  std::string text = msg;
  if (const std::string_view advice = vantor::app::FatalAdvice(msg); !advice.empty()) {
    text += '\n';
    text += advice;
  }
  pageFatalJS(text.c_str(), storedROM, playing);
}
EM_JS(void, pageEnded, (), { Module.vantorPage.ended(); });
EM_JS(void, pageReady, (Page* page, int storedROM), { Module.vantorPage.ready(page, storedROM !== 0); });

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE int vantor_frame(Page* p) { return p->host.Ticks(); }

EMSCRIPTEN_KEEPALIVE void vantor_pause(Page* p, int on) { p->host.SetPaused(on != 0); }

EMSCRIPTEN_KEEPALIVE int vantor_paused(Page* p) { return p->host.Paused() ? 1 : 0; }

EMSCRIPTEN_KEEPALIVE int vantor_focused(Page* p) { return p->host.HasFocus() ? 1 : 0; }

// page.js refuses counts out of 0..kMaxStep before they get here.
EMSCRIPTEN_KEEPALIVE int vantor_step(Page* p, int n) { return p->host.Step(n) ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE int vantor_max_step() { return vantor::platform::web::Host::kMaxStep; }

// The number of an input by its options.json name (the bit touch.js sets
// for it), or -1.
EMSCRIPTEN_KEEPALIVE int vantor_action(const char* name) {
  vantor::app::Action a{};
  return vantor::app::ActionFromName(name, a) ? static_cast<int>(a) : -1;
}

// What the touch controls hold from now on (see addTouches).
EMSCRIPTEN_KEEPALIVE void vantor_touch(Page* p, int held, double lx, double ly) {
  p->touches.seen = true;
  p->touches.held = static_cast<std::uint32_t>(held);
  p->touches.lx = lx < -1 ? -1 : lx > 1 ? 1 : lx;
  p->touches.ly = ly < -1 ? -1 : ly > 1 ? 1 : ly;
}

// The layout a phone's orientation asks for: wide (1) or upright (0).
EMSCRIPTEN_KEEPALIVE void vantor_set_layout(Page* p, int wide) { p->app->landscape = wide != 0; }
EMSCRIPTEN_KEEPALIVE int vantor_wide(Page* p) { return p->app->landscape ? 1 : 0; }

// The current player's planes left (the touch controls vibrate when one
// is lost).
EMSCRIPTEN_KEEPALIVE int vantor_lives(Page* p) { return p->app->machine().rb(vantor::game::cell::Player); }

// Installs a key script for the ticks that follow; its frames count from
// power-on. Returns the parser's message, empty when the script is good
// (a bad script changes nothing).
EMSCRIPTEN_KEEPALIVE const char* vantor_run_script(Page* p, const char* text) {
  auto ks = std::make_unique<vantor::headless::KeyScript>();
  p->text = vantor::headless::ParseKeyScript(text, *ks);
  if (!p->text.empty()) return p->text.c_str();
  p->script = std::move(ks);
  p->feeder = std::make_unique<vantor::headless::Feeder>(*p->script);
  p->host.scripted = [p](int tick, vantor::platform::headless::Input& in) { p->feeder->Apply(tick, in); };
  return p->text.c_str();
}

// The trace record of the machine as the latest tick left it.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* vantor_state(Page* p) {
  vantor::headless::TraceRecord(p->app->machine(), p->record);
  return p->record.data();
}

EMSCRIPTEN_KEEPALIVE const std::uint8_t* vantor_pixels(Page* p) {
  return p->host.Screen().Pixels().data();
}
EMSCRIPTEN_KEEPALIVE int vantor_pixels_width(Page* p) { return p->host.Screen().Width(); }
EMSCRIPTEN_KEEPALIVE int vantor_pixels_height(Page* p) { return p->host.Screen().Height(); }

// The latest tick's samples (16-bit stereo) and the frames made so far.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* vantor_audio(Page* p) { return p->host.TickAudio().data(); }
EMSCRIPTEN_KEEPALIVE int vantor_audio_bytes(Page* p) { return static_cast<int>(p->host.TickAudio().size()); }
EMSCRIPTEN_KEEPALIVE double vantor_audio_frames(Page* p) { return static_cast<double>(p->host.AudioFrames()); }

// Checks a ROM set archive with the loader the game starts with; `name`
// is what the player knows the file as. Empty when it is good.
EMSCRIPTEN_KEEPALIVE const char* vantor_check_romset(Page* p, const char* path, const char* name) {
  vantor::assets::ROMs roms;
  const std::string e = vantor::assets::Load(path, roms);
  p->text = e.empty() ? std::string() : "loading " + std::string(name) + ": " + e;
  return p->text.c_str();
}

// The page is going away: save what a normal end would save.
EMSCRIPTEN_KEEPALIVE void vantor_save(Page* p) {
  if (p->app && p->app->started()) p->app->finishSaves();
}

}  // extern "C"

int main() {
  // The page lives as long as the tab: nothing here is ever destroyed.
  auto* p = new Page;
  // The runtime starts with a umask that masks every permission; files are
  // made as a desktop session makes them.
  ::umask(022);
  // A set kept for this visit comes before the one kept in storage.
  const bool visit = regularFile(kVisitROM);
  const bool stored = !visit && regularFile(kStoredROM);
  vantor::app::StartOptions o;
  // The set dropped for this visit comes before the kept one.
  if (visit) o.romset = kVisitROM;
  else if (stored) o.romset = kStoredROM;
  o.classic = pageFlag("classic");
  o.userConfig = false;
  o.configDir = kConfigDir;
  p->app = std::make_unique<vantor::app::App>(p->host);
  if (auto e = p->app->Start(o); !e.empty()) {
    pageFatal(e, stored ? 1 : 0, 0);
    return 0;
  }
  p->host.touched = [p](vantor::platform::headless::Input& in) { addTouches(p->touches, p->app->controls.mapping(), in); };
  p->host.onEnd = [p, stored](const std::string& e) {
    if (e.empty()) {
      p->app->finishSaves();
      pageEnded();
    } else {
      p->app->drainSaves();  // what was handed over still lands
      pageFatal(e, stored ? 1 : 0, 1);
    }
  };
  // With ?test the machine waits at tick 0 until the automation says.
  if (pageFlag("test")) p->host.SetPaused(true);
  pageReady(p, stored ? 1 : 0);
  p->app->Run();  // never returns: the browser's loop drives the game
  return 0;
}
