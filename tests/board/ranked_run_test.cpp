// A ranked run of the window program (driven through the headless host)
// submitted to a real board: F8 from a machine with other DIP switches and
// a kept high-score table, a credit, a start, no fire until the game over (and a kept high-score
// table, which must stay out of the run);
// the run is sent on its own thread, the player is created and its key
// kept in an options.json only its owner can read, and the board verifies
// the run as an arcade one with the score the runner sees.
#include <sys/stat.h>

#include "app/app.h"
#include "app/hiscores.h"
#include "assets/roms.h"
#include "game/game.h"
#include "platform/headless/host.h"
#include "platform/http/post.h"
#include "rig.h"

namespace vantor::boardtest {
namespace {

using platform::Key;

TEST(RankedRunWindow, IsSubmittedToTheBoardAndVerifiedAsArcade) {
  Dir d;
  Server s(d.path + "/data");
  ASSERT_GT(s.port, 0) << s.log;
  const std::string cfg = d.path + "/cfg";
  ASSERT_EQ(platform::MakeDirs(cfg + "/hiscores"), "");
  const std::string url = "http://127.0.0.1:" + std::to_string(s.port);
  ASSERT_EQ(platform::WriteFileAtomic(cfg + "/options.json",
                                      nlohmann::json{{"board", url}, {"boardName", "ACE"}}.dump()),
            "");
  // A kept high-score table with a high score of 999999, which the
  // program puts back after every boot but a ranked run's.
  const std::array<std::uint8_t, app::kHiScoreLen> keptHigh{0x99, 0x99, 0x99};
  {
    assets::ROMs roms;
    ASSERT_EQ(assets::Load(kSet, roms), "");
    game::Game g;
    g.SetROM(roms.Main);
    g.Dsw0 = 0xFF;
    g.Dsw1 = 0x4B;
    g.Boot();
    app::HiScores h;
    std::copy_n(g.ram.begin() + (app::kHiTable - 0xA800), app::kHiTableLen, h.table.begin());
    std::copy_n(g.ram.begin() + (app::kHiScore - 0xA800), app::kHiScoreLen, h.high.begin());
    h.high = keptHigh;
    ASSERT_EQ(app::CheckHiScores(h, roms.Main), "");
    ASSERT_EQ(platform::WriteFileAtomic(cfg + "/hiscores/" + assets::DigestHex(assets::RomSetDigest(roms), 16) + ".json",
                                        app::EncodeHiScores(h)),
              "");
  }
  // Switches other than the factory ones: the ranked run sets them back.
  ASSERT_EQ(platform::WriteFileAtomic(cfg + "/dips.json", R"({"DSW0": 238, "DSW1": 74})"), "");

  platform::headless::Host host;
  app::App a(host);
  app::StartOptions o;
  o.romset = kSet;
  o.userConfig = false;
  o.configDir = cfg;
  o.nosound = true;
  o.boardPost = &platform::http::Post;
  ASSERT_EQ(a.Start(o), "");
  // Some play before the run: none of it may reach the recording.
  for (int t = 0; t < 120; ++t) ASSERT_EQ(host.Tick(a).code, platform::Result::Continue);
  ASSERT_EQ(a.machine().Dsw0, 238);
  const auto high = [&] {
    std::array<std::uint8_t, app::kHiScoreLen> v{};
    std::copy_n(a.machine().ram.begin() + (app::kHiScore - 0xA800), app::kHiScoreLen, v.begin());
    return v;
  };
  ASSERT_EQ(high(), keptHigh);  // the kept table went into the machine

  std::string notice;
  bool sawRanked = false;
  for (int t = 0; t < 200000 && !notice.starts_with("SUBMITTED") && !notice.starts_with("NOT SUBMITTED"); ++t) {
    host.input().keys = {};
    if (t == 0) host.input().set(Key::F8, true);
    if (t >= 200 && t < 204) host.input().set(Key::Digit5, true);
    if (t >= 260 && t < 264) host.input().set(Key::Digit1, true);
    ASSERT_EQ(host.Tick(a).code, platform::Result::Continue);
    if (a.noticeMsg == "RANKED RUN") sawRanked = true;
    if (t > 0 && a.notice > 0) notice = a.noticeMsg;
    if (notice == "RANKED RUN OVER: SUBMITTING") {
      // The game goes on while the board answers.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  EXPECT_TRUE(sawRanked);
  ASSERT_TRUE(notice.starts_with("SUBMITTED ")) << notice;
  EXPECT_EQ(a.machine().Dsw0, 0xFF);
  EXPECT_EQ(a.machine().Dsw1, 0x4B);
  EXPECT_NE(high(), keptHigh) << "the kept high scores went into the ranked run's machine";

  // The key was kept, in a file of mode 0600, and printed nowhere.
  a.drainSaves();
  std::string text;
  ASSERT_TRUE(platform::ReadFile(cfg + "/options.json", text));
  const nlohmann::json opts = nlohmann::json::parse(text, nullptr, false);
  ASSERT_TRUE(opts.is_object());
  ASSERT_TRUE(opts.contains("boardKey") && opts["boardKey"].is_string());
  EXPECT_EQ(opts["boardKey"].get<std::string>().size(), 32u);
  struct stat st {};
  ASSERT_EQ(::stat((cfg + "/options.json").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  // The recording is in replays/ and the board verifies it.
  std::string file;
  for (const auto& e : std::filesystem::directory_iterator(cfg + "/replays"))
    if (e.path().filename().string().starts_with("ranked-")) file = e.path().string();
  ASSERT_FALSE(file.empty());
  std::string bytes;
  ASSERT_TRUE(platform::ReadFile(file, bytes));
  const std::string id = notice.substr(10);
  std::string lower = id;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  auto c = s.client();
  nlohmann::json j;
  for (int i = 0; i < 600; ++i) {
    j = body(c.Get("/api/v1/replays/" + lower));
    if (j.is_object() && j.value("status", "") != "pending") break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ASSERT_TRUE(j.is_object());
  EXPECT_EQ(j.value("status", ""), "verified") << j.dump();
  EXPECT_EQ(j.value("category", ""), "arcade") << j.dump();
  EXPECT_EQ(j.value("player", ""), "ACE");
  EXPECT_EQ(j.value("score", -1), replayScore(d, bytes));
  EXPECT_GT(j.value("score", -1), -1);
}

}  // namespace
}  // namespace vantor::boardtest
