// Update on the headless backend: the keyboard and gamepad reach the
// ports, the gamepad's coin, start and quit logic, the DIP screen's
// opening and driving, and the machine and sound hand-off around them.
#include <gtest/gtest.h>

#include "game/cells.h"
#include "app/settings.h"
#include "rig.h"

namespace vantor::app {
namespace {

using platform::Result;
constexpr int Select = padbtn::Select, Start = padbtn::Start;

class Input : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(rig.start(), ""); }
  bool coin() const { return (rig.a->g->In0 & 0x01) == 0; }
  bool start1() const { return (rig.a->g->In0 & 0x08) == 0; }
  Rig rig;
};

TEST_F(Input, KeyboardMapReachesThePorts) {
  struct Case {
    Key key;
    std::uint8_t in0, in1;
  } cases[] = {
      {Key::Digit5, 0xFE, 0xFF},     {Key::Digit1, 0xF7, 0xFF},    {Key::Digit2, 0xEF, 0xFF},
      {Key::ArrowLeft, 0xFF, 0xFE},  {Key::ArrowRight, 0xFF, 0xFD}, {Key::ArrowUp, 0xFF, 0xFB},
      {Key::ArrowDown, 0xFF, 0xF7},  {Key::Z, 0xFF, 0xEF},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(rig.tick({c.key}).code, Result::Continue);
    EXPECT_EQ(rig.a->g->In0, c.in0) << platform::KeyName(c.key);
    EXPECT_EQ(rig.a->g->In1, c.in1) << platform::KeyName(c.key);
    EXPECT_EQ(rig.a->g->In2, c.in1) << platform::KeyName(c.key);
    EXPECT_EQ(rig.a->in1, c.in1);
  }
}

TEST_F(Input, SelectTapShorterThan40TicksInsertsOneCoin) {
  for (int held : {39, 40}) {
    rig.pad({Select});
    for (int i = 0; i < held; ++i) {
      rig.tick();
      EXPECT_FALSE(coin()) << "coin while Select held, tick " << i;
    }
    rig.pad({});
    int coinTicks = 0;
    for (int i = 0; i < 10; ++i) {
      rig.tick();
      coinTicks += coin();
    }
    EXPECT_EQ(coinTicks, held == 39 ? 4 : 0) << "held " << held;
  }
}

TEST_F(Input, SelectStartQuitsAfterOneSecondOnly) {
  rig.pad({Select, Start});
  for (int i = 0; i < 59; ++i) {
    ASSERT_EQ(rig.tick().code, Result::Continue) << i;
    EXPECT_FALSE(start1());
  }
  rig.pad({});
  for (int i = 0; i < 10; ++i) {
    ASSERT_EQ(rig.tick().code, Result::Continue);
    EXPECT_FALSE(coin());
    EXPECT_FALSE(start1());
  }
  rig.pad({Select, Start});
  for (int i = 0; i < 59; ++i) ASSERT_EQ(rig.tick().code, Result::Continue);
  EXPECT_EQ(rig.tick().code, Result::Terminate);
}

TEST_F(Input, StartWhileSelectIsHeldDoesNotStart) {
  rig.pad({Select});
  rig.tick();
  rig.pad({Select, Start});
  rig.tick();
  EXPECT_FALSE(start1());
  rig.pad({Start});  // Select released first: this hold took part in the combination
  rig.tick();
  EXPECT_FALSE(start1());
  rig.pad({});
  rig.tick();
  rig.pad({Start});
  rig.tick();
  EXPECT_TRUE(start1());
}

TEST_F(Input, StickThresholdsAreStrict) {
  struct Case {
    double lx, ly;
    std::uint8_t in1;
  } cases[] = {
      {-0.5, 0, 0xFF}, {-0.51, 0, 0xFE}, {0.5, 0, 0xFF}, {0.51, 0, 0xFD},
      {0, -0.5, 0xFF}, {0, -0.51, 0xFB}, {0, 0.5, 0xFF}, {0, 0.51, 0xF7},
  };
  for (const Case& c : cases) {
    rig.pad({}, c.lx, c.ly);
    rig.tick();
    EXPECT_EQ(rig.a->g->In1, c.in1) << c.lx << "," << c.ly;
  }
  rig.pad({padbtn::A});
  rig.tick();
  EXPECT_EQ(rig.a->g->In1, 0xEF);
  rig.pad({padbtn::X});
  rig.tick();
  EXPECT_EQ(rig.a->g->In0, 0xEF);  // start 2
}

// Several pads add up; a pad without the standard layout counts for nothing.
TEST_F(Input, StandardPadsCombineAndOthersAreIgnored) {
  ph::Pad odd;
  odd.standard = false;
  odd.buttons.fill(true);
  odd.axes = {-1, -1, 0, 0};
  ph::Pad select, start;
  select.buttons[Select] = true;
  select.axes[0] = 0.8;  // right
  start.buttons[Start] = true;
  start.buttons[padbtn::B] = true;
  rig.host.input().pads = {odd};
  rig.tick();
  EXPECT_EQ(rig.a->g->In0, 0xFF);
  EXPECT_EQ(rig.a->g->In1, 0xFF);
  EXPECT_FALSE(rig.a->input.padConnected());
  rig.host.input().pads = {odd, select, start};
  for (int i = 0; i < 59; ++i) {
    ASSERT_EQ(rig.tick().code, Result::Continue) << i;
    EXPECT_EQ(rig.a->g->In1, 0xED) << "right from one pad, fire from the other";
    EXPECT_FALSE(start1());
  }
  EXPECT_TRUE(rig.a->input.padConnected());
  EXPECT_EQ(rig.tick().code, Result::Terminate) << "Select on one pad, Start on another";
}

TEST_F(Input, EscapeOnTheDipScreenClosesItAndTheMachineRuns) {
  rig.tick({Key::Tab});
  ASSERT_TRUE(rig.a->dip->Open);
  const std::uint8_t before = rig.a->g->rb(game::cell::FrameCount);
  // Keys held on the screen never reach the machine.
  rig.tick({Key::Digit5, Key::ArrowLeft});
  EXPECT_EQ(rig.a->g->In0, 0xFF);
  EXPECT_EQ(rig.a->g->In1, 0xFF);
  EXPECT_EQ(rig.tick({Key::Escape}).code, Result::Continue);
  EXPECT_FALSE(rig.a->dip->Open);
  EXPECT_EQ(rig.a->g->rb(game::cell::FrameCount), static_cast<std::uint8_t>(before + 2));
  EXPECT_EQ(rig.tick({Key::Escape}).code, Result::Continue);  // still held: not a new press
  rig.tick();
  EXPECT_EQ(rig.tick({Key::Escape}).code, Result::Terminate);
}

TEST_F(Input, DipButtonClickOnlyInLandscapeAndNotDuringAGame) {
  auto click = [&] {
    rig.host.input().cursor = {kDipBtnX + 1.0, kDipBtnY + 1.0};
    rig.host.input().left = true;
    rig.tick();
    rig.host.input().left = false;
    rig.tick();
  };
  // Portrait: the button is not there.
  rig.a->landscape = false;
  click();
  EXPECT_FALSE(rig.a->hoverBtn);
  EXPECT_FALSE(rig.a->dip->Open);
  // A game in play (0xAD30 set; the tracker sees it after the next frame).
  rig.a->landscape = true;
  rig.a->g->wb(0xAD30, 0xFF);
  rig.tick();
  ASSERT_TRUE(rig.a->tr->Playing);
  click();
  EXPECT_FALSE(rig.a->hoverBtn);
  EXPECT_FALSE(rig.a->dip->Open);
  rig.tick({Key::Tab});
  EXPECT_TRUE(rig.a->dip->Open) << "Tab still opens the screen";
  rig.tick({Key::Escape});
  // No game: hovering, then the click opens it with no item focused.
  rig.a->g->wb(0xAD30, 0);
  rig.tick();
  ASSERT_FALSE(rig.a->tr->Playing);
  rig.host.input().cursor = {kDipBtnX + 72.9, kDipBtnY + 9.9};
  rig.tick();
  EXPECT_TRUE(rig.a->hoverBtn);
  rig.host.input().cursor = {kDipBtnX - 0.5, kDipBtnY};  // truncates to x 2: outside
  rig.tick();
  EXPECT_FALSE(rig.a->hoverBtn);
  click();
  EXPECT_TRUE(rig.a->dip->Open);
  EXPECT_EQ(rig.a->dip->Focus, -1);
}

TEST_F(Input, TouchOnTheDipButtonOpensTheScreen) {
  rig.host.input().touches = {{1, kDipBtnX + 72.0, kDipBtnY + 9.0}};  // last pixel inside
  rig.tick();
  EXPECT_TRUE(rig.a->dip->Open);
  ASSERT_EQ(rig.start(), "");
  rig.host.input().touches = {{2, kDipBtnX + 73.0, kDipBtnY + 9.0}};  // just right of it
  rig.tick();
  EXPECT_FALSE(rig.a->dip->Open);
}

TEST_F(Input, StickPressOpensOnTheFirstItemWithoutActingOnHeldButtons) {
  const std::uint8_t dsw0 = rig.a->g->Dsw0;
  rig.pad({padbtn::A});
  rig.tick();
  rig.pad({padbtn::A, padbtn::L3});
  rig.tick();
  ASSERT_TRUE(rig.a->dip->Open);
  EXPECT_EQ(rig.a->dip->Focus, 0);
  rig.tick();
  rig.tick();
  EXPECT_EQ(rig.a->g->Dsw0, dsw0) << "the held A activated the first switch";
  rig.pad({});
  rig.tick();
  rig.pad({padbtn::A});  // a new press does
  rig.tick();
  EXPECT_EQ(rig.a->g->Dsw0, dsw0 ^ 0x01);
  EXPECT_EQ(rig.read("dips.json"), encodeDips(rig.a->g->Dsw0, rig.a->g->Dsw1));
  rig.pad({padbtn::B});
  rig.tick();
  EXPECT_FALSE(rig.a->dip->Open);
}

TEST_F(Input, DipScreenKeysMoveAndActivate) {
  auto press = [&](Key k) {
    rig.tick({k});
    rig.tick();
  };
  press(Key::Tab);
  press(Key::ArrowUp);  // from no focus to the first region
  EXPECT_EQ(rig.a->dip->Focus, 0);
  press(Key::ArrowLeft);
  const int last = static_cast<int>(rig.a->dip->Hits().size()) - 1;
  EXPECT_EQ(rig.a->dip->Focus, last);
  press(Key::ArrowRight);
  EXPECT_EQ(rig.a->dip->Focus, 0);
  press(Key::ArrowDown);
  EXPECT_EQ(rig.a->dip->Focus, 1);
  rig.tick({Key::ArrowDown, Key::ArrowUp});  // one move per tick, backwards first
  rig.tick();
  EXPECT_EQ(rig.a->dip->Focus, 0);
  press(Key::ArrowDown);
  const std::uint8_t dsw0 = rig.a->g->Dsw0;
  rig.tick({Key::Space});
  const dipui::Hit h = rig.a->dip->Hits()[1];
  ASSERT_EQ(h.kind, dipui::HitSwitch);
  EXPECT_EQ(h.bank == 0 ? rig.a->g->Dsw0 : rig.a->g->Dsw1,
            (h.bank == 0 ? dsw0 : 0x4B) ^ (1 << h.bit));
  rig.tick({Key::Tab});
  EXPECT_FALSE(rig.a->dip->Open);
}

TEST_F(Input, SoundHandOffOnlyWhenTheInterruptCountChanged) {
  auto& pending = rig.a->synth->board().pending;
  pending.clear();
  rig.a->g->SoundLatch = 0x42;  // latch changed, count not
  rig.tick();
  EXPECT_TRUE(pending.empty());
  rig.a->g->SoundLatch = 0x43;
  rig.a->g->SoundIRQ += 2;
  rig.tick();
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0], 0x43);
  rig.tick();
  EXPECT_EQ(pending.size(), 1u);
}

// With the DIP screen open the machine's frame is followed by the tracker
// and the sound hand-off as on any tick, and Select+Start still quits.
TEST_F(Input, DipScreenTicksSampleTheTrackerHandOffSoundAndQuitOnThePad) {
  rig.tick({Key::Tab});
  ASSERT_TRUE(rig.a->dip->Open);
  auto& pending = rig.a->synth->board().pending;
  pending.clear();
  rig.a->g->SoundLatch = 0x21;
  ++rig.a->g->SoundIRQ;
  rig.a->g->wb(0xAD30, 0xFF);  // a game in progress, seen by the tracker's Frame
  rig.tick();
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0], 0x21);
  EXPECT_TRUE(rig.a->tr->Playing);
  rig.pad({Select, Start});
  for (int i = 0; i < 59; ++i) ASSERT_EQ(rig.tick().code, Result::Continue) << i;
  EXPECT_TRUE(rig.a->dip->Open);
  EXPECT_EQ(rig.tick().code, Result::Terminate);
}

TEST_F(Input, F4ResetsTheMachineKeepingItsSwitches) {
  rig.a->g->Dsw1 = 0x48;
  for (int i = 0; i < 5; ++i) rig.tick();
  const game::Game* old = rig.a->g.get();
  const sound::Synth* synth = rig.a->synth.get();
  auto& pending = rig.a->synth->board().pending;
  pending.clear();
  rig.tick({Key::F4});
  EXPECT_NE(rig.a->g.get(), old);
  // The synthesizer stays and hears the fresh machine's latch first.
  EXPECT_EQ(rig.a->synth.get(), synth);
  ASSERT_FALSE(pending.empty());
  EXPECT_EQ(pending[0], runningFixture().booted(0xFF, 0x48).SoundLatch);
  EXPECT_EQ(rig.a->sndIRQ, rig.a->g->SoundIRQ);
  EXPECT_EQ(rig.a->g->Dsw1, 0x48);
  EXPECT_EQ(rig.a->g->rb(game::cell::FrameCount), 1);  // booted, then one frame
  EXPECT_EQ(rig.a->tr->g, rig.a->g.get());
  EXPECT_EQ(rig.a->noticeMsg, "MACHINE RESET");
  EXPECT_EQ(rig.a->notice, kNoticeFrames - 1);  // one Draw since
  // The DIP screen reads and writes the new machine's switches.
  rig.tick({Key::Tab});
  ASSERT_TRUE(rig.a->dip->Open);
  const std::uint8_t dsw0 = rig.a->g->Dsw0;
  ASSERT_TRUE(rig.a->dip->ClickAt(20, 40));  // the first switch of bank 0
  EXPECT_EQ(rig.a->g->Dsw0, dsw0 ^ 0x01);
  EXPECT_EQ(rig.read("dips.json"), encodeDips(dsw0 ^ 0x01, 0x48));
}

// An extra event observer (the headless runner's event file) hears every
// game event after the tracker, on the booted machine and on the one that
// replaces it at a reset.
TEST(EventObserver, SeesEveryEventAfterTheTrackerAcrossAReset) {
  Rig rig;
  struct Seen {
    Rig* rig;
    std::vector<int> shotsAtTap;  // the tracker's lifetime shots when the tap runs
  } seen{&rig, {}};
  StartOptions o;
  o.romset = rig.dir + "/set";
  o.userConfig = false;
  o.tap = [](void* ctx, const game::Event&) {
    auto* s = static_cast<Seen*>(ctx);
    s->shotsAtTap.push_back(s->rig->a->tr->LifeP[0].Shots);
  };
  o.tapCtx = &seen;
  rig.a = std::make_unique<App>(rig.host);
  ASSERT_EQ(rig.a->Start(o), "");
  game::Event shot;
  shot.Kind = game::EventShot;
  auto emit = [&] {
    rig.a->tr->Playing = true;  // the tracker counts events only during a game
    rig.a->g->OnEvent(rig.a->g->OnEventCtx, shot);
  };
  emit();
  rig.tick({Key::F4});
  emit();
  EXPECT_EQ(seen.shotsAtTap, (std::vector<int>{1, 2}));
  EXPECT_EQ(rig.a->tr->LifeP[0].Shots, 2);
}

TEST_F(Input, LayoutKeysAndViewButton) {
  EXPECT_EQ(rig.host.WindowSize(), (platform::Size{3 * 384, 3 * 216}));
  EXPECT_EQ(rig.host.WindowTitle(), "Vantor");
  EXPECT_TRUE(rig.host.WindowResizable());
  rig.tick({Key::L});
  EXPECT_EQ(rig.a->Layout(0, 0), kPortrait);
  EXPECT_EQ(rig.host.WindowSize(), (platform::Size{3 * 224, 3 * 256}));
  rig.tick({Key::F11});
  EXPECT_TRUE(rig.host.IsFullscreen());
  rig.pad({padbtn::R1});
  rig.tick();
  EXPECT_EQ(rig.a->Layout(0, 0), kLandscape);
  EXPECT_EQ(rig.host.WindowSize(), (platform::Size{3 * 224, 3 * 256})) << "full screen keeps the size";
  rig.tick();  // still held: no second toggle
  EXPECT_TRUE(rig.a->landscape);
  rig.pad({});
  rig.tick({Key::Tab});
  rig.a->landscape = false;
  EXPECT_EQ(rig.a->Layout(0, 0), kLandscape) << "the DIP screen is always landscape";
}

}  // namespace
}  // namespace vantor::app
