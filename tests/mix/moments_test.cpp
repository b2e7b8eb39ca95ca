// Every moment of the game that the routines mark with sound bytes from
// the main image is heard in the open set: each byte pushed once per
// moment starts an effect or a tune that sounds, and the bytes of one
// moment start different ones (a repeated byte would only restart the
// first). Rewards stand out over steady fire. The tunes articulate
// repeated notes, shape their notes' volume, and the start tune is long.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "ear.h"
#include "assets/roms.h"
#include "game/rommap.h"
#include "sound/board.h"

namespace vantor::mixtest {

namespace rom = ::vantor::game::rom;
namespace {

struct Moment {
  const char* name;
  std::vector<std::uint16_t> bytes;  // main image addresses, in push order
};

// 0x07FE (the alarm) is also pushed every 32 frames from era 2 on; at a
// death it is the first of the explosion's bytes.
const std::vector<Moment> kMoments = {
    {"coin", {rom::SndCoin.at}},
    {"game start", {rom::SndGameStart.at}},
    {"bonus life", {rom::SndBonusLife.at}},
    {"stage cleared: beam start", {rom::SndBeam.at}},
    {"beam returned", {rom::SndBack1.at, rom::SndBack2.at}},
    {"high score", {rom::SndHiScore.at}},
    {"player hit",
     {rom::SndAlarm.at, rom::SndExplode1.at, rom::SndExplode2.at, rom::SndExplode3.at, rom::SndBack1.at,
      rom::SndBack2.at}},
    {"boss destroyed",
     {rom::SndExplode1.at, rom::SndExplode2.at, rom::SndExplode3.at, rom::SndBack1.at, rom::SndBack2.at,
      rom::SndBossScore.at, rom::SndRescue.at}},
    {"player shot", {rom::SndShot.at}},
    {"formation arrives", {rom::SndArrival.at}},
    {"plane shot down", {rom::SndBoom1.at, rom::SndBoom2.at}},
    {"plane fires, eras 0-2", {rom::SndBullet.at}},
    {"plane fires, eras 3-4", {rom::SndShotHigh.at}},
    {"object dropped", {rom::SndDrop.at}},
    {"missile launched", {rom::SndLaunch.at, rom::SndMine.at}},
    {"mine laid", {rom::SndMine.at}},
    {"missile, mine or parachute hit", {rom::SndBurst.at}},
    {"rescue collected", {rom::SndRescue.at}},
};

class OpenSetSound : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    roms_ = new assets::ROMs;
    ASSERT_EQ(assets::Load(romsettest::kOpenSet, *roms_), "");
  }
  static void TearDownTestSuite() {
    delete roms_;
    roms_ = nullptr;
  }
  // RMS (dB) of the first `seconds` of a command on a fresh synthesizer,
  // or over a background of commands restarted every `every` frames.
  static double rms(std::vector<std::uint8_t> cmds, double seconds, std::uint8_t background = 0, int every = 6) {
    sound::Synth s(roms_->Sound, sound::kWavRate);
    std::array<float, 2 * kTick> buf{};
    double sq = 0;
    const int frames = static_cast<int>(seconds * 60);
    for (int f = 0; f < frames; ++f) {
      if (background && f % every == 0) s.Command(background);
      if (f < static_cast<int>(cmds.size())) s.Command(cmds[static_cast<std::size_t>(f)]);
      s.Render(buf.data(), kTick);
      for (int i = 0; i < kTick; ++i) sq += static_cast<double>(buf[2 * i]) * buf[2 * i];
    }
    return dB(std::sqrt(sq / (static_cast<double>(frames) * kTick)));
  }
  static std::uint8_t mainByte(std::uint16_t a) { return roms_->Main[a]; }
  static assets::ROMs* roms_;
};
assets::ROMs* OpenSetSound::roms_ = nullptr;

TEST_F(OpenSetSound, EveryMomentSoundsAndItsBytesStartDifferentSounds) {
  for (const Moment& m : kMoments) {
    std::set<std::uint8_t> seen;
    for (std::uint16_t a : m.bytes) {
      const std::uint8_t c = mainByte(a);
      EXPECT_TRUE(c >= 1 && c <= 27) << m.name << ": byte at " << std::hex << a << " is " << int{c};
      EXPECT_TRUE(seen.insert(c).second) << m.name << ": command " << int{c} << " twice";
      if (c >= 1 && c <= 27) {
        EXPECT_GT(rms({c}, 0.5), -45.0) << m.name << ": command " << int{c} << " is silent";
      }
    }
  }
}

// Moments a player must tell apart by ear: an enemy's launch is not the
// player's own shot, and a new high score is not the stage-clear jingle.
// Each pair's effects differ, and so does what they play (the periods and
// volumes of their first second on a bare board).
TEST_F(OpenSetSound, EnemyLaunchesAndTheHighScoreHaveSoundsOfTheirOwn) {
  auto heard = [&](std::uint8_t c) {
    sound::Board b(roms_->Sound);
    b.reset();
    b.Command(c);
    std::vector<int> out;
    for (int t = 0; t < 60; ++t) {
      b.Tick();
      for (int r = 0; r < 16; ++r) out.push_back(b.Reg[0][static_cast<std::size_t>(r)] | (b.Reg[1][static_cast<std::size_t>(r)] << 8));
    }
    return out;
  };
  const std::pair<std::uint16_t, std::uint16_t> pairs[] = {{rom::SndMine.at, rom::SndShot.at}, {rom::SndHiScore.at, rom::SndBeam.at}};
  for (auto [a, bb] : pairs) {
    EXPECT_NE(mainByte(a), mainByte(bb)) << std::hex << a << " and " << bb;
    EXPECT_NE(heard(mainByte(a)), heard(mainByte(bb))) << std::hex << a << " and " << bb;
    EXPECT_GT(rms({mainByte(a)}, 0.5), -45.0) << std::hex << a;
  }
}

TEST_F(OpenSetSound, RewardsStandOutOverSteadyFire) {
  const std::uint8_t shot = mainByte(rom::SndShot.at);
  const double fire = rms({}, 1.0, shot);
  for (std::uint16_t a : {rom::SndBonusLife.at, rom::SndRescue.at, rom::SndBossScore.at}) {
    const std::uint8_t c = mainByte(a);
    EXPECT_GT(rms({c}, 1.0, shot) - fire, 6.0) << "reward at " << std::hex << a << " (command " << std::dec << int{c} << ")";
  }
  // The shot is heard ten times a second: it stays well below the plane
  // explosion it leads to.
  EXPECT_LT(fire, rms({mainByte(rom::SndBoom1.at), mainByte(rom::SndBoom2.at)}, 1.0) - 6.0);
}

// A tune played on a bare board: per music slot, the period and volume of
// its channel after every tick, until every music slot has ended.
struct Played {
  std::array<std::vector<std::pair<int, int>>, 3> ch;  // (period, volume) per tick
  int ticks = 0;
};

Played play(const assets::ROMs& roms, std::uint8_t tune) {
  sound::Board b(roms.Sound);
  b.reset();
  b.Command(tune);
  Played p;
  for (int t = 0; t < 100000; ++t) {
    b.Tick();
    bool music = false;
    for (int i = 0; i < 3; ++i) {
      const auto& r = b.Reg[0];
      p.ch[static_cast<std::size_t>(i)].push_back({r[2 * i] | (r[2 * i + 1] & 0x0F) << 8, r[8 + i]});
      music |= b.RAM()[2 * i] >= 28 || b.RAM()[2 * i] == tune;
    }
    p.ticks = t + 1;
    if (t > 2 && !music) break;
  }
  return p;
}

TEST_F(OpenSetSound, TunesStrikeEveryNoteAndTheStartTuneIsLong) {
  // A game starts with a tune, and a cleared stage's beam with the other.
  ASSERT_TRUE(mainByte(rom::SndGameStart.at) == 26 || mainByte(rom::SndGameStart.at) == 27);
  ASSERT_TRUE(mainByte(rom::SndBeam.at) == 26 || mainByte(rom::SndBeam.at) == 27);
  EXPECT_NE(mainByte(rom::SndGameStart.at), mainByte(rom::SndBeam.at));
  for (std::uint8_t tune : {std::uint8_t{26}, std::uint8_t{27}}) {
    const Played p = play(*roms_, tune);
    for (std::size_t i = 0; i < 3; ++i) {
      const auto& c = p.ch[i];
      // A note is struck when its volume jumps up; a held pitch whose
      // volume never rises again is one note, however many the data has.
      int strikes = 0, longest = 0, held = 0, steps = 0;
      for (std::size_t t = 1; t < c.size(); ++t) {
        if (c[t].second > c[t - 1].second) ++strikes;
        steps += c[t].second < c[t - 1].second;
        held = c[t].first == c[t - 1].first && c[t].second <= c[t - 1].second && c[t].second > 0 ? held + 1 : 0;
        longest = std::max(longest, held);
      }
      EXPECT_GE(strikes, 6) << "tune " << int{tune} << " channel " << i;
      EXPECT_GE(steps, 2 * strikes) << "notes hold a flat volume, tune " << int{tune} << " channel " << i;
      // No note is held longer than a whole bar (32 periods of 10 ticks).
      EXPECT_LE(longest, 330) << "tune " << int{tune} << " channel " << i;
    }
    if (tune == mainByte(rom::SndGameStart.at)) {
      EXPECT_GE(p.ticks / 349.565, 6.0);
    }
  }
}

// Wherever a channel's sequence plays the same note twice in a row, the
// second is struck: the volume steps back up while the period stays.
TEST_F(OpenSetSound, RepeatedNotesAreStruckAgain) {
  for (std::uint8_t tune : {std::uint8_t{26}, std::uint8_t{27}}) {
    const Played p = play(*roms_, tune);
    for (std::size_t i = 0; i < 3; ++i) {
      // The repeats the data asks for (a rest between two notes parts them).
      int written = 0, last = -1;
      std::uint16_t q = static_cast<std::uint16_t>(roms_->Sound[0x0B6E + 10 * (tune - 26) + 2 * i] |
                                                   roms_->Sound[0x0B6F + 10 * (tune - 26) + 2 * i] << 8);
      for (int n = 0; n < 1000 && q < 0x1000; ++n) {
        const std::uint8_t g = roms_->Sound[q];
        if ((g & 0x1F) == 31) {
          if ((g >> 5) == 4 || (g >> 5) == 5 || (g >> 5) == 7) break;
          ASSERT_NE(g >> 5, 6) << "jumps are not followed here";
          q = static_cast<std::uint16_t>(q + 2);
          if ((g >> 5) == 0) last = -1;
          continue;
        }
        written += (g & 0x1F) != 0 && (g & 0x1F) == last;
        last = g & 0x1F;
        ++q;
      }
      int heard = 0;
      const auto& c = p.ch[i];
      for (std::size_t t = 1; t < c.size(); ++t) heard += c[t].first == c[t - 1].first && c[t].second > c[t - 1].second;
      EXPECT_GE(heard, written) << "tune " << int{tune} << " channel " << i;
      if (tune == mainByte(rom::SndGameStart.at) && i == 0) {
        EXPECT_GE(written, 2);  // the lead's repeated E5 and A5
      }
    }
  }
}

}  // namespace
}  // namespace vantor::mixtest
