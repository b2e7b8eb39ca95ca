// The CONTROLS screen: opened with F1 or from the DIP screen, edited with
// the keyboard, the mouse or the pad alone, saved at once, and drawn with
// its focus, its wait and the warning for a key two game inputs share.
#include <gtest/gtest.h>

#include "dipui/style.h"
#include "rig.h"

namespace vantor::app {
namespace {

using nlohmann::json;

class ControlsUi : public ::testing::Test {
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
  json saved() {
    const std::string t = rig.read("options.json");
    return t.empty() ? json() : json::parse(t);
  }
  // The colour of the screen frame at (x, y).
  dipui::Colour at(int x, int y) {
    const auto& p = rig.host.Screen().Pixels();
    const std::size_t i = (static_cast<std::size_t>(y) * rig.host.Screen().Width() + x) * 4;
    return {p[i], p[i + 1], p[i + 2], p[i + 3]};
  }
  bool same(dipui::Colour a, dipui::Colour b) { return a.packed() == b.packed(); }
  int count(dipui::Colour c, dipui::Rect r) {
    int n = 0;
    for (int y = r.Y; y < r.Y + r.H; ++y)
      for (int x = r.X; x < r.X + r.W; ++x) n += same(at(x, y), c);
    return n;
  }
  Rig rig;
};

TEST_F(ControlsUi, KeyboardEditsARowAndSavesAtOnce) {
  press(Key::F1);
  ASSERT_TRUE(rig.a->controls.open());
  EXPECT_EQ(rig.host.Screen().Width(), 384);
  for (int i = 0; i < 7; ++i) press(Key::ArrowDown);
  ASSERT_EQ(rig.a->controls.screen().Focus, static_cast<int>(Action::Fire));
  press(Key::Enter);
  EXPECT_GT(rig.a->controls.screen().Waiting, 0);
  press(Key::KeyX);
  EXPECT_EQ(rig.a->controls.screen().Waiting, 0);
  EXPECT_EQ(saved()["controls"], json::parse(R"({"Fire":["KeyX"]})"));
  // Escape while waiting changes nothing; Backspace clears keys and buttons.
  press(Key::Enter);
  press(Key::Escape);
  EXPECT_TRUE(rig.a->controls.open());
  EXPECT_EQ(KeysText(rig.a->controls.mapping()[Action::Fire]), "X");
  press(Key::ArrowUp);  // Down
  press(Key::Enter);
  press(Key::Backspace);
  EXPECT_EQ(saved()["controls"]["Down"], json::array());
  EXPECT_EQ(saved()["pad"]["Down"], json::array());
  // The game sees the new mapping once the screen is closed.
  press(Key::Escape);
  EXPECT_FALSE(rig.a->controls.open());
  rig.tick({Key::KeyX});
  EXPECT_EQ(rig.a->g->In1, 0xEF);
  rig.tick({Key::KeyZ, Key::ArrowDown});
  EXPECT_EQ(rig.a->g->In1, 0xFF);
  // DEFAULTS puts everything back and saves that.
  press(Key::F1);
  rig.a->controls.focusOn(ControlsScreen::kDefaults);
  press(Key::Enter);
  EXPECT_TRUE(rig.a->controls.mapping() == Controls::Defaults());
  EXPECT_EQ(saved()["controls"], json::object());
  EXPECT_EQ(saved()["pad"], json::object());
}

// The key a row waits for does nothing else: not full screen, not a
// quick save, not the pause.
TEST_F(ControlsUi, TheAwaitedKeyOnlyBinds) {
  press(Key::F1);
  struct Case {
    Key key;
    const char* shown;
  } cases[] = {{Key::F11, "F11"}, {Key::F5, "F5"}, {Key::Pause, "PAUSE"}};
  for (const Case& c : cases) {
    press(Key::Enter);  // Coin
    press(c.key);
    EXPECT_EQ(KeysText(rig.a->controls.mapping()[Action::Coin]), c.shown);
  }
  EXPECT_FALSE(rig.host.IsFullscreen());
  EXPECT_FALSE(rig.a->time.paused());
  EXPECT_EQ(rig.a->states.quick(), nullptr) << "no state was saved";
}

TEST_F(ControlsUi, WaitRunsOutAndTheMachineRunsWithInputsReleased) {
  press(Key::F1);
  press(Key::Enter);  // Coin
  for (int i = 0; i < ControlsScreen::kWaitTicks; ++i) {
    rig.tick({Key::Digit5});  // held, never a new press
    EXPECT_EQ(rig.a->g->In0, 0xFF);
  }
  EXPECT_EQ(rig.a->controls.screen().Waiting, 0);
  EXPECT_TRUE(rig.a->controls.mapping() == Controls::Defaults());
  EXPECT_EQ(saved()["controls"], json::object());
}

TEST_F(ControlsUi, PadAloneOpensItFromTheDipScreenAndRebindsAButton) {
  button(padbtn::L3);  // DIP screen, first switch focused
  ASSERT_TRUE(rig.a->dip->Open);
  button(padbtn::Up);  // backwards from the first item: the CONTROLS button
  button(padbtn::A);
  ASSERT_TRUE(rig.a->controls.open());
  for (int i = 0; i < 7; ++i) button(padbtn::Down);
  button(padbtn::A);
  button(padbtn::Y);
  EXPECT_EQ(ButtonsText(rig.a->controls.mapping()[Action::Fire]), "Y");
  EXPECT_EQ(saved()["pad"], json::parse(R"({"Fire":[3]})"));
  rig.pad({padbtn::B});
  rig.tick();
  EXPECT_FALSE(rig.a->controls.open());
  rig.tick();  // B still held: the DIP screen stays
  EXPECT_TRUE(rig.a->dip->Open);
  rig.pad({});
  rig.tick();
  EXPECT_TRUE(rig.a->dip->Open);
  button(padbtn::B);
  EXPECT_FALSE(rig.a->dip->Open);
  rig.pad({padbtn::Y});
  rig.tick();
  EXPECT_EQ(rig.a->g->In1, 0xEF);
}

TEST_F(ControlsUi, MouseOpensItFromTheDipButtonAndClicksARow) {
  press(Key::Tab);
  const dipui::Rect b = rig.a->dip->Hits().back().R;
  rig.host.input().cursor = {b.X + 2.0, b.Y + 2.0};
  rig.host.input().left = true;
  rig.tick();
  rig.host.input().left = false;
  rig.tick();
  ASSERT_TRUE(rig.a->controls.open());
  const dipui::Rect r = rig.a->controls.screen().rect(static_cast<int>(Action::Pause));
  rig.host.input().cursor = {r.X + 5.0, r.Y + 5.0};
  rig.host.input().left = true;
  rig.tick();
  rig.host.input().left = false;
  EXPECT_EQ(rig.a->controls.screen().Focus, static_cast<int>(Action::Pause));
  EXPECT_GT(rig.a->controls.screen().Waiting, 0);
  press(Key::KeyK);
  EXPECT_EQ(saved()["controls"], json::parse(R"({"Pause":["KeyK"]})"));
}

TEST_F(ControlsUi, DrawsFocusWaitAndSharedKeyWarning) {
  press(Key::F1);
  const dipui::Rect coin = rig.a->controls.screen().rect(0), fire = rig.a->controls.screen().rect(static_cast<int>(Action::Fire));
  const dipui::Rect line{138, 199, 240, 9};
  EXPECT_TRUE(same(at(coin.X, coin.Y), dipui::kFocus));
  EXPECT_TRUE(same(at(fire.X, fire.Y), dipui::kPanelEdge));
  EXPECT_EQ(count(dipui::kWarning, line), 0);
  // Fire also on 5: allowed, both rows' keys and the line warn.
  for (int i = 0; i < 7; ++i) press(Key::ArrowDown);
  press(Key::Enter);
  int asked = 0;  // the prompt blinks
  for (int i = 0; i < 30; ++i) {
    rig.tick();
    asked += count(dipui::kFocus, {fire.X + 66, fire.Y + 3, 80, 5}) > 0;
  }
  EXPECT_GT(asked, 0) << "the waiting row asks for a key";
  EXPECT_LT(asked, 30);
  rig.tick({Key::Digit5});
  rig.tick();
  EXPECT_EQ(KeysText(rig.a->controls.mapping()[Action::Fire]), "5");
  EXPECT_TRUE(same(at(fire.X, fire.Y), dipui::kFocus));
  EXPECT_TRUE(same(at(coin.X, coin.Y), dipui::kPanelEdge));
  EXPECT_GT(count(dipui::kWarning, line), 0);
  EXPECT_GT(count(dipui::kWarning, {coin.X + 66, coin.Y, 70, coin.H}), 0);
  EXPECT_GT(count(dipui::kWarning, {fire.X + 66, fire.Y, 70, fire.H}), 0);
  // Both inputs really share it.
  press(Key::Escape);
  rig.tick({Key::Digit5});
  EXPECT_EQ(rig.a->g->In0, 0xFE);
  EXPECT_EQ(rig.a->g->In1, 0xEF);
}

}  // namespace
}  // namespace vantor::app

namespace vantor::app {
namespace {

// The CONTROLS screen's rows, read from the picture: in each row the
// label, the keys and the pad buttons stay apart by more than a word
// space (5 pixels in the 3 x 5 font) and inside the row's box, with the
// default mapping and with one whose names are cut to fit.
TEST(ControlsScreen, EachRowsTextStaysInsideItsColumn) {
  constexpr int kGap = 8;  // clearly more than a word space
  Controls longNames = Controls::Defaults();
  for (Binding& b : longNames.in) {
    b.nkeys = b.nbuttons = 0;
    for (Key k : {Key::ArrowRight, Key::Backspace, Key::ArrowDown}) b.addKey(k);
    for (int n : {padbtn::Select, padbtn::Start, padbtn::Right}) b.addButton(n);
  }
  for (const Controls& c : {Controls::Defaults(), longNames}) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(kLandscape.w) * kLandscape.h * 4);
    ControlsScreen s;
    s.Focus = kActionCount;  // no row outlined in the focus colour
    s.Draw(dipui::Image(px, kLandscape.w, kLandscape.h), c);
    auto at = [&](int x, int y) {
      const std::size_t i = (static_cast<std::size_t>(y) * kLandscape.w + x) * 4;
      return dipui::Colour{px[i], px[i + 1], px[i + 2], px[i + 3]};
    };
    for (int item = 0; item < kActionCount; ++item) {
      SCOPED_TRACE(std::string(kActions[item].name));
      const dipui::Rect r = s.rect(item);
      const dipui::Colour panel = at(r.X + 2, r.Y + 1);
      // The columns of the row that hold ink, inside the box's border.
      std::vector<int> ink;
      for (int x = r.X + 1; x < r.X + r.W - 1; ++x)
        for (int y = r.Y + 1; y < r.Y + r.H - 1; ++y) {
          const dipui::Colour p = at(x, y);
          if (p.r != panel.r || p.g != panel.g || p.b != panel.b) {
            ink.push_back(x);
            break;
          }
        }
      ASSERT_FALSE(ink.empty());
      // Runs of ink apart by more than a word space: label, keys, pad.
      int runs = 1;
      for (std::size_t i = 1; i < ink.size(); ++i)
        if (ink[i] - ink[i - 1] - 1 >= kGap) ++runs;
      EXPECT_EQ(runs, 3) << "label, keys and buttons run together or apart";
      EXPECT_GE(ink.front(), r.X + 2);
      EXPECT_LE(ink.back(), r.X + r.W - 3);
    }
  }
}

}  // namespace
}  // namespace vantor::app
