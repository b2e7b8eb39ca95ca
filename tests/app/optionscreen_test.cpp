// The OPTIONS screen: opened with F10 or from the DIP screen; every item
// changed by the keys, by the pad alone and by the mouse reaches
// options.json and takes effect; DEFAULTS puts them back; the usage text
// and the README follow the same table.
#include <gtest/gtest.h>

#include "rig.h"

namespace vantor::app {
namespace {

using nlohmann::json;

// Each item one step on (Enter, A, a click: wrapping), as the file then
// holds it, and what the program then does differently.
struct Item {
  const char* name;
  json after;
  std::function<bool(Rig&)> inEffect;
};

const std::vector<Item>& items() {
  static const std::vector<Item> v = {
      {"keepHighScores", false, [](Rig& r) { return !r.a->options.keepHighScores; }},
      {"pauseOnFocusLoss", false, [](Rig& r) { return !r.a->options.pauseOnFocusLoss; }},
      {"rotation", 90, [](Rig& r) { return r.a->options.rotation == 90; }},
      {"integerScale", true, [](Rig& r) { return r.host.IntegerScale(); }},
      {"volume", 0, [](Rig& r) { return r.host.OutputVolume() == 0.0; }},
      {"muted", true, [](Rig& r) { return r.host.OutputVolume() == 0.0; }},
      {"runAhead", 1, [](Rig& r) { return r.a->runAhead.frames() == 1; }},
      {"autofire", "hold", [](Rig& r) { return r.a->input.autofire().mode() == AutofireMode::Hold; }},
      {"autofireOn", 3, [](Rig& r) { return r.a->options.autofireOn == 3; }},
      {"autofireOff", 3, [](Rig& r) { return r.a->options.autofireOff == 3; }},
      {"inputDisplay", true, [](Rig& r) { return r.a->options.inputDisplay; }},
      {"speed", 10, [](Rig& r) { return r.a->speed.chosen() == 10; }},
  };
  return v;
}

class OptionsUi : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(rig.start(), ""); }
  void press(Key k) {
    rig.tick({k});
    rig.tick();
  }
  void button(int b) {
    rig.pad({b});
    rig.tick();
    rig.pad({});
    rig.tick();
  }
  void click(const dipui::Rect& r, int dx = 5) {
    rig.host.input().cursor = {r.X + static_cast<double>(dx), r.Y + 5.0};
    rig.host.input().left = true;
    rig.tick();
    rig.host.input().left = false;
    rig.tick();
  }
  json saved() {
    const std::string t = rig.read("options.json");
    return t.empty() ? json() : json::parse(t);
  }
  // Closes the screen, removes options.json and starts afresh, so that
  // each item starts from its default.
  void fresh() {
    std::remove((rig.cfg + "/options.json").c_str());
    rig.a.reset();
    ASSERT_EQ(rig.start(), "");
  }
  Rig rig;
};

TEST_F(OptionsUi, EachItemByKeys) {
  for (const Item& it : items()) {
    SCOPED_TRACE(it.name);
    fresh();
    press(Key::F10);
    ASSERT_TRUE(rig.a->opts.Open);
    EXPECT_EQ(rig.host.Screen().Width(), 384);
    const int row = rig.a->opts.rowOf(it.name);
    ASSERT_GE(row, 0);
    for (int i = 0; i < row; ++i) press(Key::ArrowDown);
    press(Key::Enter);
    EXPECT_EQ(saved()[it.name], it.after);
    EXPECT_TRUE(it.inEffect(rig));
  }
}

TEST_F(OptionsUi, EachItemByPadAloneFromTheDipScreen) {
  for (const Item& it : items()) {
    SCOPED_TRACE(it.name);
    fresh();
    button(padbtn::L3);  // the DIP screen
    ASSERT_TRUE(rig.a->dip->Open);
    // Its OPTIONS button: the one before CONTROLS, the last.
    const auto hits = rig.a->dip->Hits();
    rig.a->dip->Focus = static_cast<int>(hits.size()) - 2;
    button(padbtn::A);
    ASSERT_TRUE(rig.a->opts.Open);
    const int row = rig.a->opts.rowOf(it.name);
    for (int i = 0; i < row; ++i) button(padbtn::Down);
    button(padbtn::A);
    EXPECT_EQ(saved()[it.name], it.after);
    EXPECT_TRUE(it.inEffect(rig));
    button(padbtn::B);
    EXPECT_FALSE(rig.a->opts.Open);
    EXPECT_TRUE(rig.a->dip->Open) << "back to the DIP screen it came from";
  }
}

TEST_F(OptionsUi, EachItemByMouse) {
  for (const Item& it : items()) {
    SCOPED_TRACE(it.name);
    fresh();
    press(Key::Tab);
    const auto hits = rig.a->dip->Hits();
    click(hits[hits.size() - 2].R);
    ASSERT_TRUE(rig.a->opts.Open);
    click(rig.a->opts.rect(rig.a->opts.rowOf(it.name)));
    EXPECT_EQ(saved()[it.name], it.after);
    EXPECT_TRUE(it.inEffect(rig));
  }
}

// Left and right stop at the ends, "-" steps back, DEFAULTS resets and
// leaves the controls alone.
TEST_F(OptionsUi, StepsEndsAndDefaults) {
  press(Key::F10);
  const int volume = rig.a->opts.rowOf("volume");
  for (int i = 0; i < volume; ++i) press(Key::ArrowDown);
  press(Key::ArrowRight);
  EXPECT_EQ(saved()["volume"], 100);
  press(Key::ArrowLeft);
  press(Key::ArrowLeft);
  EXPECT_EQ(saved()["volume"], 80);
  EXPECT_DOUBLE_EQ(rig.host.OutputVolume(), 0.8);
  const dipui::Rect less = rig.a->opts.lessRect(rig.a->opts.rowOf("rotation"));
  click(less, 1);
  EXPECT_EQ(saved()["rotation"], 270);
  rig.a->options.controls = json::parse(R"({"Fire":["KeyX"]})");
  click(rig.a->opts.rect(rig.a->opts.defaultsItem()));
  const json j = saved();
  EXPECT_EQ(j["volume"], 100);
  EXPECT_EQ(j["rotation"], 0);
  EXPECT_EQ(j["controls"], json::parse(R"({"Fire":["KeyX"]})"));
  press(Key::Escape);
  EXPECT_FALSE(rig.a->opts.Open);
  press(Key::F10);
  press(Key::F10);
  EXPECT_FALSE(rig.a->opts.Open) << "F10 closes it too";
}

// Every member of the file that a player sets has a row.
TEST(OptionsScreen, EveryPlainMemberHasARow) {
  OptionsScreen s;
  for (const OptionField& f : kOptionFields) {
    if (!std::holds_alternative<json Options::*>(f.slot)) {
      EXPECT_GE(s.rowOf(f.name), 0) << f.name;
    }
  }
}

}  // namespace
}  // namespace vantor::app
