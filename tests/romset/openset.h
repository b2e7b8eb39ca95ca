// The open ROM set in a running machine: load the generated set, boot a
// machine on it, drive its ports frame by frame, collect its events and
// sound commands, and an autopilot that flies the player's plane.
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "assets/gfx.h"
#include "assets/roms.h"
#include "game/game.h"
#include "video/landscape.h"
#include "video/png.h"
#include "video/renderer.h"

namespace vantor::romsettest {

inline const char* kOpenSet = VANTOR_BINARY_DIR "/romset/ravlin.zip";
inline const char* kOpenFolder = VANTOR_BINARY_DIR "/romset/ravlin";

// Default DIP bank 1 (3 lives, bonus 10000 50000) and the 255-lives one.
constexpr std::uint8_t kDsw1Default = 0x4B;
constexpr std::uint8_t kDsw1Lives255 = 0x48;

// Port bits (active low).
constexpr std::uint8_t kCoin = 0x01, kStart1 = 0x08, kStart2 = 0x10;
constexpr std::uint8_t kLeft = 0x01, kRight = 0x02, kUp = 0x04, kDown = 0x08, kFire = 0x10;

struct Machine {
  assets::ROMs roms;
  game::Game g;
  std::vector<game::Event> events;
  std::vector<std::uint8_t> sounds;  // every command sent to the sound board
  int frame = 0;
  std::uint32_t lastIRQ = 0;

  static void onEvent(void* ctx, const game::Event& e) { static_cast<Machine*>(ctx)->events.push_back(e); }

  // Loads the open set and boots; empty on success.
  std::string start(std::uint8_t dsw1 = kDsw1Default, std::uint8_t dsw0 = 0xFF) {
    if (std::string e = assets::Load(kOpenSet, roms); !e.empty()) return e;
    g = game::Game{};
    g.SetROM(roms.Main);
    g.Dsw0 = dsw0;
    g.Dsw1 = dsw1;
    g.OnEvent = &Machine::onEvent;
    g.OnEventCtx = this;
    g.Boot();
    lastIRQ = g.SoundIRQ;
    return "";
  }
  // One frame with these (active-low) port values; false once stopped.
  bool step(std::uint8_t in0 = 0xFF, std::uint8_t in1 = 0xFF, std::uint8_t in2 = 0xFF) {
    g.In0 = in0;
    g.In1 = in1;
    g.In2 = in2;
    const bool ok = g.Frame();
    if (g.SoundIRQ != lastIRQ) sounds.push_back(g.SoundLatch);
    lastIRQ = g.SoundIRQ;
    ++frame;
    return ok;
  }
  // Runs n idle frames; false when the machine stopped.
  bool idle(int n) {
    for (int i = 0; i < n; ++i)
      if (!step()) return false;
    return true;
  }
  // A coin pressed for 4 frames, then released for 4.
  bool coin() {
    for (int i = 0; i < 4; ++i)
      if (!step(static_cast<std::uint8_t>(0xFF & ~kCoin))) return false;
    return idle(4);
  }
  bool press(std::uint8_t in0bit, int frames = 4) {
    for (int i = 0; i < frames; ++i)
      if (!step(static_cast<std::uint8_t>(0xFF & ~in0bit))) return false;
    return idle(2);
  }
  int count(int kind) const {
    int n = 0;
    for (const game::Event& e : events) n += e.Kind == kind;
    return n;
  }
  std::uint8_t state() const { return g.rb(0xA9AB); }
  std::uint8_t sub() const { return g.rb(0xA9AC); }
};

// The autopilot: turns toward the nearest enemy it can shoot and fires.
// Headings: 0 flies toward the left of the screen (sprite Y grows), 64
// downward (X grows); the joystick gives eight of them, and releasing it
// holds whatever heading the plane has reached, so the plane is steered
// past the wanted heading and let go on it.
inline std::uint8_t autopilot(const game::Game& g, int frame) {
  std::uint8_t in1 = 0xFF;
  if (frame & 1) in1 = static_cast<std::uint8_t>(in1 & ~kFire);  // a new press every second frame
  auto pos = [&](int k, double& dy, double& dx) {
    if (g.rb(static_cast<std::uint16_t>(0xA800 + 16 * k)) != 255) return false;
    const int y = g.rb(static_cast<std::uint16_t>(0xAA41 + 2 * k));
    const int x = g.rb(static_cast<std::uint16_t>(0xAA10 + 2 * k));
    if (y == 0 && x == 0) return false;
    dy = y - 120, dx = x - 132;
    if (k == 10 && g.rb(0xAD0D)) dy += 8;  // the boss: centre of its two sprites
    return true;
  };
  // Anything about to collide is dodged: turn square to it, on the side
  // nearer the present heading. Otherwise the rescue object is chased, then
  // the nearest target that shots can destroy.
  const int cur = g.rb(0xA802);
  double want = -1, best = 1e9;
  const bool boss = g.rb(0xAD0D) != 0;
  for (int k = 1; k <= 14; ++k) {
    double dy, dx;
    if (!pos(k, dy, dx)) continue;
    const double d = std::hypot(dy, dx);
    if (boss && k == 10) {
      // The boss crosses the screen sideways: keep out of its lane.
      if (std::abs(dx) < 28 && std::abs(dy) < 80 && d < best) best = d, want = dx > 0 ? 192 : 64;
      continue;
    }
    const double reach = k <= 4 ? 28 : k <= 11 ? 40 : 36;
    if (d < reach && d < best) {
      best = d;
      const double bearing = std::atan2(dx, dy) * 128.0 / 3.14159265358979;
      const double a = bearing + 64, b = bearing - 64;
      auto off = [&](double h) { return std::abs(static_cast<std::int8_t>(static_cast<std::uint8_t>(static_cast<int>(std::lround(h)) - cur))); };
      want = off(a) < off(b) ? a : b;
    }
  }
  if (want < -1e8 || best > 1e8) {
    best = 1e9;
    for (int k : {15, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}) {
      double dy, dx;
      if (!pos(k, dy, dx)) continue;
      double d = std::hypot(dy, dx);
      if (k == 15) d *= 0.4;
      if (d < best) best = d, want = std::atan2(dx, dy) * 128.0 / 3.14159265358979;
    }
    if (best > 1e8) return in1;
  }
  want = std::fmod(want + 512.0, 256.0);
  const int diff = static_cast<std::int8_t>(static_cast<std::uint8_t>(static_cast<int>(std::lround(want)) - cur));
  if (std::abs(diff) <= 4) return in1;
  const int aim = (static_cast<int>(std::lround(want)) + (diff > 0 ? 40 : -40)) & 0xFF;
  const int dir = ((aim + 16) / 32) & 7;  // nearest of the eight joystick headings
  static constexpr std::uint8_t kBits[8] = {kLeft, kLeft | kDown, kDown, kRight | kDown,
                                            kRight, kRight | kUp, kUp, kLeft | kUp};
  return static_cast<std::uint8_t>(in1 & ~kBits[dir]);
}

// Writes the machine's picture (portrait) to a PNG; empty on success.
inline std::string shot(video::Renderer& r, const game::Game& g, const std::string& path) {
  std::vector<std::uint8_t> px(video::kPicBytes);
  r.Draw(g, px);
  return video::WritePNG(path, px.data(), video::kPicW, video::kPicH);
}

}  // namespace vantor::romsettest
