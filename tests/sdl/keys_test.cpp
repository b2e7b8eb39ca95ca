// The SDL backend's keyboard: every named key arrives through SDL's event
// queue as that key and no other.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <set>
#include <string>

#include "platform/sdl/host.h"

namespace vantor::platform::sdl {
namespace {

TEST(SdlKeys, EveryKeyHasItsOwnScancode) {
  std::set<int> seen;
  for (int k = 0; k < kKeyCount; ++k) {
    const int sc = ScancodeOf(static_cast<Key>(k));
    EXPECT_NE(sc, SDL_SCANCODE_UNKNOWN) << kKeyNames[k];
    EXPECT_TRUE(seen.insert(sc).second) << kKeyNames[k] << " shares scancode " << sc;
    EXPECT_EQ(KeyOfScancode(sc), k) << kKeyNames[k];
  }
  EXPECT_EQ(KeyOfScancode(SDL_SCANCODE_AUDIOMUTE), static_cast<int>(Key::AudioVolumeMute));
  for (int bad : {-1, 0, int{SDL_NUM_SCANCODES}, int{SDL_SCANCODE_KP_HEXADECIMAL}})
    EXPECT_EQ(KeyOfScancode(bad), -1) << bad;
}

// Pushes one key's down and up events, waits for the tick that sees a
// key, checks that it is exactly that key, and goes on to the next one.
// (Several ticks may run before the loop polls the queue again.)
class KeyWalker final : public GameObject {
 public:
  explicit KeyWalker(Host& h) : h_(h) {}
  Result Update() override {
    if (pending_ >= 0) {
      bool any = false;
      for (int k = 0; k < kKeyCount; ++k) {
        const bool on = h_.IsKeyPressed(static_cast<Key>(k));
        any = any || on;
        if (on && k != pending_)
          wrong += std::string(kKeyNames[pending_]) + " seen as " + std::string(kKeyNames[k]) + "; ";
      }
      if (!any) {
        if (++waited_ > 2000) {
          wrong += std::string(kKeyNames[pending_]) + " never arrived";
          return Result::Done();
        }
        return Result::Ok();
      }
      if (h_.KeyPressDuration(static_cast<Key>(pending_)) != 1)
        wrong += std::string(kKeyNames[pending_]) + " not a new press; ";
    }
    if (++pending_ == kKeyCount) return Result::Done();
    waited_ = 0;
    push(SDL_KEYDOWN, pending_);
    push(SDL_KEYUP, pending_);
    return Result::Ok();
  }
  void Draw(Image&) override {}
  Size Layout(int, int) override { return {16, 16}; }

  std::string wrong;

 private:
  static void push(Uint32 type, int k) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = static_cast<SDL_Scancode>(ScancodeOf(static_cast<Key>(k)));
    SDL_PushEvent(&e);
  }
  Host& h_;
  int pending_ = -1;  // the key pushed last
  int waited_ = 0;    // ticks since it was pushed
};

TEST(SdlKeys, EveryKeyReachesTheGameThroughTheEventQueue) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  Host h;
  ASSERT_EQ(h.Init(), "");
  h.SetTPS(1000);
  KeyWalker w(h);
  ASSERT_EQ(h.RunGame(w), "");
  EXPECT_EQ(w.wrong, "");
}

}  // namespace
}  // namespace vantor::platform::sdl
