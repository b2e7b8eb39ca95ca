// Start-up with the settings files, the plus toggle and its notices, the
// files the application writes, the ROM search and the configuration folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fcntl.h>
#include <sys/stat.h>

#include "app/cmdline.h"
#include "app/config.h"
#include "app/findrom.h"
#include "app/settings.h"
#include "platform/system.h"
#include "rig.h"
#include "support/failwrite.h"

namespace vantor::app {
namespace {

TEST(Settings, DipsJsonAtStartUp) {
  struct Case {
    const char* text;  // nullptr: no file
    std::uint8_t dsw0, dsw1;
  } cases[] = {
      {nullptr, 0xFF, 0x4B},
      {R"({"DSW0":254,"DSW1":72})", 0xFE, 0x48},
      {R"({"DSW0":255})", 0xFF, 0x00},  // a missing member reads as 0
      {R"({"DSW0":511,"DSW1":75})", 0xFF, 0x4B},
      {R"({"DSW0":-1,"DSW1":256})", 0xFF, 0x00},
      // Member names match without regard to case; unknown members are skipped.
      {R"({"dsw0":1,"Dsw1":2,"other":"x"})", 0x01, 0x02},
      {R"({"DSW0":254,"dsw1":2})", 0xFE, 0x02},
      {R"({"DSW0":18446744073709551615,"DSW1":4294967370})", 0xFF, 0x4A},
      {R"({"DSW0":null,"DSW1":1})", 0xFF, 0x4B},  // null is not an integer: file ignored
      {"null", 0xFF, 0x4B},                        // not an object: file ignored
      {"{}", 0x00, 0x00},
      {R"({"DSW0":"255","DSW1":1})", 0xFF, 0x4B},  // not an integer: file ignored
      {R"({"DSW0":1.5})", 0xFF, 0x4B},
      {R"([1,2])", 0xFF, 0x4B},
      {"{\"DSW0\":", 0xFF, 0x4B},
      {"", 0xFF, 0x4B},
  };
  for (const Case& c : cases) {
    Rig rig;
    if (c.text) rig.file("dips.json", c.text);
    ASSERT_EQ(rig.start(), "");
    EXPECT_EQ(rig.a->g->Dsw0, c.dsw0) << (c.text ? c.text : "(none)");
    EXPECT_EQ(rig.a->g->Dsw1, c.dsw1) << (c.text ? c.text : "(none)");
  }
}

TEST(Settings, SwitchesReadFromDipsJsonReachBoot) {
  Rig rig;
  rig.file("dips.json", R"({"DSW0":255,"DSW1":74})");
  ASSERT_EQ(rig.start(), "");
  // 0xA9C1 lives per game: 3 + (NOT 0x4A AND 3) = 4.
  EXPECT_EQ(rig.a->g->rb(0xA9C1), 4);
}

TEST(Settings, PlusTxtVariants) {
  struct Case {
    const char* text;
    bool plus, bad;
  } cases[] = {
      {nullptr, true, false},        {"plus\n", true, false},       {"classic\n", false, false},
      {" \n\tclassic \r\n\n", false, false}, {"", true, false},  {" \n", true, false},
      // Unknown words: the default, and the file kept as .bad with a notice.
      {"Classic\n", true, true},    {"classic plus", true, true},  {"clasic\n", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text ? c.text : "(none)");
    Rig rig;
    if (c.text) rig.file("plus.txt", c.text);
    ASSERT_EQ(rig.start(), "");
    EXPECT_EQ(rig.a->plus, c.plus);
    EXPECT_TRUE(rig.a->landscape);
    EXPECT_EQ(std::filesystem::exists(rig.cfg + "/plus.txt.bad"), c.bad);
    if (c.bad) {
      EXPECT_EQ(rig.read("plus.txt.bad"), c.text);
    }
  }
  // The file of the report.
  Rig rig;
  std::string text;
  ASSERT_TRUE(platform::ReadFile(VANTOR_SOURCE_DIR "/tests/fixtures/hostile/plus-unknown-word.txt", text));
  rig.file("plus.txt", text);
  ASSERT_EQ(rig.start(), "");
  EXPECT_TRUE(rig.a->plus);
  EXPECT_EQ(rig.read("plus.txt.bad"), text);
}

TEST(Settings, PTwiceShowsBothNoticesAndLeavesPlusInTheFile) {
  Rig rig;
  ASSERT_EQ(rig.start(), "");
  rig.tick({Key::P});
  EXPECT_FALSE(rig.a->plus);
  EXPECT_EQ(rig.a->noticeMsg, "VANTOR+: OFF (ORIGINAL)");
  EXPECT_EQ(rig.read("plus.txt"), "classic\n");
  rig.tick();
  rig.tick({Key::P});
  EXPECT_TRUE(rig.a->plus);
  EXPECT_EQ(rig.a->noticeMsg, "VANTOR+: ON");
  EXPECT_EQ(rig.a->notice, kNoticeFrames - 1);  // restarted, one Draw since
  EXPECT_EQ(rig.read("plus.txt"), "plus\n");
  struct stat st {};
  ASSERT_EQ(::stat((rig.cfg + "/plus.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
}

TEST(Settings, ClassicFlagKeepsPlusOffUntilP) {
  Rig rig;
  rig.file("plus.txt", "plus\n");
  ASSERT_EQ(rig.start({"--classic"}), "");
  EXPECT_FALSE(rig.a->landscape);
  EXPECT_FALSE(rig.a->plus);
  EXPECT_EQ(rig.host.WindowSize(), (platform::Size{3 * 224, 3 * 256}));
  rig.tick({Key::P});
  EXPECT_TRUE(rig.a->plus);
  EXPECT_FALSE(rig.a->landscape);
}

TEST(Settings, NoticeCountsDownOncePerDraw) {
  Rig rig;
  ASSERT_EQ(rig.start(), "");
  rig.tick({Key::P});
  for (int i = 1; i < kNoticeFrames; ++i) rig.tick();
  EXPECT_EQ(rig.a->notice, 0);
  rig.tick();
  EXPECT_EQ(rig.a->notice, 0);
}

TEST(Settings, DipChangesAreSavedCompactlyInNewFolders) {
  Rig rig;
  rig.cfg = rig.dir + "/deep/er/vantor";
  ASSERT_EQ(rig.start(), "");
  rig.tick({Key::Tab});
  ASSERT_TRUE(rig.a->dip->ClickAt(20, 40));  // the first switch of bank 0
  EXPECT_EQ(rig.read("dips.json"), R"({"DSW0":)" + std::to_string(rig.a->g->Dsw0) + R"(,"DSW1":75})");
  struct stat st {};
  ASSERT_EQ(::stat(rig.cfg.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0755u);
  ASSERT_EQ(::stat((rig.cfg + "/dips.json").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
}

TEST(Settings, StatisticsAreSavedWhenTheLoopEndsNormally) {
  Rig rig;
  ASSERT_EQ(rig.start(), "");
  rig.host.SetMaxTicks(3);
  EXPECT_EQ(rig.a->Run(), "");
  EXPECT_NE(rig.read("stats.json").find("\"Life\""), std::string::npos);
}

// While the game runs the statistics go to disk at most every 600 ticks and
// only when they changed; ticks with the DIP screen open do not count.
TEST(Settings, StatisticsAreWrittenEvery600TicksOnlyWhenChanged) {
  Rig rig;
  ASSERT_EQ(rig.start(), "");
  auto written = [&] { return !rig.read("stats.json").empty(); };
  rig.a->tr->Dirty = true;
  for (int i = 1; i < 600; ++i) rig.tick();
  EXPECT_FALSE(written()) << "saved before 600 ticks";
  rig.tick();
  EXPECT_TRUE(written());
  EXPECT_FALSE(rig.a->tr->Dirty);
  EXPECT_EQ(rig.a->trFrames, 0);
  ::unlink((rig.cfg + "/stats.json").c_str());
  // Unchanged figures: nothing is written, however long it runs; the first
  // change after that is written on its tick.
  for (int i = 0; i < 700; ++i) rig.tick();
  EXPECT_FALSE(written());
  rig.a->tr->Dirty = true;
  rig.tick();
  EXPECT_TRUE(written());
  ::unlink((rig.cfg + "/stats.json").c_str());
  // 597 ticks and the one that opens the DIP screen, 50 on the screen (the
  // last one closes it), then one more: 599 counted.
  rig.a->tr->Dirty = true;
  for (int i = 0; i < 597; ++i) rig.tick();
  rig.tick({Key::Tab});
  ASSERT_TRUE(rig.a->dip->Open);
  for (int i = 0; i < 49; ++i) rig.tick();
  rig.tick({Key::Tab});
  ASSERT_FALSE(rig.a->dip->Open);
  rig.tick();
  EXPECT_FALSE(written()) << "DIP-screen ticks were counted";
  rig.tick();
  EXPECT_TRUE(written());
}

// A jump table naming a routine the program lacks ends the loop with the
// stop message as a failure: the statistics are not saved then, whatever
// changed; a normal end saves them.
TEST(Settings, AnUnportedRoutineStopEndsTheRunWithoutSaving) {
  Rig rig;
  testing::RomFixture().writeFolder(rig.dir + "/set");  // boot names routine 0x0000
  ASSERT_EQ(rig.start(), "");
  rig.a->tr->Dirty = true;
  rig.host.SetMaxTicks(5);
  EXPECT_EQ(rig.a->Run(), "unported routine 0000 (state 00/00)");
  EXPECT_EQ(rig.host.Ticks(), 1);
  EXPECT_EQ(rig.read("stats.json"), "");
}

// A disk that takes no more bytes: every save fails, and the files of the
// last good save stay as they were, with no temporary files beside them.
TEST(Settings, FailedSavesLeaveTheOldFiles) {
  Rig rig;
  const std::string oldDips = R"({"DSW0":255,"DSW1":75})";
  const std::string oldStats = "{\"Life\": {\"Games\": 7}}";
  rig.file("dips.json", oldDips);
  rig.file("plus.txt", "plus\n");
  rig.file("stats.json", oldStats);
  ASSERT_EQ(rig.start(), "");
  {
    testing::FileSizeLimit full(4);
    rig.tick({Key::P});  // plus off: plus.txt
    rig.tick({Key::Tab});
    ASSERT_TRUE(rig.a->dip->ClickAt(20, 40));  // dips.json
    rig.tick({Key::Tab});
    rig.host.SetMaxTicks(1);
    EXPECT_EQ(rig.a->Run(), "");  // stats.json when the loop ends
  }
  EXPECT_EQ(rig.read("dips.json"), oldDips);
  EXPECT_EQ(rig.read("plus.txt"), "plus\n");
  EXPECT_EQ(rig.read("stats.json"), oldStats);
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(rig.cfg)) {
    if (e.path().filename() == "settings.lock") continue;
    ++files;
    EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
  }
  EXPECT_EQ(files, 3);
}

TEST(Settings, WithoutAFolderNothingIsReadOrWritten) {
  Rig rig;
  rig.file("plus.txt", "classic\n");
  rig.cfg = "";
  ASSERT_EQ(rig.start(), "");
  EXPECT_TRUE(rig.a->plus);
  rig.tick({Key::P});
  rig.host.SetMaxTicks(1);
  EXPECT_EQ(rig.a->Run(), "");
  std::string s;
  EXPECT_TRUE(platform::ReadFile(rig.dir + "/cfg/plus.txt", s));
  EXPECT_EQ(s, "classic\n");
  EXPECT_FALSE(platform::ReadFile(rig.dir + "/cfg/stats.json", s));
}

TEST(Settings, AudioPlayerFailureIsFatal) {
  Rig rig;
  rig.host.FailAudio("no audio device");
  EXPECT_EQ(rig.start(), "no audio device");
}

TEST(Settings, AudioPlayerAt48kHzWith60msBuffer) {
  Rig rig;
  ASSERT_EQ(rig.start(), "");
  EXPECT_TRUE(rig.host.AudioStarted());
  EXPECT_EQ(rig.host.AudioRate(), 48000);
  EXPECT_EQ(rig.host.AudioBufferFrames(), 2880);
  EXPECT_EQ(rig.host.TPS(), 60);
  EXPECT_EQ(rig.a->options.audioBufferMs, 60);
  // The synthesizer starts with the booted machine's latch.
  EXPECT_EQ(rig.a->synth->board().pending,
            (std::vector<std::uint8_t>{runningFixture().booted().SoundLatch}));
  EXPECT_EQ(rig.a->sndIRQ, rig.a->g->SoundIRQ);
}

// "audioBufferMs" picks the player's buffer at start: one of 10, 20, 30,
// 40 and 60 ms, a value between them the nearest (the larger of two as
// near), values outside held at the ends.
TEST(Settings, AudioBufferFromOptions) {
  const struct {
    const char* value;
    int frames;
  } cases[] = {{"10", 480}, {"20", 960}, {"30", 1440}, {"40", 1920}, {"60", 2880}, {"14", 480},
               {"15", 960}, {"44", 1920}, {"50", 2880}, {"1", 480}, {"-5", 480}, {"500", 2880}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    Rig rig;
    rig.file("options.json", std::string(R"({"audioBufferMs":)") + c.value + "}");
    ASSERT_EQ(rig.start(), "");
    EXPECT_EQ(rig.host.AudioBufferFrames(), c.frames);
    EXPECT_EQ(rig.a->options.audioBufferMs, c.frames / 48);
  }
}

// The command line is read once; the ROM set it names is taken as it is.
TEST(FindROM, Arguments) {
  struct Case {
    std::vector<std::string> args;
    std::optional<std::string> romset;
    bool classic;
  } cases[] = {
      {{"--classic", "/x/set.zip"}, "/x/set.zip", true},
      {{"/x/set.zip", "-classic"}, "/x/set.zip", true},
      {{""}, "", false},  // an empty argument is the path, and it is empty
      {{"classic"}, "classic", false},
      {{"-nosound"}, std::nullopt, false},
  };
  for (const Case& c : cases) {
    CommandLine cl;
    ASSERT_EQ(ParseCommandLine(c.args, cl), "") << c.args[0];
    EXPECT_EQ(cl.romset, c.romset) << c.args[0];
    EXPECT_EQ(cl.classic, c.classic) << c.args[0];
    if (c.romset) {
      EXPECT_EQ(findROM(cl.romset), *c.romset);
    }
  }
  CommandLine cl;
  EXPECT_NE(ParseCommandLine({"---classic"}, cl), "");
  EXPECT_NE(ParseCommandLine({"a", "b"}, cl), "");
}

TEST(FindROM, ClassicAloneSearchesTheDefaultPlaces) {
  const testing::TempDir tmp("findrom");
  const std::string dir = tmp.path();
  const std::string cwd = std::getenv("PWD") ? std::getenv("PWD") : "";
  ASSERT_EQ(::chdir(dir.c_str()), 0);
  const std::string none = findROM(std::nullopt);
  platform::WriteFileAtomic(dir + "/ravlin.zip", "x");
  const std::string here = findROM(std::nullopt);
  ASSERT_EQ(::chdir(cwd.empty() ? "/" : cwd.c_str()), 0);
  EXPECT_EQ(here, "ravlin.zip");
  EXPECT_NE(none, "ravlin.zip");
  EXPECT_EQ(romCandidates("/opt/v/bin", "/home/u"),
            (std::vector<std::string>{"ravlin.zip", "/opt/v/bin/ravlin.zip",
                                      "/opt/v/bin/../Resources/ravlin.zip",
                                      "/opt/v/bin/../../../ravlin.zip", "/home/u/ravlin.zip",
                                      "/opt/v/bin/../share/vantor/ravlin.zip"}));
  EXPECT_EQ(romCandidates("", ""), (std::vector<std::string>{"ravlin.zip"}));
}

TEST(FindROM, MissingSetAndBadSetMessages) {
  Rig rig;
  StartOptions o;
  o.userConfig = false;
  o.romset = rig.dir + "/nothing";
  App a(rig.host);
  EXPECT_EQ(a.Start(o).rfind("loading " + rig.dir + "/nothing: ", 0), 0u);
  if (!assets::HasEmbedded()) {
    o.romset = "";
    EXPECT_EQ(a.Start(o),
              std::string("ravlin.zip not found: put it next to ") + platform::ProgramFile() +
                  " or pass its path as the first argument");
  }
}

TEST(ConfigFolder, ComputedFromTheEnvironment) {
  struct Case {
    const char* xdg;  // nullptr: unset
    const char* home;
    std::string want;
  } cases[] = {
      {"/x/cfg", "/home/u", "/x/cfg/vantor"},
      {"", "/home/u", "/home/u/.config/vantor"},
      {"relative/cfg", "/home/u", "/home/u/.config/vantor"},
      {nullptr, "/home/u", "/home/u/.config/vantor"},
      {nullptr, nullptr, ""},
  };
  const char* oldX = std::getenv("XDG_CONFIG_HOME");
  const char* oldH = std::getenv("HOME");
  const std::string sx = oldX ? oldX : "", sh = oldH ? oldH : "";
  for (const Case& c : cases) {
    c.xdg ? ::setenv("XDG_CONFIG_HOME", c.xdg, 1) : ::unsetenv("XDG_CONFIG_HOME");
    c.home ? ::setenv("HOME", c.home, 1) : ::unsetenv("HOME");
    EXPECT_EQ(defaultConfigFolder(), c.want) << (c.xdg ? c.xdg : "(unset)");
  }
  oldX ? ::setenv("XDG_CONFIG_HOME", sx.c_str(), 1) : ::unsetenv("XDG_CONFIG_HOME");
  oldH ? ::setenv("HOME", sh.c_str(), 1) : ::unsetenv("HOME");
}

}  // namespace
}  // namespace vantor::app

namespace vantor::app {
namespace {

// What a SIGKILL during a save leaves: NAME.tmpXXXXXX beside the file. At
// start-up the old ones of our own pattern go; a fresh one (a save of
// another program running now) and every other name stay.
TEST(Settings, StaleSaveTemporariesAreSweptAtStartUp) {
  Rig rig;
  platform::MakeDirs(rig.cfg + "/states");
  platform::MakeDirs(rig.cfg + "/hiscores");
  const auto make = [&](const std::string& name, long long age) {
    const std::string p = rig.cfg + "/" + name;
    platform::WriteFileAtomic(p, "x");
    const std::time_t t = std::time(nullptr) - age;
    const struct timespec ts[2] = {{t, 0}, {t, 0}};
    ::utimensat(AT_FDCWD, p.c_str(), ts, 0);
  };
  struct Case {
    std::string name;
    long long age;
    bool stays;
  } cases[] = {
      {"stats.json.tmpA1b2C3", 3600, false},
      {"states/0123456789abcdef.state.tmpZZ9zz9", 900, false},
      {"hiscores/0123456789abcdef.json.tmp4000-7-123", 900, false},  // the Windows form
      {"options.json.tmpQwErTy", 10, true},                          // a save going on now
      {"notes.tmpABCDEFG", 3600, true},                              // seven letters: not ours
      {"notes.tmpAB-CDE", 3600, true},
      {"my.tmp", 3600, true},
      {"stats.json.bad", 3600, true},
  };
  for (const Case& c : cases) make(c.name, c.age);
  ASSERT_EQ(rig.start(), "");
  for (const Case& c : cases) EXPECT_EQ(std::filesystem::exists(rig.cfg + "/" + c.name), c.stays) << c.name;
}

}  // namespace
}  // namespace vantor::app
