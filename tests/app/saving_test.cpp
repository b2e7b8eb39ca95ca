// Settings files against hostile and failing disks: FIFOs, huge files,
// damaged text, symlinks, a configuration path that is a file, failed
// saves that must be retried, and writes off the loop thread.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <future>

#include "app/rig.h"
#include "support/failwrite.h"

namespace vantor::app {
namespace {

namespace fs = std::filesystem;

TEST(Saving, HostileSettingsFilesNeitherBlockNorExhaust) {
  {
    Rig rig;  // FIFOs nobody writes to
    platform::MakeDirs(rig.cfg);
    for (const char* name : {"dips.json", "plus.txt", "stats.json"})
      ASSERT_EQ(::mkfifo((rig.cfg + "/" + name).c_str(), 0644), 0) << name;
    ASSERT_EQ(rig.start(), "");
    EXPECT_TRUE(rig.a->plus);
    EXPECT_EQ(rig.a->g->Dsw0, 0xFF);
    for (const char* name : {"dips.json", "plus.txt", "stats.json"})
      EXPECT_TRUE(fs::is_fifo(rig.cfg + "/" + name + ".bad")) << name;
    rig.host.SetMaxTicks(1);
    EXPECT_EQ(rig.a->Run(), "");
    EXPECT_NE(rig.read("stats.json").find("\"Life\""), std::string::npos);
  }
  {
    Rig rig;  // an endless device and a 500 MB file
    platform::MakeDirs(rig.cfg);
    fs::create_symlink("/dev/zero", rig.cfg + "/plus.txt");
    ASSERT_EQ(platform::WriteFileAtomic(rig.cfg + "/stats.json", "{"), "");
    fs::resize_file(rig.cfg + "/stats.json", 500u << 20);  // sparse: no disk used
    ASSERT_EQ(rig.start(), "");
    EXPECT_TRUE(rig.a->plus);
    EXPECT_EQ(fs::file_size(rig.cfg + "/stats.json.bad"), 500u << 20);
    EXPECT_EQ(rig.a->noticeMsg, "PLUS.TXT DAMAGED: KEPT AS PLUS.TXT.BAD");
    for (int i = 0; i <= kNoticeFrames; ++i) rig.tick();
    EXPECT_EQ(rig.a->noticeMsg, "STATS.JSON DAMAGED: KEPT AS STATS.JSON.BAD");
  }
  {
    Rig rig;  // a wrong-typed member
    rig.file("dips.json", R"({"DSW0":"x","DSW1":0})");
    ASSERT_EQ(rig.start(), "");
    EXPECT_EQ(rig.a->g->Dsw1, 0x4B);
    EXPECT_EQ(rig.a->noticeMsg, "DIPS.JSON DAMAGED: KEPT AS DIPS.JSON.BAD");
    EXPECT_EQ(rig.read("dips.json.bad"), R"({"DSW0":"x","DSW1":0})");
  }
}

// A save that fails says why, stays dirty and is tried again at the next
// periodic save.
TEST(Saving, AFailedStatisticsSaveIsShownAndRetried) {
  Rig rig;
  ASSERT_EQ(rig.start(), "");
  rig.a->tr->LifeP[0].Games = 3;
  rig.a->tr->Dirty = true;
  {
    testing::FileSizeLimit full(4);
    for (int i = 0; i < 600; ++i) rig.tick();
  }
  EXPECT_EQ(rig.a->noticeMsg, "STATS.JSON NOT SAVED: FILE TOO LARGE");
  EXPECT_TRUE(rig.a->tr->Dirty);
  EXPECT_EQ(rig.read("stats.json"), "");
  for (int i = 0; i < 600; ++i) rig.tick();
  EXPECT_NE(rig.read("stats.json").find("\"Games\": 3"), std::string::npos) << rig.read("stats.json");
  EXPECT_FALSE(rig.a->tr->Dirty);

  // A folder where the file should be, made after start-up: moved aside
  // like any damaged file, and the figures written.
  fs::remove(rig.cfg + "/stats.json");
  fs::create_directory(rig.cfg + "/stats.json");
  rig.a->tr->LifeP[0].Games = 4;
  rig.a->tr->Dirty = true;
  for (int i = 0; i < 600; ++i) rig.tick();
  EXPECT_EQ(rig.a->noticeMsg, "STATS.JSON DAMAGED: KEPT AS STATS.JSON.BAD");
  EXPECT_TRUE(fs::is_directory(rig.cfg + "/stats.json.bad"));
  EXPECT_NE(rig.read("stats.json").find("\"Games\": 4"), std::string::npos);
}

TEST(Saving, AConfigurationPathThatIsAFileSaysOnceThatNothingIsSaved) {
  Rig rig;
  ASSERT_EQ(platform::WriteFileAtomic(rig.dir + "/xdg", "a file"), "");
  const char* old = std::getenv("XDG_CONFIG_HOME");
  const std::string keep = old ? old : "";
  ::setenv("XDG_CONFIG_HOME", (rig.dir + "/xdg").c_str(), 1);
  StartOptions o;
  o.romset = rig.dir + "/set";
  rig.a = std::make_unique<App>(rig.host);
  const std::string err = rig.a->Start(o);
  if (old) ::setenv("XDG_CONFIG_HOME", keep.c_str(), 1);
  else ::unsetenv("XDG_CONFIG_HOME");
  ASSERT_EQ(err, "");
  EXPECT_EQ(rig.a->noticeMsg, "SETTINGS WILL NOT BE SAVED");
  rig.tick({Key::P});
  EXPECT_EQ(rig.a->noticeMsg, "VANTOR+: OFF (ORIGINAL)") << "a second complaint";
  rig.a->tr->Dirty = true;
  // The start-up notice that P cut short comes back once, whole; the
  // statistics save adds no complaint.
  int shown = 0;
  for (int i = 0; i < 600; ++i) {
    const bool before = rig.a->noticeMsg == "SETTINGS WILL NOT BE SAVED";
    rig.tick();
    shown += !before && rig.a->noticeMsg == "SETTINGS WILL NOT BE SAVED";
  }
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(rig.a->notice, 0);
  rig.host.SetMaxTicks(1);
  EXPECT_EQ(rig.a->Run(), "");
  EXPECT_TRUE(fs::is_regular_file(rig.dir + "/xdg"));
}

TEST(Saving, AConfigurationFolderThatCannotBeMadeSaysSoAtStart) {
  Rig rig;
  rig.cfg = "/proc/vantor-cannot-be-here/vantor";
  ::testing::internal::CaptureStderr();
  ASSERT_EQ(rig.start(), "");
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(rig.a->noticeMsg, "SETTINGS WILL NOT BE SAVED");
  EXPECT_NE(err.find("settings will not be saved: "), std::string::npos) << err;
  rig.tick({Key::P});
  rig.tick();
  EXPECT_EQ(rig.a->noticeMsg, "VANTOR+: OFF (ORIGINAL)") << "a second complaint";
  EXPECT_FALSE(fs::exists(rig.cfg));
}

// Three damaged files at start: each notice has the line for its full
// time, one after the other, and only then comes the newcomer's hint.
TEST(Saving, NoticesOfStartUpEachShowForTheirFullTime) {
  Rig rig;
  rig.file("options.json", "{");
  rig.file("dips.json", "[1,2]");
  rig.file("stats.json", "{\"Life\":");
  ::testing::internal::CaptureStderr();
  ASSERT_EQ(rig.start(), "");
  ::testing::internal::GetCapturedStderr();
  std::vector<std::pair<std::string, int>> shown;  // each text and its ticks
  for (int t = 0; t < 4 * kNoticeFrames; ++t) {
    rig.tick();
    const std::string now = rig.a->notice > 0 || !rig.a->noticeMsg.empty() ? rig.a->noticeMsg : "";
    if (rig.a->notice == 0 && shown.size() == 3 && shown.back().second == kNoticeFrames) break;
    if (shown.empty() || shown.back().first != now) shown.push_back({now, 0});
    ++shown.back().second;
  }
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0].first, "OPTIONS.JSON DAMAGED: KEPT AS OPTIONS.JSON.BAD");
  EXPECT_EQ(shown[1].first, "DIPS.JSON DAMAGED: KEPT AS DIPS.JSON.BAD");
  EXPECT_EQ(shown[2].first, "STATS.JSON DAMAGED: KEPT AS STATS.JSON.BAD");
  for (const auto& [text, ticks] : shown) EXPECT_EQ(ticks, kNoticeFrames) << text;
  EXPECT_EQ(rig.a->notice, 0);
  EXPECT_EQ(rig.a->newcomer.text(*rig.a->g), "PRESS 5 FOR A COIN, 1 TO START");
}

// A notice that answers a key shows at once; the one it cut short and the
// waiting ones follow it, each whole.
TEST(Saving, AKeysNoticeShowsAtOnceAndTheWaitingOnesFollow) {
  Rig rig;
  rig.file("dips.json", "[1]");
  rig.file("stats.json", "[2]");
  ::testing::internal::CaptureStderr();
  ASSERT_EQ(rig.start(), "");
  ::testing::internal::GetCapturedStderr();
  rig.tick({Key::P});
  EXPECT_EQ(rig.a->noticeMsg, "VANTOR+: OFF (ORIGINAL)");
  for (int i = 1; i < kNoticeFrames; ++i) rig.tick();
  EXPECT_EQ(rig.a->notice, 0);
  rig.tick();
  EXPECT_EQ(rig.a->noticeMsg, "DIPS.JSON DAMAGED: KEPT AS DIPS.JSON.BAD");
  EXPECT_EQ(rig.a->notice, kNoticeFrames - 1);
  for (int i = 0; i < kNoticeFrames; ++i) rig.tick();
  EXPECT_EQ(rig.a->noticeMsg, "STATS.JSON DAMAGED: KEPT AS STATS.JSON.BAD");
}

TEST(Saving, SymlinkedFilesAreWrittenThrough) {
  Rig rig;
  platform::MakeDirs(rig.cfg);
  platform::MakeDirs(rig.dir + "/dotfiles");
  ASSERT_EQ(platform::WriteFileAtomic(rig.dir + "/dotfiles/stats.json", "{}"), "");
  fs::create_symlink("../dotfiles/stats.json", rig.cfg + "/stats.json");
  ASSERT_EQ(rig.start(), "");
  rig.a->tr->LifeP[0].Games = 5;
  rig.host.SetMaxTicks(1);
  EXPECT_EQ(rig.a->Run(), "");
  EXPECT_TRUE(fs::is_symlink(rig.cfg + "/stats.json"));
  std::string s;
  ASSERT_TRUE(platform::ReadFile(rig.dir + "/dotfiles/stats.json", s));
  EXPECT_NE(s.find("\"Games\": 5"), std::string::npos) << s;
}

// Starts the rig's application as the window program does, with its files
// written on the writer thread.
std::string startWithWriterThread(Rig& rig) {
  StartOptions o;
  o.romset = rig.dir + "/set";
  o.userConfig = false;
  o.configDir = rig.cfg;
  o.backgroundWrites = true;
  rig.a = std::make_unique<App>(rig.host);
  return rig.a->Start(o);
}

// The window program's writes happen on the writer thread: the tick that
// changes a setting only hands the text over.
TEST(Saving, BackgroundWritesLandByTheEndOfTheRun) {
  Rig rig;
  ASSERT_EQ(startWithWriterThread(rig), "");
  ASSERT_TRUE(rig.a->settings.writer()->Threaded());
  rig.tick({Key::P});
  rig.tick();
  rig.tick({Key::P});
  rig.a->tr->LifeP[0].Games = 2;
  rig.host.SetMaxTicks(1);
  EXPECT_EQ(rig.a->Run(), "");
  EXPECT_EQ(rig.a->settings.writer()->Pending(), 0);
  EXPECT_EQ(rig.read("plus.txt"), "plus\n") << "the later write came first";
  EXPECT_NE(rig.read("stats.json").find("\"Games\": 2"), std::string::npos);
}

// The last save of a run carries what was counted while a periodic save
// was still with the writer.
TEST(Saving, TheLastSaveWaitsForOneStillBeingWritten) {
  Rig rig;
  ASSERT_EQ(startWithWriterThread(rig), "");
  std::promise<void> gate;
  std::shared_future<void> open = gate.get_future().share();
  rig.a->settings.writer()->Post([open] { open.wait(); return std::string(); }, nullptr);  // a busy disk
  rig.a->tr->LifeP[0].Games = 1;
  rig.a->tr->Dirty = true;
  for (int i = 0; i < 600; ++i) rig.tick();
  ASSERT_TRUE(rig.a->settings.saving(SettingsFile::Stats)) << "the periodic save was not handed over";
  rig.a->tr->LifeP[0].Games = 2;
  gate.set_value();
  rig.a->finishSaves();
  EXPECT_NE(rig.read("stats.json").find("\"Games\": 2"), std::string::npos) << rig.read("stats.json");
}

}  // namespace
}  // namespace vantor::app
