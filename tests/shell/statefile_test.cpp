// Quick-state files kept from earlier versions of the program (of the open
// set kept beside them, tests/shell/states/ravlin.zip): they decode, write
// back byte for byte, hold the machine the run's trace showed, and play on
// as that run did. Crafted files with a right CRC but impossible fields
// are refused and kept as .bad, and the machine goes on untouched.
#include <cctype>
#include <cstring>
#include <filesystem>

#include "app/app.h"
#include "app/snapshot.h"
#include "assets/sha256.h"
#include "headless/trace.h"
#include "platform/headless/host.h"
#include "shell.h"

namespace vantor::shell {
namespace {

namespace fs = std::filesystem;

const std::string kStates = VANTOR_SOURCE_DIR "/tests/shell/states/";
const std::string kStatesSet = kStates + "ravlin.zip";

std::string hex(std::span<const std::uint8_t> bytes) {
  assets::Sha256 h;
  h.Add(bytes);
  return assets::DigestHex(h.Finish());
}
std::string hex(const std::string& s) {
  return hex({reinterpret_cast<const std::uint8_t*>(s.data()), s.size()});
}

std::string readAll(const std::string& path) {
  std::string s;
  EXPECT_TRUE(platform::ReadFile(path, s)) << path;
  return s;
}

std::span<const std::uint8_t> bytesOf(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// The ROM set digest a state file names (bytes 10-41).
assets::Digest digestOf(const std::string& file) {
  assets::Digest d{};
  std::memcpy(d.data(), file.data() + 10, d.size());
  return d;
}

// The inputs of the runs that wrote the files: attract alone, one player
// (the play() of shell.h), two players (two coins, then 2).
std::string attract(int) { return "-"; }
std::string twoPlayers(int f) {
  if ((f >= 30 && f < 34) || (f >= 50 && f < 54)) return "Digit5";
  if (f >= 90 && f < 94) return "Digit2";
  return f < 150 ? "-" : play(f);
}

// Each file was saved with F5 at the start of tick `tick` of its run, then
// the run went on 120 ticks: SHA-256 of the trace record before the save,
// of the 120 records after it and of their audio, as that run wrote them.
struct Kept {
  const char* name;
  int tick;
  std::string (*keys)(int);
  int players;
  bool playing;
  const char *atSave, *after, *audio;
} const kKept[] = {
    {"attract", 400, attract, 1, false,
     "08c9d3c3edff19ed40d4b8b92454f43d690bd43fe780a8388abc3a9ed613023b",
     "052047fb887bcf53e67bc7bb3d2fbc09954bb5cc8ed06681976bfbd7e6f07b8a",
     "fec9afb531a8e036eba1d81651896e1b2c1f78b0234dbadc8e7549563f09407b"},
    {"one-player", 1500, play, 1, true,
     "8bafe972563abdfad5ab9a021b5c37076d5d2371350c04335b6095724ba9f906",
     "1033ebdc43fd2dd03ceafb9eea694512b452846b9553c6d09a71979511f0bab8",
     "3983a29979016855471526b062d48df6dc1e2de3e1ca9b0371bdc19c1d0cf768"},
    {"two-players", 2200, twoPlayers, 2, true,
     "a76312486679255b0cf51de0a017bf2c5fe4ede306f1646cbd46c3c00ce85272",
     "62b3db72aba981d6750bbbddb554e7e55768f7fbd287923aff2b26ad4b337842",
     "fec9afb531a8e036eba1d81651896e1b2c1f78b0234dbadc8e7549563f09407b"},
};

TEST(StateFile, KeptFilesDecodeToTheirMachineAndEncodeByteForByte) {
  for (const Kept& k : kKept) {
    SCOPED_TRACE(k.name);
    const std::string file = readAll(kStates + k.name + ".state");
    app::Snapshot s;
    ASSERT_EQ(app::DecodeStateFile(bytesOf(file), digestOf(file), s), "");
    const auto again = app::EncodeStateFile(s, digestOf(file));
    EXPECT_TRUE(std::equal(again.begin(), again.end(), bytesOf(file).begin(), bytesOf(file).end()));
    auto g = std::make_unique<game::Game>();
    stats::Tracker t;
    std::uint32_t handOff = 0;
    app::Restore(s, *g, nullptr, handOff, t);
    std::array<std::uint8_t, headless::kTraceRecord> rec{};
    headless::TraceRecord(*g, rec);
    EXPECT_EQ(hex(rec), k.atSave);
    EXPECT_EQ(t.Players, k.players);
    EXPECT_EQ(t.Playing, k.playing);
    EXPECT_EQ(t.GameP[0].Games, k.playing ? 1 : 0);
  }
}

TEST(StateFile, KeptFilesLoadAndPlayOnAsTheirRunDid) {
  for (const Kept& k : kKept) {
    SCOPED_TRACE(k.name);
    const testing::TempDir dir("statefile");
    const std::string file = readAll(kStates + k.name + ".state");
    const std::string cfg = dir.path() + "/cfg";
    platform::MakeDirs(cfg + "/states");
    platform::WriteFileAtomic(cfg + "/states/" + assets::DigestHex(digestOf(file), 16) + ".state", file);
    // F9 at the start of tick 0 makes tick 0 repeat the saved tick.
    Outputs o;
    ASSERT_EQ(runIn(dir.path(), {kStatesSet, "--frames=120", "--config-dir=" + cfg}, script(120, [&](int f) {
                      const std::string g = k.keys(k.tick + f);
                      return f > 0 ? g : g == "-" ? std::string("F9") : "F9," + g;
                    }),
                    o),
              "");
    ASSERT_EQ(o.records(), 120);
    EXPECT_EQ(hex(o.trace), k.after);
    EXPECT_EQ(hex(o.wav.substr(44)), k.audio);
  }
}

// Files crafted from one-player.state, their CRC made right again.
struct Hostile {
  const char* name;
  const char* refusal;  // from the decoder, or empty when it decodes
} const kHostile[] = {
    {"hostile-stopped", "machine stopped"},          // the machine's stop flag set
    {"hostile-flag-two", "bad flag"},                // a flag byte (flip) of 2
    {"hostile-negative-games", "bad game figures"},  // player 1's games -1
    {"hostile-three-players", "bad player count"},   // 3 players
    {"hostile-nan-clock", "bad sound clock"},        // the board clock a NaN
    {"hostile-random-ram", ""},                      // random work RAM
};

TEST(StateFile, ImpossibleFieldsAreRefusedByTheDecoder) {
  for (const Hostile& h : kHostile) {
    SCOPED_TRACE(h.name);
    const std::string file = readAll(kStates + h.name + ".state");
    app::Snapshot s;
    bool impossible = false;
    EXPECT_EQ(app::DecodeStateFile(bytesOf(file), digestOf(file), s, &impossible), h.refusal);
    EXPECT_EQ(impossible, *h.refusal != 0);
  }
}

TEST(QuickState, ImpossibleFileIsRefusedKeptAsBadAndTheMachineGoesOn) {
  using platform::Key;
  for (const Hostile& h : kHostile) {
    SCOPED_TRACE(h.name);
    const testing::TempDir dir("badstate");
    const std::string file = readAll(kStates + h.name + ".state");
    const std::string cfg = dir.path() + "/cfg";
    const std::string path = cfg + "/states/" + assets::DigestHex(digestOf(file), 16) + ".state";
    platform::MakeDirs(cfg + "/states");
    platform::WriteFileAtomic(path, file);
    const auto start = [&](Shell& s) {
      app::StartOptions o;
      o.romset = kStatesSet;
      o.userConfig = false;
      o.configDir = cfg;
      return s.a->Start(o);
    };
    Shell s(cfg), ref(cfg);
    ASSERT_EQ(start(s), "");
    s.run(50);
    s.tick({Key::F9});
    std::string want = std::string("STATE REFUSED: ") + (*h.refusal ? h.refusal : "machine stops at once");
    for (char& c : want) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(s.a->noticeMsg, want);
    // The tick ran one plain frame of the machine as it was.
    ASSERT_EQ(start(ref), "");
    ref.run(51);
    std::array<std::uint8_t, headless::kTraceRecord> a{}, b{};
    headless::TraceRecord(*s.a->g, a);
    headless::TraceRecord(*ref.a->g, b);
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(s.a->g->stopped);
    // Kept aside whole; the next F9 finds no state.
    EXPECT_FALSE(fs::exists(path));
    EXPECT_TRUE(readAll(path + ".bad") == file) << "not kept whole as .bad";
    s.tick({});
    s.tick({Key::F9});
    EXPECT_EQ(s.a->noticeMsg, "NO STATE");
  }
}

}  // namespace
}  // namespace vantor::shell
