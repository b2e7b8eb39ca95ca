// The settings unit on its own: the folder made at start or said once to
// be unusable, writes handed to the writer with their failures said by
// the file's name, and nothing written while saving cannot work.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/settings/folder.h"
#include "support/romfixture.h"

namespace vantor::app {
namespace {

namespace fs = std::filesystem;

// Each test opens a SettingsFolder with a Heard, which stores the three kinds of message apart, so
// a test can check both what was said and which channel stayed silent. Writes go in through post
// as a function returning an error text, empty for success. The tests call drain and then poll
// before they look at results and messages. The last test needs no folder: it checks the per-file
// replace guard and saving flag.
struct Heard final : SettingsFolder::Teller {
  std::vector<std::string> notes, says, lines;
  void note(const std::string& m) override { notes.push_back(m); }
  void say(const std::string& m) override { says.push_back(m); }
  void tell(const std::string& l) override { lines.push_back(l); }
};

TEST(SettingsFolder, MakesItsFolderAtStartOrSaysOnceThatNothingIsSaved) {
  const testing::TempDir t("settingsfolder");
  // create_directories returns false when the folder already exists, so is_directory decides that
  // case.
  ASSERT_TRUE(fs::create_directories(t.path() + "/plain") || fs::is_directory(t.path() + "/plain"));
  {
    SettingsFolder s;
    Heard h;
    s.open(t.path() + "/new/vantor", false, h);
    EXPECT_TRUE(fs::is_directory(t.path() + "/new/vantor"));
    EXPECT_EQ(s.noSave(), "");
    EXPECT_TRUE(h.notes.empty());
    EXPECT_EQ(s.file("dips.json"), t.path() + "/new/vantor/dips.json");
  }
  struct Case {
    const char* what;
    std::string folder;
  } cases[] = {
      {"under a regular file", t.path() + "/file/vantor"},
      {"where no folder can be made", "/proc/vantor-cannot-be-here/vantor"},
  };
  // This file must exist before the loop: a regular file as parent is what makes the first case's
  // folder impossible to create.
  ASSERT_TRUE(platform::WriteFileAtomic(t.path() + "/file", "x").empty());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SettingsFolder s;
    Heard h;
    s.open(c.folder, false, h);
    EXPECT_NE(s.noSave(), "");
    EXPECT_EQ(h.notes, std::vector<std::string>{"SETTINGS WILL NOT BE SAVED"});
    ASSERT_EQ(h.lines.size(), 1u);
    // rfind from position 0 tests for a prefix; the reason after it depends on the system.
    EXPECT_EQ(h.lines[0].rfind("settings will not be saved: ", 0), 0u);
    // A save is dropped; its caller hears why, the player nothing more.
    bool ran = false;
    std::string got;
    s.post("DIPS.JSON", [&] { ran = true; return std::string(); }, [&](const std::string& e) { got = e; });
    s.drain();
    s.poll();
    EXPECT_FALSE(ran);
    // noSave() was shown to be non-empty above, so equality also proves that the callback ran.
    EXPECT_EQ(got, s.noSave());
    EXPECT_TRUE(h.says.empty());
  }
  SettingsFolder none;
  Heard h;
  // An empty folder name gives empty file paths and, unlike a folder that cannot be made, no
  // notice.
  none.open("", false, h);
  EXPECT_EQ(none.file("dips.json"), "");
  EXPECT_TRUE(h.notes.empty());
}

TEST(SettingsFolder, AFailedWriteIsSaidByTheFilesName) {
  const testing::TempDir t("settingsfolder");
  SettingsFolder s;
  Heard h;
  s.open(t.path() + "/vantor", false, h);
  // A start value that is no error text tells a callback never called from one given an empty
  // result.
  std::string got = "unset";
  s.post("PLUS.TXT", [] { return std::string("writing plus.txt: No space left on device"); },
         [&](const std::string& e) { got = e; });
  // With an empty name the failure still reaches lines, but says gets no entry for it.
  s.post("", [] { return std::string("writing a state: Permission denied"); });
  s.drain();
  s.poll();
  EXPECT_EQ(got, "writing plus.txt: No space left on device");
  // The notice joins the posted name and the upper-cased reason after "writing plus.txt: ".
  EXPECT_EQ(h.says, std::vector<std::string>{"PLUS.TXT NOT SAVED: NO SPACE LEFT ON DEVICE"});
  EXPECT_EQ(h.lines, (std::vector<std::string>{"writing plus.txt: No space left on device",
                                               "writing a state: Permission denied"}));
}

TEST(SettingsFolder, KeepsEachFilesGuardApart) {
  SettingsFolder s;
  Heard h;
  s.open("", false, h);
  using F = SettingsFile;
  for (F f : {F::Dips, F::Plus, F::Stats}) EXPECT_TRUE(s.mayReplace(f));
  platform::SettingsLoad stuck;  // damaged and still in its place
  stuck.damaged = true;
  stuck.notice = "PLUS.TXT DAMAGED";
  s.loaded(F::Plus, stuck);
  EXPECT_FALSE(s.mayReplace(F::Plus));
  EXPECT_TRUE(s.mayReplace(F::Dips));
  EXPECT_TRUE(s.mayReplace(F::Stats));
  EXPECT_EQ(h.notes, std::vector<std::string>{"PLUS.TXT DAMAGED"});
  // The copy is still marked damaged, so kept alone lifts the guard.
  platform::SettingsLoad kept = stuck;  // moved aside: the file may be written anew
  kept.kept = true;
  s.loaded(F::Plus, kept);
  EXPECT_TRUE(s.mayReplace(F::Plus));
  s.setSaving(F::Stats, true);
  EXPECT_TRUE(s.saving(F::Stats));
  EXPECT_FALSE(s.saving(F::Dips));
  s.setSaving(F::Stats, false);
  EXPECT_FALSE(s.saving(F::Stats));
}

}  // namespace
}  // namespace vantor::app
