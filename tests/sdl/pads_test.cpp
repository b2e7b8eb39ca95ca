// Gamepads through the real SDL backend, with SDL's virtual joysticks
// under the dummy video and audio drivers: the application in its loop,
// with pads plugged in and out while it runs.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/app.h"
#include "game/rommap.h"
#include "platform/files.h"
#include "platform/sdl/host.h"
#include "support/romfixture.h"

namespace vantor::app {

namespace rom = ::vantor::game::rom;
namespace {

// A virtual pad: a standard controller (SDL maps it by position) or a
// joystick SDL has no controller mapping for.
struct VirtualPad {
  int index = -1;
  SDL_Joystick* j = nullptr;
  SDL_JoystickID id = -1;

  bool attach(bool standard) {
    SDL_VirtualJoystickDesc d{};
    d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    d.type = standard ? SDL_JOYSTICK_TYPE_GAMECONTROLLER : SDL_JOYSTICK_TYPE_UNKNOWN;
    d.naxes = SDL_CONTROLLER_AXIS_MAX;
    d.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    d.name = standard ? "virtual pad" : "virtual stick";
    // Every standard button and axis, which SDL then maps by position.
    d.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
    d.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
    index = SDL_JoystickAttachVirtualEx(&d);
    if (index < 0) return false;
    j = SDL_JoystickOpen(index);
    id = j ? SDL_JoystickInstanceID(j) : -1;
    return j != nullptr;
  }
  void set(SDL_GameControllerButton b, bool on) { SDL_JoystickSetVirtualButton(j, b, on ? 1 : 0); }
  void detach() {
    // The device index of a virtual joystick can move as others go.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
      if (SDL_JoystickGetDeviceInstanceID(i) == id) {
        SDL_JoystickClose(j);
        j = nullptr;
        SDL_JoystickDetachVirtual(i);
        return;
      }
    }
  }
};

// One step of a script: its action, then the condition it waits for
// (checked after each tick), within a number of ticks.
struct Step {
  std::string what;
  std::function<void()> act;
  std::function<bool()> until;
  int within = 120;
};

// Runs the application with a script in front of every tick.
class Driver final : public platform::GameObject {
 public:
  Driver(App& a, std::vector<Step> steps) : a_(a), steps_(std::move(steps)) {}
  platform::Result Update() override {
    if (k_ < steps_.size() && !started_) {
      if (steps_[k_].act) steps_[k_].act();
      started_ = true;
      waited_ = 0;
    }
    const platform::Result r = a_.Update();
    ++ticks;
    if (k_ < steps_.size()) {
      if (steps_[k_].until()) {
        log += steps_[k_].what + " (" + std::to_string(waited_) + " ticks); ";
        ++k_;
        started_ = false;
      } else if (++waited_ > steps_[k_].within) {
        failed = steps_[k_].what;
        return platform::Result::Done();
      }
    } else if (endWhenDone) {
      return platform::Result::Done();
    }
    return r;
  }
  void Draw(platform::Image& s) override { a_.Draw(s); }
  platform::Size Layout(int w, int h) override { return a_.Layout(w, h); }

  bool done() const { return k_ == steps_.size(); }
  std::string failed, log;
  bool endWhenDone = true;
  int ticks = 0;

 private:
  App& a_;
  std::vector<Step> steps_;
  std::size_t k_ = 0;
  bool started_ = false;
  int waited_ = 0;
};

class Pads : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The dummy driver's window never has the input focus, and SDL keeps
    // pads quiet for unfocused windows unless told otherwise.
    setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
    testing::RomFixture f;
    f.jump(rom::BootJumps.at, 0, 0x15B5);  // the machine idles frame after frame
    f.writeFolder(dir + "/set");
  }
  std::string start() {
    if (auto e = host.Init(); !e.empty()) return e;
    StartOptions o;
    o.romset = dir + "/set";
    o.userConfig = false;
    o.configDir = dir + "/cfg";
    a = std::make_unique<App>(host);
    if (auto e = a->Start(o); !e.empty()) return e;
    host.SetTPS(600);  // the same ticks, ten times as fast
    return {};
  }
  // Press (and hold until the application has seen it), then release.
  void tap(std::vector<Step>& s, VirtualPad& p, SDL_GameControllerButton b, int button,
           const std::string& what) {
    s.push_back({what, [&p, b] { p.set(b, true); }, [this, button] { return a->input.pad().buttons[button]; }});
    s.push_back({what + " released", [&p, b] { p.set(b, false); },
                 [this, button] { return !a->input.pad().buttons[button]; }});
  }
  testing::TempDir tmp{"pads"};
  std::string dir = tmp.path();
  platform::sdl::Host host;
  std::unique_ptr<App> a;
};

TEST_F(Pads, HotPlugCombineUnplugAndUnmappedPads) {
  ASSERT_EQ(start(), "");
  EXPECT_STREQ(SDL_GetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS), "0");
  VirtualPad stick, p1, p2;
  int quiet = 0;
  std::vector<Step> s;
  s.push_back({"a joystick without a standard mapping is ignored",
               [&] {
                 ASSERT_TRUE(stick.attach(false));
                 stick.set(SDL_CONTROLLER_BUTTON_A, true);
               },
               [&] { return host.GamepadCount() == 0 && a->g->In1 == 0xFF && ++quiet > 30; }, 60});
  s.push_back({"a pad plugged in is used at once",
               [&] {
                 ASSERT_TRUE(p1.attach(true));
                 p1.set(SDL_CONTROLLER_BUTTON_A, true);  // bottom: fire
               },
               [&] { return a->g->In1 == 0xEF; }, 10});
  s.push_back({"two pads combine",
               [&] {
                 ASSERT_TRUE(p2.attach(true));
                 p2.set(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
               },
               [&] { return host.GamepadCount() == 2 && a->g->In1 == 0xED; }, 10});
  s.push_back({"unplugging releases its buttons", [&] { p1.detach(); },
               [&] { return host.GamepadCount() == 1 && a->g->In1 == 0xFD; }, 10});
  s.push_back({"the last one too", [&] { p2.detach(); },
               [&] { return host.GamepadCount() == 0 && a->g->In1 == 0xFF; }, 10});
  // Buttons by position: X (left) starts two players, Y (top) as well, B fires.
  s.push_back({"X by position",
               [&] {
                 ASSERT_TRUE(p1.attach(true));
                 p1.set(SDL_CONTROLLER_BUTTON_X, true);
               },
               [&] { return a->g->In0 == 0xEF && a->g->In1 == 0xFF; }, 10});
  s.push_back({"B by position",
               [&] {
                 p1.set(SDL_CONTROLLER_BUTTON_X, false);
                 p1.set(SDL_CONTROLLER_BUTTON_B, true);
               },
               [&] { return a->g->In0 == 0xFF && a->g->In1 == 0xEF; }, 10});
  s.push_back({"released", [&] { p1.set(SDL_CONTROLLER_BUTTON_B, false); },
               [&] { return a->g->In1 == 0xFF; }, 10});
  Driver d(*a, std::move(s));
  ASSERT_EQ(host.RunGame(d), "");
  EXPECT_EQ(d.failed, "") << d.log;
  EXPECT_TRUE(d.done()) << d.log;
}

// A button pressed and released between two ticks (both events arrive
// before the next tick) is held for that one tick, then released.
TEST_F(Pads, ATapBetweenTwoTicksIsHeldForOneTick) {
  ASSERT_EQ(start(), "");
  VirtualPad p;
  std::vector<Step> s;
  int quiet = 0;
  s.push_back({"plugged", [&] { ASSERT_TRUE(p.attach(true)); }, [&] { return host.GamepadCount() == 1; }, 10});
  s.push_back({"settled", nullptr, [&] { return a->g->In1 == 0xFF && ++quiet > 20; }, 60});
  s.push_back({"tapped between two ticks",
               [&] {
                 // The device's press and release, both queued before the
                 // next tick; its state reads released by then.
                 for (Uint32 type : {SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLERBUTTONUP}) {
                   SDL_Event e{};
                   e.type = type;
                   e.cbutton.which = p.id;
                   e.cbutton.button = SDL_CONTROLLER_BUTTON_A;
                   e.cbutton.state = type == SDL_CONTROLLERBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
                   ASSERT_EQ(SDL_PushEvent(&e), 1);
                 }
               },
               [&] { return a->g->In1 == 0xEF; }, 20});
  s.push_back({"released at the next tick", nullptr, [&] { return a->g->In1 == 0xFF; }, 0});
  Driver d(*a, std::move(s));
  ASSERT_EQ(host.RunGame(d), "");
  EXPECT_EQ(d.failed, "") << d.log;
  EXPECT_TRUE(d.done()) << d.log;
}

TEST_F(Pads, SelectAndStartHeldOneSecondQuit) {
  ASSERT_EQ(start(), "");
  VirtualPad p;
  int from = -1;
  std::vector<Step> s;
  s.push_back({"plugged", [&] { ASSERT_TRUE(p.attach(true)); }, [&] { return host.GamepadCount() == 1; }, 10});
  Driver* dp = nullptr;
  s.push_back({"held",
               [&] {
                 p.set(SDL_CONTROLLER_BUTTON_BACK, true);
                 p.set(SDL_CONTROLLER_BUTTON_START, true);
               },
               [&] {
                 if (from < 0 && a->input.quitHeld() > 0) from = dp->ticks;
                 return false;  // the application ends the loop itself
               },
               200});
  Driver d(*a, std::move(s));
  dp = &d;
  d.endWhenDone = false;
  ASSERT_EQ(host.RunGame(d), "");
  EXPECT_EQ(d.failed, "") << "the loop did not end: " << d.log;
  ASSERT_GE(from, 0);
  EXPECT_EQ(d.ticks - from, 59) << "one second of ticks with both held";
}

TEST_F(Pads, RemappedButtonsAndTheControlsScreenByPadAlone) {
  platform::MakeDirs(dir + "/cfg");
  platform::WriteFileAtomic(dir + "/cfg/options.json", R"({"pad": {"Fire": [3]}})");
  ASSERT_EQ(start(), "");
  VirtualPad p;
  int quiet = 0;
  std::vector<Step> s;
  s.push_back({"plugged", [&] { ASSERT_TRUE(p.attach(true)); }, [&] { return host.GamepadCount() == 1; }, 10});
  s.push_back({"A fires nothing", [&] { p.set(SDL_CONTROLLER_BUTTON_A, true); },
               [&] { return a->input.pad().buttons[padbtn::A] && a->g->In1 == 0xFF && ++quiet > 20; }, 60});
  s.push_back({"Y fires",
               [&] {
                 p.set(SDL_CONTROLLER_BUTTON_A, false);
                 p.set(SDL_CONTROLLER_BUTTON_Y, true);
               },
               [&] { return a->g->In1 == 0xEF; }, 10});
  s.push_back({"Y released", [&] { p.set(SDL_CONTROLLER_BUTTON_Y, false); },
               [&] { return a->g->In1 == 0xFF; }, 10});
  tap(s, p, SDL_CONTROLLER_BUTTON_LEFTSTICK, padbtn::L3, "DIP screen");
  s.push_back({"DIP screen open", nullptr, [&] { return a->dip->Open; }, 5});
  tap(s, p, SDL_CONTROLLER_BUTTON_DPAD_UP, padbtn::Up, "to the CONTROLS button");
  tap(s, p, SDL_CONTROLLER_BUTTON_A, padbtn::A, "CONTROLS");
  s.push_back({"CONTROLS screen open", nullptr, [&] { return a->controls.open(); }, 5});
  for (int i = 0; i < 7; ++i) tap(s, p, SDL_CONTROLLER_BUTTON_DPAD_DOWN, padbtn::Down, "down");
  s.push_back({"on Fire", nullptr, [&] { return a->controls.screen().Focus == static_cast<int>(Action::Fire); }, 5});
  tap(s, p, SDL_CONTROLLER_BUTTON_A, padbtn::A, "choose Fire");
  s.push_back({"waiting", nullptr, [&] { return a->controls.screen().Waiting > 0; }, 5});
  tap(s, p, SDL_CONTROLLER_BUTTON_X, padbtn::X, "the new button");
  s.push_back({"Fire on X", nullptr, [&] { return ButtonsText(a->controls.mapping()[Action::Fire]) == "X"; }, 5});
  tap(s, p, SDL_CONTROLLER_BUTTON_B, padbtn::B, "close CONTROLS");
  s.push_back({"back on the DIP screen", nullptr, [&] { return !a->controls.open() && a->dip->Open; }, 5});
  tap(s, p, SDL_CONTROLLER_BUTTON_B, padbtn::B, "close DIP");
  s.push_back({"playing", nullptr, [&] { return !a->dip->Open; }, 5});
  s.push_back({"X fires", [&] { p.set(SDL_CONTROLLER_BUTTON_X, true); }, [&] { return a->g->In1 == 0xEF; }, 10});
  Driver d(*a, std::move(s));
  ASSERT_EQ(host.RunGame(d), "");
  EXPECT_EQ(d.failed, "") << d.log;
  EXPECT_TRUE(d.done()) << d.log;
  std::string saved;
  ASSERT_TRUE(platform::ReadFile(dir + "/cfg/options.json", saved));
  EXPECT_EQ(nlohmann::json::parse(saved)["pad"], nlohmann::json::parse(R"({"Fire": [2]})"));
}

}  // namespace
}  // namespace vantor::app
