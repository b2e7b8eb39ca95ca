// A game played in-process on the open ROM set and then replayed through
// the real application (vantor-headless's runner): the in-process machine
// records the ports of every frame and every event it reports; the ports
// become a key script, and the application run must report the same
// events on the same frames. Pictures of the application go to shots/ in
// the build folder.
#pragma once

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <png.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "headless/options.h"
#include "headless/runner.h"
#include "headless/trace.h"
#include "platform/files.h"
#include "romset/openset.h"
#include "support/romfixture.h"

namespace vantor::e2e {

using romsettest::kCoin;
using romsettest::kDown;
using romsettest::kFire;
using romsettest::kLeft;
using romsettest::kRight;
using romsettest::kStart1;
using romsettest::kStart2;
using romsettest::kUp;

inline const std::string kShots = VANTOR_BINARY_DIR "/shots";

inline std::string shotPath(const std::string& name) {
  ::mkdir(kShots.c_str(), 0755);
  return kShots + "/" + name + ".png";
}

// The joystick bits that turn the plane from heading cur toward want: it
// is steered past the wanted heading and let go on it, as the shared
// autopilot does.
inline std::uint8_t steer(int cur, double want) {
  want = std::fmod(want + 512.0, 256.0);
  const int w = static_cast<int>(std::lround(want)) & 0xFF;
  const int diff = static_cast<std::int8_t>(static_cast<std::uint8_t>(w - cur));
  if (std::abs(diff) <= 4) return 0;
  const int aim = (w + (diff > 0 ? 40 : -40)) & 0xFF;
  static constexpr std::uint8_t kBits[8] = {kLeft, kLeft | kDown, kDown, kRight | kDown,
                                            kRight, kRight | kUp, kUp, kLeft | kUp};
  return kBits[((aim + 16) / 32) & 7];
}

// The shared autopilot, except that it turns away from a flying stage
// boss (record 10, two sprites from 0xAA24/0xAA55) that comes within
// `range` pixels: ramming it destroys the boss but costs the life, and the
// stage then ends without being cleared. It goes on firing.
inline std::uint8_t pilot(const game::Game& g, int frame, double range) {
  const std::uint8_t in1 = romsettest::autopilot(g, frame);
  if (range <= 0 || g.rb(0xAD0D) == 0 || g.rb(0xA8A0) != 255) return in1;
  const double dy = g.rb(0xAA55) + 8 - 120.0, dx = g.rb(0xAA24) - 132.0;
  if (std::hypot(dy, dx) >= range) return in1;
  const double away = std::atan2(dx, dy) * 128.0 / 3.14159265358979 + 128;
  return static_cast<std::uint8_t>((in1 | 0x0F) & ~steer(g.rb(0xA802), away));
}

// The in-process machine with its recording. Player 2's port gets player
// 1's value, as the application's keyboard mapping does.
struct Rig {
  std::unique_ptr<romsettest::Machine> m = std::make_unique<romsettest::Machine>();
  std::vector<std::uint8_t> in0, in1;  // the ports of each frame
  std::vector<std::string> events;     // events lines, as the runner writes them
  std::vector<game::Event> counted;    // the events of frames that began in a game
  std::map<int, std::string> shots;    // frame -> picture name
  std::uint8_t dsw1 = romsettest::kDsw1Default, dsw0 = 0xFF;
  double bossRange = 0;  // the pilot's distance from the boss, 0: none

  std::string start(std::uint8_t d1 = romsettest::kDsw1Default, std::uint8_t d0 = 0xFF) {
    dsw1 = d1;
    dsw0 = d0;
    return m->start(d1, d0);
  }
  int frame() const { return m->frame; }
  game::Game& g() { return m->g; }
  std::uint8_t state() const { return m->state() & 3; }
  std::uint8_t sub() const { return m->sub() & 0x0F; }
  bool playing() const { return state() == 3 && sub() == 7; }

  bool step(std::uint8_t p0 = 0xFF, std::uint8_t p1 = 0xFF) {
    const int f = m->frame;
    const std::size_t before = m->events.size();
    const bool inGame = m->g.rb(0xAD30) != 0;
    in0.push_back(p0);
    in1.push_back(p1);
    const bool ok = m->step(p0, p1, p1);
    for (std::size_t i = before; i < m->events.size(); ++i) {
      events.push_back(headless::EventLine(f, m->events[i]));
      if (inGame) counted.push_back(m->events[i]);
    }
    return ok;
  }
  bool idle(int n) {
    for (int i = 0; i < n; ++i)
      if (!step()) return false;
    return true;
  }
  // A system-port button held for four frames, then released for four.
  bool press(std::uint8_t bit) {
    for (int i = 0; i < 4; ++i)
      if (!step(static_cast<std::uint8_t>(0xFF & ~bit))) return false;
    return idle(4);
  }
  // A control held for four frames (two of the initials routine's samples),
  // then released for eight.
  bool tap(std::uint8_t bits) {
    for (int i = 0; i < 4; ++i)
      if (!step(0xFF, static_cast<std::uint8_t>(0xFF & ~bits))) return false;
    return idle(8);
  }
  bool fly() { return step(0xFF, pilot(m->g, m->frame, bossRange)); }
  // Asks for a picture of the application after this frame's draw.
  void shotAt(int f, const std::string& name) { shots.emplace(f, name); }
  void shotNow(const std::string& name) { shotAt(m->frame - 1, name); }

  // The key script that holds the recorded ports.
  std::string keyScript() const {
    static const char* kSys[8] = {"Digit5", nullptr, nullptr, "Digit1", "Digit2", nullptr, nullptr, nullptr};
    static const char* kCtl[5] = {"ArrowLeft", "ArrowRight", "ArrowUp", "ArrowDown", "Z"};
    std::ostringstream o;
    std::string last = "-";
    for (std::size_t f = 0; f < in0.size(); ++f) {
      std::string keys;
      for (int b = 0; b < 8; ++b)
        if (kSys[b] && !(in0[f] & (1 << b))) keys += std::string(keys.empty() ? "" : ",") + kSys[b];
      for (int b = 0; b < 5; ++b)
        if (!(in1[f] & (1 << b))) keys += std::string(keys.empty() ? "" : ",") + kCtl[b];
      if (keys.empty()) keys = "-";
      if (keys != last) o << f << ' ' << keys << '\n';
      last = keys;
    }
    return o.str();
  }
};

// What the application run produced.
struct AppRun {
  std::string stop;                 // Run's result: empty when every frame ran
  std::vector<std::string> events;  // its events lines
  std::string trace;                // its trace, when asked for
  std::string stats;                // its stats.json
};

inline std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l + "\n");
  return out;
}

// Replays the rig's frames through the application, in the landscape
// layout with statistics (a fresh configuration folder), with the rig's
// DIP switches, taking the rig's pictures.
inline AppRun replay(const Rig& r, const std::string& name, bool withTrace = false) {
  AppRun out;
  const testing::TempDir tmp("e2e-" + name);
  const std::string dir = tmp.path();
  const std::string keys = dir + "/keys.txt", ev = dir + "/events.txt", tr = dir + "/trace.bin";
  if (std::string e = platform::WriteFileAtomic(keys, r.keyScript()); !e.empty()) {
    out.stop = e;
    return out;
  }
  char d0[8], d1[8];
  std::snprintf(d0, sizeof d0, "%02X", r.dsw0);
  std::snprintf(d1, sizeof d1, "%02X", r.dsw1);
  std::vector<std::string> args = {romsettest::kOpenSet, "--frames=" + std::to_string(r.in0.size()),
                                   "--keys=" + keys, "--events=" + ev, "--dsw0=" + std::string(d0),
                                   "--dsw1=" + std::string(d1), "--config-dir=" + dir + "/cfg"};
  if (withTrace) args.push_back("--trace=" + tr);
  for (const auto& [f, n] : r.shots) args.push_back("--screenshot=" + std::to_string(f) + ":" + shotPath(n));
  headless::Options o;
  if (std::string e = headless::ParseOptions(args, o); !e.empty()) {
    out.stop = "options: " + e;
    return out;
  }
  out.stop = headless::Run(o);
  std::string text;
  if (platform::ReadFile(ev, text)) out.events = lines(text);
  if (withTrace) platform::ReadFile(tr, out.trace);
  platform::ReadFile(dir + "/cfg/stats.json", out.stats);
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);  // the trace runs to tens of megabytes
  return out;
}

// The application reported exactly the rig's events, frame for frame.
inline void expectSameEvents(const Rig& r, const AppRun& a) {
  ASSERT_EQ(a.stop, "");
  EXPECT_EQ(a.events.size(), r.events.size());
  for (std::size_t i = 0; i < std::min(a.events.size(), r.events.size()); ++i) {
    ASSERT_EQ(a.events[i], r.events[i]) << "event " << i;
  }
}

// The application's lifetime statistics after one game from a fresh
// configuration folder are that game's events, counted per player.
inline void expectStatsOfGame(const Rig& r, const AppRun& a, int players) {
  nlohmann::json j = nlohmann::json::parse(a.stats, nullptr, false);
  ASSERT_FALSE(j.is_discarded()) << "stats.json: " << a.stats;
  for (int p = 0; p < 2; ++p) {
    int n[8] = {}, stage[5] = {}, chain = 0;
    for (const game::Event& e : r.counted) {
      if (e.Player != p || e.Kind < 1 || e.Kind > 7) continue;
      ++n[e.Kind];
      if (e.Kind == game::EventKill) {
        ++stage[e.Stage >= 0 && e.Stage <= 4 ? e.Stage : 0];
        chain = std::max(chain, e.N);
      }
    }
    const nlohmann::json& c = j[p == 0 ? "Life" : "Life2"];
    const std::string who = "player " + std::to_string(p + 1);
    EXPECT_EQ(c["Games"], p < players ? 1 : 0) << who;
    EXPECT_EQ(c["Shots"], n[game::EventShot]) << who;
    EXPECT_EQ(c["Hits"], n[game::EventHit]) << who;
    EXPECT_EQ(c["Kills"], n[game::EventKill]) << who;
    EXPECT_EQ(c["Bosses"], n[game::EventBoss]) << who;
    EXPECT_EQ(c["Rescued"], n[game::EventRescue]) << who;
    EXPECT_EQ(c["Deaths"], n[game::EventDeath]) << who;
    EXPECT_EQ(c["Cleared"], n[game::EventStageClear]) << who;
    EXPECT_EQ(c["BestChain"], chain) << who;
    for (int k = 0; k < 5; ++k) EXPECT_EQ(c["Stage"][k], stage[k]) << who << ", era " << k;
  }
}

// A PNG read back as RGBA.
struct Picture {
  int w = 0, h = 0;
  std::vector<std::uint8_t> px;
  std::uint32_t at(int x, int y) const {
    const std::uint8_t* p = &px[4 * (static_cast<std::size_t>(y) * w + x)];
    return p[0] << 16 | p[1] << 8 | p[2];
  }
  // Pixels of the rectangle that are not black.
  int lit(int x0, int y0, int x1, int y1) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += at(x, y) != 0;
    return n;
  }
  // The most common colour of the rectangle.
  std::uint32_t commonest(int x0, int y0, int x1, int y1) const {
    std::map<std::uint32_t, int> n;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) ++n[at(x, y)];
    std::uint32_t best = 0;
    int most = -1;
    for (const auto& [c, k] : n)
      if (k > most) best = c, most = k;
    return best;
  }
};

inline bool readPNG(const std::string& path, Picture& out) {
  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&img, path.c_str())) return false;
  img.format = PNG_FORMAT_RGBA;
  out.w = static_cast<int>(img.width);
  out.h = static_cast<int>(img.height);
  out.px.assign(PNG_IMAGE_SIZE(img), 0);
  const bool ok = png_image_finish_read(&img, nullptr, out.px.data(), 0, nullptr) != 0;
  png_image_free(&img);
  return ok;
}

// The landscape frame's player blocks: score, stage number and the two
// icon strips of player 1 (left) and player 2 (right).
constexpr int kBlockY0 = 28, kBlockY1 = 84;
constexpr int kP1X0 = 16, kP1X1 = 76, kP2X0 = 320, kP2X1 = 380;

}  // namespace vantor::e2e
