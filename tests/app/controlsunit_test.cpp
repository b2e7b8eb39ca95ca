// The controls unit on its own, driven through a headless host: the pad
// buttons held when the screen opens and when it closes do not act twice.
#include <gtest/gtest.h>

#include "app/input/controlsunit.h"
#include "platform/headless/host.h"

namespace vantor::app {
namespace {

namespace ph = platform::headless;
using Outcome = ControlsUnit::Outcome;

// Each tick hands the host's keys and the pads' view given to the unit.
struct Driver final : platform::GameObject {
  ControlsUnit u;
  padState pad;
  Outcome last = Outcome::Nothing;
  platform::Host* host = nullptr;
  platform::Result Update() override {
    last = u.update(*host, pad, false);
    return platform::Result::Ok();
  }
  void Draw(platform::Image&) override {}
  platform::Size Layout(int, int) override { return {384, 216}; }
};

padState buttons(std::initializer_list<int> held) {
  padState s;
  for (int b : held) s.buttons[b] = true;
  s.a = s.buttons[padbtn::A];
  s.b = s.buttons[padbtn::B];
  return s;
}

TEST(ControlsUnit, ButtonsHeldAtOpeningActOnlyOncePressedAgain) {
  ph::Host host;
  Driver d;
  d.host = &host;
  d.pad = buttons({padbtn::B});
  d.u.openScreen(d.pad);  // B opened it (from the DIP screen, say)
  ASSERT_TRUE(d.u.open());
  host.Tick(d);
  EXPECT_TRUE(d.u.open()) << "the B that opened the screen closed it";
  d.pad = buttons({});
  host.Tick(d);
  d.pad = buttons({padbtn::B});
  host.Tick(d);
  EXPECT_FALSE(d.u.open());
  EXPECT_EQ(d.last, Outcome::Closed);

  // Back on the DIP screen the B stays released until let go.
  EXPECT_FALSE(d.u.afterClose(d.pad).b);
  EXPECT_FALSE(d.u.afterClose(d.pad).b);
  EXPECT_FALSE(d.u.afterClose(buttons({})).b);
  EXPECT_TRUE(d.u.afterClose(d.pad).b) << "pressed again, it acts";
}

TEST(ControlsUnit, AButtonPressedWhileWaitingBecomesTheRowsButton) {
  ph::Host host;
  Driver d;
  d.host = &host;
  d.u.openScreen(d.pad);
  d.u.focusOn(static_cast<int>(Action::Fire));
  d.pad = buttons({padbtn::A});
  host.Tick(d);
  ASSERT_TRUE(d.u.waiting());
  host.Tick(d);  // still held: no new button
  EXPECT_TRUE(d.u.waiting());
  d.pad = buttons({});
  host.Tick(d);
  d.pad = buttons({padbtn::Y});
  host.Tick(d);
  EXPECT_FALSE(d.u.waiting());
  EXPECT_EQ(d.last, Outcome::Changed);
  EXPECT_EQ(ButtonsText(d.u.mapping()[Action::Fire]), "Y");
}

}  // namespace
}  // namespace vantor::app
