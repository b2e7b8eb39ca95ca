// "options.json": defaults, letter case, damaged files set aside, unknown
// members kept on rewrite, no folder no file.
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

#include "app/options.h"
#include "rig.h"

namespace vantor::app {
namespace {

namespace fs = std::filesystem;

TEST(Options, FileAtStartUp) {
  struct Case {
    const char* text;  // nullptr: no file
    bool keep, pauseOnFocus;
    bool setAside;  // kept as options.json.bad
  } cases[] = {
      {nullptr, true, true, false},
      {"{}", true, true, false},
      {R"({"keepHighScores":false})", false, true, false},
      {R"({"KEEPHIGHSCORES":false,"pauseonfocusloss":false})", false, false, false},
      {R"({"keepHighScores":false,"future":[1,2,{"x":null}]})", false, true, false},
      {R"({"keepHighScores":0})", true, true, true},  // wrong type
      {R"({"keepHighScores":"no"})", true, true, true},
      {R"([true])", true, true, true},
      {"null", true, true, true},
      {R"({"keepHighScores":false)", true, true, true},
      {"", true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text ? c.text : "(none)");
    Rig rig;
    if (c.text) rig.file("options.json", c.text);
    ASSERT_EQ(rig.start(), "");
    EXPECT_EQ(rig.a->options.keepHighScores, c.keep);
    EXPECT_EQ(rig.a->options.pauseOnFocusLoss, c.pauseOnFocus);
    EXPECT_EQ(fs::exists(rig.cfg + "/options.json.bad"), c.setAside);
    if (c.setAside) {
      EXPECT_EQ(rig.read("options.json.bad"), c.text);
      EXPECT_FALSE(fs::exists(rig.cfg + "/options.json"));
      EXPECT_EQ(rig.a->noticeMsg, "OPTIONS.JSON DAMAGED: KEPT AS OPTIONS.JSON.BAD");
    }
  }
}

// A word member takes one of its words in any letter case; another word
// leaves its default, a value that is no text sets the file aside. Its
// numbers clamp to their bounds. What is read reaches autofire.
TEST(Options, AutofireMembers) {
  struct Case {
    const char* text;
    const char* mode;
    int on, off;
    bool setAside;
  } cases[] = {
      {R"({"autofire":"hold"})", "hold", 2, 2, false},
      {R"({"AUTOFIRE":"Toggle","autofireOn":0,"autofireOff":31})", "toggle", 1, 30, false},
      {R"({"autofire":"turbo","autofireOn":5})", "off", 5, 2, false},
      {R"({"autofire":true})", "off", 2, 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Rig rig;
    rig.file("options.json", c.text);
    ASSERT_EQ(rig.start(), "");
    EXPECT_EQ(rig.a->options.autofire, c.mode);
    EXPECT_EQ(rig.a->options.autofireOn, c.on);
    EXPECT_EQ(rig.a->options.autofireOff, c.off);
    EXPECT_EQ(fs::exists(rig.cfg + "/options.json.bad"), c.setAside);
    EXPECT_EQ(rig.a->input.autofire().mode(), AutofireModeFromName(c.mode));
  }
}

// AutofireToggle, once bound to a key or a pad button, switches the chosen
// mode off and on; with the mode off it only says so.
TEST(Options, AutofireToggleActionByKeyAndPad) {
  Rig rig;
  rig.file("options.json", R"({"autofire":"hold","controls":{"AutofireToggle":["KeyT"]},)"
                           R"("pad":{"AutofireToggle":[6]}})");
  ASSERT_EQ(rig.start(), "");
  rig.tick();
  EXPECT_TRUE(rig.a->input.autofire().active());
  rig.tick({Key::KeyT});
  EXPECT_FALSE(rig.a->input.autofire().active());
  EXPECT_EQ(rig.a->noticeMsg, "AUTOFIRE: OFF");
  rig.tick();
  rig.pad({6});
  rig.tick();
  EXPECT_TRUE(rig.a->input.autofire().active());
  EXPECT_EQ(rig.a->noticeMsg, "AUTOFIRE: ON");

  Rig off;
  off.file("options.json", R"({"controls":{"AutofireToggle":["KeyT"]}})");
  ASSERT_EQ(off.start(), "");
  off.tick();
  off.tick({Key::KeyT});
  EXPECT_FALSE(off.a->input.autofire().active());
  EXPECT_EQ(off.a->noticeMsg, "AUTOFIRE: OFF IN OPTIONS");
}

TEST(Options, RewriteKeepsUnknownMembersAndReplacesAnySpelling) {
  Rig rig;
  rig.file("options.json", R"({"KeepHighScores":false,"later":{"a":[1,2]},"n":7})");
  ASSERT_EQ(rig.start(), "");
  rig.a->options.pauseOnFocusLoss = false;
  rig.a->saveOptions();
  const auto j = nlohmann::json::parse(rig.read("options.json"));
  EXPECT_EQ(j, nlohmann::json::parse(
                   R"({"keepHighScores":false,"pauseOnFocusLoss":false,"later":{"a":[1,2]},"n":7,)"
                   R"("controls":{},"pad":{},"rotation":0,"integerScale":false,"volume":100,)"
                   R"("muted":false,"runAhead":0,"audioBufferMs":60,"renderer":"auto",)"
                   R"("autofire":"off","autofireOn":2,"autofireOff":2,"inputDisplay":false,"speed":100,)"
                   R"("board":"","boardName":"","boardKey":""})"));
  // And it reads back the same.
  Options o;
  ASSERT_TRUE(ParseOptions(rig.read("options.json"), o));
  EXPECT_FALSE(o.keepHighScores);
  EXPECT_FALSE(o.pauseOnFocusLoss);
}

// Files of the report: deep nesting is cut at kMaxOptionDepth as it is
// read (no recursion over the input), and what a save writes always reads
// back at the next start.
TEST(Options, DeepOrLargeUnknownMembersNeverCrashAndAlwaysReadBack) {
  struct Case {
    const char* file;
    bool unknownKept;  // "later" is still in the file written
    const char* notice;
  } cases[] = {
      {"options-deep.json", true, ""},
      {"options-pretty-too-large.json", true, ""},
      {"options-compact-too-large.json", false, "OPTIONS.JSON: UNKNOWN SETTINGS LEFT OUT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::string text;
    ASSERT_TRUE(platform::ReadFile(std::string(VANTOR_SOURCE_DIR "/tests/fixtures/hostile/") + c.file, text));
    ASSERT_LE(text.size(), platform::kSettingsFileLimit);
    Rig rig;
    rig.file("options.json", text);
    ASSERT_EQ(rig.start(), "");
    EXPECT_FALSE(rig.a->options.keepHighScores);
    EXPECT_FALSE(fs::exists(rig.cfg + "/options.json.bad"));
    rig.a->noticeMsg.clear();
    rig.a->options.volume = 40;
    rig.a->saveOptions();
    EXPECT_EQ(rig.a->noticeMsg, c.notice);
    rig.a->drainSaves();
    const std::string written = rig.read("options.json");
    EXPECT_LE(written.size(), platform::kSettingsFileLimit);
    Options back;
    ASSERT_TRUE(ParseOptions(written, back));
    EXPECT_FALSE(back.keepHighScores);
    EXPECT_EQ(back.volume, 40);
    EXPECT_EQ(back.raw.contains("later"), c.unknownKept);
    // Nothing deeper than the limit is kept.
    std::size_t depth = 0, most = 0;
    for (char ch : written) {
      if (ch == '[' || ch == '{') most = std::max(most, ++depth);
      if (ch == ']' || ch == '}') --depth;
    }
    EXPECT_LE(most, static_cast<std::size_t>(kMaxOptionDepth) + 1);
  }
}

TEST(Options, HostileFilesAreSetAsideWithoutBlocking) {
  {
    Rig rig;  // a FIFO nobody writes to
    platform::MakeDirs(rig.cfg);
    ASSERT_EQ(::mkfifo((rig.cfg + "/options.json").c_str(), 0644), 0);
    ASSERT_EQ(rig.start(), "");
    EXPECT_TRUE(rig.a->options.keepHighScores);
    EXPECT_TRUE(fs::is_fifo(rig.cfg + "/options.json.bad"));
  }
  {
    Rig rig;  // over the bound, though valid JSON
    rig.file("options.json", "{\"pad\":\"" + std::string(70000, 'x') + "\",\"keepHighScores\":false}");
    ASSERT_EQ(rig.start(), "");
    EXPECT_TRUE(rig.a->options.keepHighScores);
    EXPECT_TRUE(fs::exists(rig.cfg + "/options.json.bad"));
  }
  {
    Rig rig;  // a folder
    platform::MakeDirs(rig.cfg + "/options.json");
    ASSERT_EQ(rig.start(), "");
    EXPECT_TRUE(rig.a->options.keepHighScores);
    EXPECT_TRUE(fs::is_directory(rig.cfg + "/options.json.bad"));
  }
}

TEST(Options, NoConfigurationFolderReadsAndWritesNothing) {
  Rig rig;
  rig.cfg = "";
  ASSERT_EQ(rig.start(), "");
  EXPECT_TRUE(rig.a->options.keepHighScores);
  rig.a->options.keepHighScores = false;
  rig.a->saveOptions();
  EXPECT_FALSE(fs::exists("options.json"));
  EXPECT_FALSE(fs::exists(rig.dir + "/options.json"));
}

}  // namespace
}  // namespace vantor::app
