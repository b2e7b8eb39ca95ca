// The whole game on the open ROM set, in-process: the attract sequence
// with its demonstrations, a one-player game flown by the autopilot through
// all five eras, game over with initials, and a two-player game. Pictures
// of what it shows go to the build folder (romset-shots/).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <map>
#include <fstream>
#include <iterator>
#include <set>

#include "openset.h"
#include "game/rommap.h"

namespace vantor::romsettest {

namespace rom = ::vantor::game::rom;
namespace {

const std::string kShots = VANTOR_BINARY_DIR "/romset-shots";

std::string shotPath(const std::string& name) {
  mkdir(kShots.c_str(), 0755);
  return kShots + "/" + name + ".png";
}

TEST(OpenSetPlay, AttractCyclesThroughTitleScoresAndDemonstrations) {
  auto m = std::make_unique<Machine>();
  ASSERT_EQ(m->start(), "");
  auto r = video::Renderer::New(m->roms);
  std::vector<int> demoEras;
  int attractEntries = 0;
  bool sawTitle = false, sawTable = false, inDemo = false;
  std::uint8_t lastState = 0;
  for (int f = 0; f < 20000; ++f) {
    ASSERT_TRUE(m->step()) << m->g.StopMessage();
    const std::uint8_t st = m->state() & 3;
    if (st == 1 && lastState != 1) ++attractEntries;
    lastState = st;
    // The title: the big letters of text 20 in video RAM.
    if (st == 1 && m->sub() == 4 && !sawTitle) {
      sawTitle = true;
      EXPECT_EQ(shot(*r, m->g, shotPath("title")), "");
    }
    if (st == 1 && m->sub() == 6 && !sawTable) {
      sawTable = true;
      // Entry 0's rank label "1ST" at 0xA711 in colour 20.
      EXPECT_EQ(m->g.rb(0xA711), m->g.rb(rom::RankLabels.at));
      EXPECT_EQ(m->g.rb(0xA311), 20);
      EXPECT_EQ(shot(*r, m->g, shotPath("highscores")), "");
    }
    const bool demo = st == 3 && m->g.rb(0xAD30) == 0 && (m->sub() & 0x0F) == 7;
    if (demo && !inDemo) {
      demoEras.push_back(m->g.rb(0xAD04));
      if (demoEras.size() <= 3) {
        ASSERT_TRUE(m->idle(120));
        EXPECT_EQ(shot(*r, m->g, shotPath("demo-era" + std::to_string(demoEras.back()))), "");
      }
    }
    inDemo = demo || (st == 3 && inDemo);
    if (st != 3) inDemo = false;
  }
  EXPECT_TRUE(sawTitle);
  EXPECT_TRUE(sawTable);
  ASSERT_GE(demoEras.size(), 3u);
  EXPECT_EQ(demoEras[0], 1);
  EXPECT_EQ(demoEras[1], 2);
  EXPECT_EQ(demoEras[2], 3);
  EXPECT_GE(attractEntries, 4);  // power-on plus a return after every demonstration
}

// Each demonstration after power-on (eras 1, 2, 3) is worth watching: its
// plane flies for ten seconds or more, turning both ways, and shoots
// planes down before it is caught and the attract sequence returns.
TEST(OpenSetPlay, EveryDemonstrationFliesAWhileAndShootsPlanesDown) {
  auto m = std::make_unique<Machine>();
  ASSERT_EQ(m->start(), "");
  struct Demo {
    int era = -1, frames = 0, kills = 0, left = 0, right = 0;
  };
  std::vector<Demo> demos;
  bool flying = false;
  std::uint8_t heading = 0;
  std::size_t seen = 0;
  for (int f = 0; f < 12000 && demos.size() < 4; ++f) {
    ASSERT_TRUE(m->step()) << m->g.StopMessage();
    const std::uint8_t st = m->state() & 3;
    const bool demo = st == 3 && m->g.rb(0xAD30) == 0;
    if (demo && !flying && (m->sub() & 0x0F) == 7) {
      flying = true;
      demos.push_back(Demo{m->g.rb(0xAD04)});
      heading = m->g.rb(0xA802);
      seen = m->events.size();
    }
    if (!flying) continue;
    if (!demo) {
      flying = false;
      continue;
    }
    Demo& d = demos.back();
    ++d.frames;
    const std::uint8_t h = m->g.rb(0xA802);
    const int turn = static_cast<std::int8_t>(static_cast<std::uint8_t>(h - heading));
    d.left += turn < 0;
    d.right += turn > 0;
    heading = h;
    for (; seen < m->events.size(); ++seen) d.kills += m->events[seen].Kind == game::EventKill;
  }
  ASSERT_GE(demos.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    const Demo& d = demos[i];
    EXPECT_EQ(d.era, static_cast<int>(i) + 1);
    EXPECT_GE(d.frames, 600) << "era " << d.era;
    EXPECT_GE(d.kills, 5) << "era " << d.era;
    EXPECT_GE(d.left, 60) << "era " << d.era;
    EXPECT_GE(d.right, 60) << "era " << d.era;
  }
}

}  // namespace
}  // namespace vantor::romsettest

namespace vantor::romsettest {
namespace {

// Plays until `done` or `maxFrames`, the autopilot flying; takes pictures
// of each era, the boss and the beam on the way.
struct Flight {
  std::map<std::string, bool> taken;
  void maybeShot(video::Renderer& r, const Machine& m, const std::string& name) {
    if (taken[name]) return;
    taken[name] = true;
    EXPECT_EQ(shot(r, m.g, shotPath(name)), "");
  }
};

TEST(OpenSetPlay, OnePlayerGameClearsStagesAndWrapsTheEras) {
  auto m = std::make_unique<Machine>();
  ASSERT_EQ(m->start(kDsw1Lives255), "");
  auto r = video::Renderer::New(m->roms);
  ASSERT_TRUE(m->onePlayerGame());
  Flight fl;
  int startLevel = -1, maxLevel = -1;
  bool bonus = false, wrapped = false;
  std::set<int> eras;
  int playFrames = 0, dropAge = 0, firstClear = -1, firstClearEra = -1;
  std::size_t seen = 0;
  for (int f = 0; f < 200000 && !wrapped; ++f) {
    ASSERT_TRUE(m->step(0xFF, autopilot(m->g, m->frame))) << m->g.StopMessage();
    const int era = m->g.rb(0xAD04), sub = m->sub() & 0x0F;
    for (; seen < m->events.size(); ++seen) {
      if (m->events[seen].Kind != game::EventStageClear || firstClear >= 0) continue;
      firstClear = m->g.rb(0xAD01) - 1;  // the stage number has already been stepped
      firstClearEra = m->events[seen].Stage;
    }
    if ((m->state() & 3) == 3 && sub == 7) {
      ++playFrames;
      eras.insert(era);
      const int level = m->g.rb(0xACC0);
      if (startLevel < 0) startLevel = level;
      maxLevel = std::max(maxLevel, level);
      if (m->g.rb(0xAD03) & 1) bonus = true;
      const std::string e = "era" + std::to_string(era);
      if (m->g.rb(0xAD02) < 12 && !fl.taken[e]) fl.maybeShot(*r, *m, e);
      if (m->g.rb(0xAD0D) && m->g.rb(0xA8A0) == 255 && m->g.rb(0xAA24) > 40 && m->g.rb(0xAA24) < 200 && m->g.rb(0xAA55) > 60 && m->g.rb(0xAA55) < 180)
        fl.maybeShot(*r, *m, "boss-era" + std::to_string(era));
    }
    auto inView = [&](int k) {
      const int y = m->g.rb(static_cast<std::uint16_t>(0xAA41 + 2 * k)), x = m->g.rb(static_cast<std::uint16_t>(0xAA10 + 2 * k));
      return y > 40 && y < 200 && x > 40 && x < 220;
    };
    if (sub == 7 && m->g.rb(0xA8F0) == 255 && inView(15)) fl.maybeShot(*r, *m, "rescue");
    if (sub == 7 && era == 1 && m->g.rb(0xA8C0) == 255 && inView(12)) fl.maybeShot(*r, *m, "bomber");
    // The player's explosion as it blooms and fades (first death only).
    for (int st : {176, 168, 152, 144, 136, 128})
      if (m->g.rb(0xA800) == st && m->count(game::EventDeath) == 0) fl.maybeShot(*r, *m, "player-explosion-" + std::to_string(st));
    // A dropped object, once it has fallen clear of the plane that dropped it.
    if (sub == 7 && era == 0 && m->g.rb(0xA8C0) == 255 && inView(12)) {
      if (++dropAge == 30) fl.maybeShot(*r, *m, "dropped-object");
    } else {
      dropAge = 0;
    }
    if (sub == 14 && m->g.rb(0xA9F0) == 1 && m->g.rb(0xA9F2) < 240 && (m->g.rb(0xA9F2) & 1) == 0) fl.maybeShot(*r, *m, "beam");
    if (m->g.rb(0xAD01) == 6 && era == 0) wrapped = true;
  }
  EXPECT_TRUE(wrapped);
  EXPECT_EQ(firstClear, 1);  // stage 1 ends with its boss down and the sky clear
  EXPECT_EQ(firstClearEra, 0);
  EXPECT_EQ(eras.size(), 5u);
  for (int k = 1; k <= 8; ++k) EXPECT_GT(m->count(k), 0) << "event kind " << k;
  EXPECT_GT(maxLevel, startLevel);
  EXPECT_TRUE(bonus);
}

}  // namespace
}  // namespace vantor::romsettest

namespace vantor::romsettest {
namespace {

// One press of the given control bits during initials entry: held over two
// of the routine's samples (it samples every second frame), then released
// long enough for the next press to count.
bool tap(Machine& m, std::uint8_t bits) {
  for (int i = 0; i < 4; ++i)
    if (!m.step(0xFF, static_cast<std::uint8_t>(0xFF & ~bits))) return false;
  return m.idle(8);
}

TEST(OpenSetPlay, QualifyingScoreTakesInitialsIntoTheTableAndTheAttract) {
  auto m = std::make_unique<Machine>();
  ASSERT_EQ(m->start(), "");
  auto r = video::Renderer::New(m->roms);
  ASSERT_TRUE(m->onePlayerGame());
  // Fly until the initials entry (sub-state 10) begins.
  int f = 0;
  for (; f < 100000 && !((m->state() & 3) == 3 && (m->sub() & 0x0F) == 10); ++f) {
    ASSERT_TRUE(m->step(0xFF, autopilot(m->g, m->frame))) << m->g.StopMessage();
    ASSERT_FALSE((m->state() & 3) == 1 && f > 1000) << "game over without a qualifying score, " << m->g.Score(0);
  }
  ASSERT_LT(f, 100000);
  EXPECT_GT(m->count(game::EventDeath), 2);
  // C (two steps right), A, then B (one step right).
  ASSERT_TRUE(tap(*m, kRight));
  ASSERT_TRUE(tap(*m, kRight));
  EXPECT_EQ(shot(*r, m->g, shotPath("initials")), "");
  ASSERT_TRUE(tap(*m, kFire));
  ASSERT_TRUE(tap(*m, kFire));
  ASSERT_TRUE(tap(*m, kRight));
  ASSERT_TRUE(tap(*m, kFire));
  const std::uint8_t want[3] = {m->g.rb(static_cast<std::uint16_t>(rom::Letters.at + 2)), m->g.rb(rom::Letters.at),
                                m->g.rb(static_cast<std::uint16_t>(rom::Letters.at + 1))};
  int entry = -1;
  for (int k = 0; k < 5; ++k) {
    const std::uint16_t e = static_cast<std::uint16_t>(0xAB08 + 8 * k);
    if (m->g.rb(e + 4) == want[0] && m->g.rb(e + 5) == want[1] && m->g.rb(e + 6) == want[2]) entry = k;
  }
  ASSERT_GE(entry, 0) << "initials not in the table";
  // Back in the attract sequence, the table shows them on the entry's line.
  bool shown = false;
  for (int i = 0; i < 3000 && !shown; ++i) {
    ASSERT_TRUE(m->step());
    if ((m->state() & 3) == 1 && m->sub() == 6) {
      const std::uint16_t v = static_cast<std::uint16_t>(0xA711 + 2 * entry);
      shown = m->g.rb(v - 480) == want[0] && m->g.rb(v - 512) == want[1] && m->g.rb(v - 544) == want[2];
      if (shown) {
        EXPECT_EQ(shot(*r, m->g, shotPath("highscores-after-game")), "");
      }
    }
  }
  EXPECT_TRUE(shown);
}

TEST(OpenSetPlay, TwoPlayerGameAlternatesOnDeathsAndShowsBothPanels) {
  auto m = std::make_unique<Machine>();
  ASSERT_EQ(m->start(), "");
  auto r = video::Renderer::New(m->roms);
  ASSERT_TRUE(m->idle(200));
  ASSERT_TRUE(m->coin());
  ASSERT_TRUE(m->coin());
  ASSERT_TRUE(m->idle(60));
  ASSERT_TRUE(m->press(kStart2));
  // After each death while the other player still has lives, the next
  // turn is the other player's.
  int switches = 0, expectPlayer = -1;
  std::size_t seen = 0;
  bool bothPanels = false, inTurn = false;
  std::vector<std::uint8_t> frame(video::kFrameBytes), panel(video::kPicBytes);
  for (int f = 0; f < 100000 && (m->state() & 3) == 3 && m->g.rb(0xAD30); ++f) {
    ASSERT_TRUE(m->step(0xFF, autopilot(m->g, m->frame))) << m->g.StopMessage();
    for (; seen < m->events.size(); ++seen) {
      const game::Event& e = m->events[seen];
      if (e.Kind != game::EventDeath) continue;
      const int other = e.Player ^ 1;
      expectPlayer = m->g.rb(other ? 0xAD20 : 0xAD10) ? other : -1;
    }
    const bool playing = (m->sub() & 0x0F) == 7;
    if (playing && !inTurn && expectPlayer >= 0) {
      EXPECT_EQ(m->g.rb(0xAD32), expectPlayer) << "frame " << m->frame;
      ++switches;
      expectPlayer = -1;
    }
    inTurn = playing;
    if (!bothPanels && playing && switches >= 1 && r->DrawPlayerHUD(m->g, 0, panel) && r->DrawPlayerHUD(m->g, 1, panel)) {
      bothPanels = true;
      r->DrawLandscape(m->g, frame);
      EXPECT_EQ(video::WritePNG(shotPath("landscape-two-players"), frame.data(), video::kFrameW, video::kFrameH), "");
    }
  }
  EXPECT_GE(switches, 3);
  EXPECT_TRUE(bothPanels);
  EXPECT_EQ(m->g.rb(0xAD30), 0);  // the game ended
}

}  // namespace
}  // namespace vantor::romsettest

namespace vantor::romsettest {
namespace {

// The loudness of a 48 000 Hz 16-bit stereo WAV file (44-byte header), one
// value per second.
std::vector<double> loudness(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::string d((std::istreambuf_iterator<char>(f)), {});
  std::vector<double> out;
  if (d.size() < 44) return out;
  const std::size_t n = (d.size() - 44) / 2;
  auto at = [&](std::size_t i) {
    return static_cast<std::int16_t>(static_cast<std::uint8_t>(d[44 + 2 * i]) | (static_cast<std::uint8_t>(d[45 + 2 * i]) << 8));
  };
  for (std::size_t s = 0; s + 96000 <= n; s += 96000) {
    double sum = 0;
    for (std::size_t i = s; i < s + 96000; ++i) sum += static_cast<double>(at(i)) * at(i);
    out.push_back(std::sqrt(sum / 96000));
  }
  return out;
}

// vantor-headless on the open set: a coin, a one-player start and a few
// shots, recorded as sound, with pictures of the statistics frame and the
// DIP switch screen.
TEST(OpenSetHeadless, GameStartPlaysTheTuneAndTheEffects) {
  const std::string exe = VANTOR_BINARY_DIR "/vantor-headless";
  struct stat st{};
  if (stat(exe.c_str(), &st) != 0) FAIL() << "vantor-headless not built";
  const std::string keys = kShots + "/gamestart.keys";
  mkdir(kShots.c_str(), 0755);
  {
    std::ofstream k(keys);
    k << "100 Digit5\n106 -\n160 Digit1\n166 -\n";
    for (int f = 700; f < 1200; f += 40) k << f << " Z\n" << f + 2 << " -\n";
  }
  const std::string wav = kShots + "/gamestart.wav";
  const std::string cmd = exe + " " + kOpenSet + " --frames=1300 --keys=" + keys + " --wav=" + wav +
                          " --screenshot=450:" + shotPath("landscape-statistics") + " > /dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  const std::vector<double> level = loudness(wav);
  ASSERT_GE(level.size(), 21u);
  EXPECT_LT(level[0], 10.0);                    // silence before the coin
  EXPECT_GT(level[1], 300.0);                   // the coin sound at 1.7 s
  for (int s = 3; s <= 5; ++s) EXPECT_GT(level[static_cast<std::size_t>(s)], 1000.0) << s;  // the tune
  EXPECT_GT(*std::max_element(level.begin() + 12, level.begin() + 20), 1000.0);  // shots and explosions
  // The DIP switch screen, opened with Tab in the attract sequence.
  const std::string dip = exe + " " + kOpenSet + " --frames=120 --keys=" + kShots + "/dip.keys --screenshot=110:" +
                          shotPath("dip-screen") + " > /dev/null";
  {
    std::ofstream k(kShots + "/dip.keys");
    k << "60 Tab\n62 -\n";
  }
  EXPECT_EQ(std::system(dip.c_str()), 0);
}

}  // namespace
}  // namespace vantor::romsettest
