// The open ROM set in a running machine: load the generated set, boot a
// machine on it, drive its ports frame by frame, collect its events and
// sound commands, and an autopilot that flies the player's plane.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "assets/gfx.h"
#include "assets/roms.h"
#include "game/game.h"
#include "game/rommap.h"
#include "video/landscape.h"
#include "video/png.h"
#include "video/renderer.h"

namespace vantor::romsettest {

namespace rom = ::vantor::game::rom;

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
  // From power-on: the attract screen for 200 frames, a coin, and a
  // one-player start; false when the machine stopped.
  bool onePlayerGame() { return idle(200) && coin() && idle(60) && press(kStart1); }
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
  // Anything on course to collide within a second is dodged: from its
  // velocity relative to the plane (its own plus the scroll) the point of
  // closest approach is found, and the plane turns away from that point.
  // Otherwise the rescue object is chased, then the nearest target that
  // shots can destroy.
  const int cur = g.rb(0xA802);
  const bool boss = g.rb(0xAD0D) != 0;
  const int era = g.rb(0xAD04);
  auto word = [&](std::uint16_t a) { return static_cast<std::int16_t>(g.rw(a)) / 256.0; };
  auto table = [&](std::uint16_t t, int h, double& vy, double& vx) {
    vy = static_cast<std::int16_t>(g.rw(static_cast<std::uint16_t>(t + 2 * (h & 0xFF)))) / 256.0;
    vx = static_cast<std::int16_t>(g.rw(static_cast<std::uint16_t>(t + 2 * ((h - 64) & 0xFF)))) / 256.0;
  };
  const double sy = word(0xA808), sx = word(0xA80A);
  double want = -1, best = 1e9;
  for (int k = 1; k <= 14; ++k) {
    double dy, dx;
    if (!pos(k, dy, dx)) continue;
    const std::uint16_t rec = static_cast<std::uint16_t>(0xA800 + 16 * k);
    double vy = 0, vx = 0, reach = 16;
    if (k <= 4 || (era == 1 && k == 14)) {
      vy = word(rec + 10), vx = word(rec + 12), reach = 11;
    } else if (boss && (k == 10 || k == 11)) {
      if (k == 11) continue;
      vy = static_cast<std::int16_t>((g.rb(0xA8AC) << 8) | g.rb(0xA8AD)) / 256.0;
      vx = static_cast<std::int16_t>((g.rb(0xA8BC) << 8) | g.rb(0xA8BD)) / 256.0;
      reach = 28;
    } else if (k <= 11) {
      static constexpr std::uint16_t kPlaneTable[5] = {rom::Vel59D7.at, rom::Vel5E00.at, rom::Vel59D7.at, rom::Vel08FA.at, rom::Vel59D7.at};
      table(kPlaneTable[era % 5], g.rb(rec + 2), vy, vx);
    } else if (era == 1) {
      vy = word(rec + 10), vx = word(rec + 12), reach = 24;  // the bomber
    } else if (era == 0) {
      vy = g.rb(rec + 1) ? -1.5 : 1.5, vx = word(rec + 7);   // a falling object
    } else {
      table(era == 4 ? rom::Vel5E00.at : rom::Vel59D7.at, g.rb(rec + 2), vy, vx);
      vy *= 2, vx *= 2;
    }
    vy += sy, vx += sx;
    const double vv = vy * vy + vx * vx;
    const double t = vv > 1e-6 ? std::clamp(-(dy * vy + dx * vx) / vv, 0.0, 60.0) : 0.0;
    const double cy = dy + vy * t, cx = dx + vx * t;
    if (std::hypot(cy, cx) >= reach || t >= best) continue;
    best = t;
    if (std::hypot(cy, cx) > 2) {
      want = std::atan2(-cx, -cy) * 128.0 / 3.14159265358979;
    } else {
      const double along = std::atan2(vx, vy) * 128.0 / 3.14159265358979;
      auto off = [&](double h) { return std::abs(static_cast<std::int8_t>(static_cast<std::uint8_t>(static_cast<int>(std::lround(h)) - cur))); };
      want = off(along + 64) < off(along - 64) ? along + 64 : along - 64;
    }
  }
  if (want < -1e8 || best > 1e8) {
    best = 1e9;
    for (int k : {15, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}) {
      double dy, dx;
      if (!pos(k, dy, dx)) continue;
      double d = std::hypot(dy, dx);
      if (k == 15) d *= 0.4;
      if (k == 10 && boss && std::abs(dx) < 32) continue;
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
