// The control mapping: options.json's "controls" and "pad" over the
// defaults, what is written back, and remapped keys and buttons reaching
// the ports and the program's actions.
#include <gtest/gtest.h>

#include "app/controls.h"
#include "rig.h"

namespace vantor::app {
namespace {

using nlohmann::json;
using platform::Result;

// An omitted button list leaves the binding without buttons, so a case that expects the default
// pad buttons to survive has to spell them out, as Fire does with {0, 1}.
Binding keys(std::initializer_list<Key> ks, std::initializer_list<int> bs = {}) {
  Binding b;
  for (Key k : ks) b.addKey(k);
  for (int n : bs) b.addButton(n);
  return b;
}

// The first two cases read the same JSON and look at different inputs, which shows that several
// members apply together. A list that names X twice yields it once, and a bad entry costs only
// itself: [2,17,-1,"A"] still binds button 2.
TEST(Controls, MembersReplaceOnlyTheInputsTheyName) {
  struct Case {
    const char* controls;
    const char* pad;
    // Only this input's binding is compared; what the JSON does to others goes unchecked in that
    // case.
    Action input;
    Binding want;
    // Empty when nothing was skipped. Several bad entries, such as 17, -1 and "A", still give a
    // single message.
    const char* notice;
  } cases[] = {
      {R"({"Coin":["KeyC"],"Fire":["KeyX"]})", "{}", Action::Fire, keys({Key::KeyX}, {0, 1}), ""},
      {R"({"Coin":["KeyC"],"Fire":["KeyX"]})", "{}", Action::Coin, keys({Key::KeyC}, {8}), ""},
      {R"({"Coin":["KeyC"]})", "{}", Action::Fire, keys({Key::KeyZ}, {0, 1}), ""},
      {R"({"fire":["X","Space","X"]})", "{}", Action::Fire, keys({Key::KeyX, Key::Space}, {0, 1}), ""},
      {R"({"Pause":[]})", R"({"Pause":[3]})", Action::Pause, keys({}, {3}), ""},
      {"{}", R"({"Fire":[2,17,-1,"A"]})", Action::Fire, keys({Key::KeyZ}, {2}),
       "OPTIONS.JSON PAD: BUTTONS ARE NUMBERS 0-16"},
      {R"({"Fire":["KeyX","Nope"]})", "{}", Action::Fire, keys({Key::KeyX}, {0, 1}),
       "OPTIONS.JSON CONTROLS: UNKNOWN KEY NOPE"},
      {R"({"Jump":["KeyX"],"Fire":["KeyQ"]})", "{}", Action::Fire, keys({Key::KeyQ}, {0, 1}),
       "OPTIONS.JSON CONTROLS: UNKNOWN INPUT JUMP"},
      {R"({"Fire":"KeyX"})", "{}", Action::Fire, keys({Key::KeyZ}, {0, 1}),
       "OPTIONS.JSON CONTROLS: FIRE IS NOT A LIST"},
      {R"(["KeyX"])", "{}", Action::Fire, keys({Key::KeyZ}, {0, 1}),
       "OPTIONS.JSON CONTROLS: NOT AN OBJECT, IGNORED"},
      {R"({"Fire":["KeyA","KeyB","KeyC","KeyD","KeyE"]})", "{}", Action::Fire,
       keys({Key::KeyA, Key::KeyB, Key::KeyC, Key::KeyD}, {0, 1}),
       "OPTIONS.JSON CONTROLS: AT MOST 4 KEYS PER INPUT"},
  };
  for (const Case& c : cases) {
    Controls got;
    EXPECT_EQ(ReadControls(json::parse(c.controls), json::parse(c.pad), got), c.notice) << c.controls;
    EXPECT_TRUE(got[c.input] == c.want) << c.controls << " " << c.pad << ": " << KeysText(got[c.input])
                                        << " | " << ButtonsText(got[c.input]);
  }
}

TEST(Controls, WritesOnlyWhatDiffersAndReadsItBack) {
  // The two json values start as null and must come back as empty objects even when nothing
  // differs from the defaults.
  Controls c = Controls::Defaults();
  json cj, pj;
  WriteControls(c, cj, pj);
  EXPECT_EQ(cj, json::object());
  EXPECT_EQ(pj, json::object());
  // Fire keeps its default buttons and Rewind its default key, so each must turn up in only one of
  // the two objects.
  c[Action::Fire] = keys({Key::KeyX, Key::Space}, {0, 1});
  c[Action::Rewind] = keys({Key::Backspace});
  // An emptied list has to be written as [], because leaving Coin out would bring its default key
  // back on reading.
  c[Action::Coin].nkeys = 0;
  WriteControls(c, cj, pj);
  EXPECT_EQ(cj, json::parse(R"({"Fire":["KeyX","Space"],"Coin":[]})"));
  EXPECT_EQ(pj, json::parse(R"({"Rewind":[]})"));
  Controls back;
  EXPECT_EQ(ReadControls(cj, pj, back), "");
  EXPECT_TRUE(back == c);
}

TEST(Controls, SharedKeysAreFoundBetweenGameInputsOnly) {
  Controls c = Controls::Defaults();
  for (int i = 0; i < kActionCount; ++i) EXPECT_EQ(SharedGameKey(c, static_cast<Action>(i)), -1) << i;
  // 5 is Coin's default key, so each of the two inputs must report the other; -1 means that no key
  // is shared.
  c[Action::Fire].addKey(Key::Digit5);
  EXPECT_EQ(SharedGameKey(c, Action::Fire), static_cast<int>(Action::Coin));
  EXPECT_EQ(SharedGameKey(c, Action::Coin), static_cast<int>(Action::Fire));
  // Without this reset the 5 added to Fire would still clash and hide the result for Pause.
  c = Controls::Defaults();
  c[Action::Pause].addKey(Key::KeyZ);  // a program action on a game key: no warning
  EXPECT_EQ(SharedGameKey(c, Action::Fire), -1);
  EXPECT_EQ(SharedGameKey(c, Action::Pause), -1);
}

TEST(Controls, RemappedKeysAndButtonsDriveTheApplication) {
  Rig rig;
  rig.file("options.json", R"({"controls":{"Coin":["KeyC"],"Fire":["KeyX"],"Layout":["KeyK"]},
                               "pad":{"Fire":[3],"Layout":[]}})");
  ASSERT_EQ(rig.start(), "");
  rig.tick({Key::KeyC});
  // The ports read 0xFF at rest and a held input clears its bit: bit 0 of In0 for the coin (0xFE),
  // bit 4 of In1 for fire (0xEF).
  EXPECT_EQ(rig.a->g->In0, 0xFE);
  rig.tick({Key::Digit5});
  EXPECT_EQ(rig.a->g->In0, 0xFF) << "5 no longer inserts a coin";
  rig.tick({Key::KeyX});
  EXPECT_EQ(rig.a->g->In1, 0xEF);
  rig.tick({Key::KeyZ});
  EXPECT_EQ(rig.a->g->In1, 0xFF) << "Z fires nothing";
  rig.tick();
  rig.pad({padbtn::Y});
  rig.tick();
  EXPECT_EQ(rig.a->g->In1, 0xEF) << "Y fires";
  // Both buttons have lost their default jobs here, so one tick can check them together.
  rig.pad({padbtn::A, padbtn::R1});
  rig.tick();
  EXPECT_EQ(rig.a->g->In1, 0xFF) << "A fires nothing";
  EXPECT_TRUE(rig.a->landscape) << "R1 no longer changes the layout";
  rig.pad({});
  rig.tick({Key::KeyL});
  EXPECT_TRUE(rig.a->landscape);
  rig.tick({Key::KeyK});
  EXPECT_FALSE(rig.a->landscape);
}

// The README's table and the usage text list the default mapping as it is.
TEST(Controls, ReadmeAndUsageListTheDefaults) {
  std::string readme;
  ASSERT_TRUE(platform::ReadFile(std::string(VANTOR_SOURCE_DIR) + "/README.md", readme));
  const std::string help = DefaultsHelp();
  const Controls d = Controls::Defaults();
  for (int i = 0; i < kActionCount; ++i) {
    const Binding& b = d.in[i];
    std::string keys, plain;
    for (int k = 0; k < b.nkeys; ++k) {
      keys += (k ? " / `" : "`") + std::string(platform::KeyLabel(b.keys[k])) + "`";
      plain += (k ? " / " : "") + std::string(platform::KeyLabel(b.keys[k]));
    }
    std::string pads = b.nbuttons ? ButtonsText(b) : "-";
    if (i == static_cast<int>(Action::Coin)) pads += " (tapped)";
    const std::string name(kActions[i].name);
    const std::string row = "| `" + name + "` | " + (keys.empty() ? "-" : keys) + " | " + pads + " |";
    EXPECT_NE(readme.find(row), std::string::npos) << row;
    // The spaces around the name keep it from matching inside a longer word. The position must be
    // valid before substr uses it, hence the ASSERT.
    const std::size_t at = help.find("  " + name + " ");
    ASSERT_NE(at, std::string::npos) << name;
    // The added space lets keys that end the line match the search below, which wants a space on
    // both sides.
    const std::string line = help.substr(at, help.find('\n', at) - at) + " ";
    EXPECT_NE(line.find(" " + plain + " "), std::string::npos) << line;
    if (b.nbuttons) {
      EXPECT_NE(line.find(" " + ButtonsText(b)), std::string::npos) << line;
    }
  }
}

TEST(Controls, NoticeNamesWhatWasSkipped) {
  Rig rig;
  rig.file("options.json", R"({"controls":{"Fire":["Keyx"]}})");
  ASSERT_EQ(rig.start(), "");
  EXPECT_EQ(rig.a->noticeMsg, "OPTIONS.JSON CONTROLS: UNKNOWN KEY KEYX");
  // No tick has run since the start, so the countdown still holds its full value.
  EXPECT_EQ(rig.a->notice, kNoticeFrames);
  // The list's only entry is unknown, since key names here are case-sensitive after "Key", and
  // Fire ends up with no key instead of falling back to Z.
  EXPECT_EQ(rig.a->controls.mapping()[Action::Fire].nkeys, 0) << "the member still replaces the list";
}

}  // namespace
}  // namespace vantor::app
