// Time control's plan for a tick from its actions and situation: pause
// toggles (not while the CONTROLS screen may be binding it), focus loss
// holds only while switched on, rewind steps back only a running machine,
// and a settings screen or a replay takes every key but Pause.
#include <gtest/gtest.h>

#include "app/time/timecontrol.h"

namespace vantor::app {
namespace {

ActionFrame pressed(std::initializer_list<Action> as, std::initializer_list<Action> held = {}) {
  ActionFrame f;
  for (Action a : as) f.pressed[static_cast<int>(a)] = f.held[static_cast<int>(a)] = true;
  for (Action a : held) f.held[static_cast<int>(a)] = true;
  return f;
}

TEST(TimeControl, PlanOfOneTick) {
  struct Case {
    const char* what;
    bool pausedBefore;
    ActionFrame acts;
    TickSituation now;
    TickPlan want;
    bool pausedAfter, rewinding;
  };
  const TickSituation play{};
  const Case cases[] = {
      {"nothing asked", false, {}, play, {}, false, false},
      {"Pause holds", false, pressed({Action::Pause}), play, {.hold = true}, true, false},
      {"Pause again runs", true, pressed({Action::Pause}), play, {}, false, false},
      {"Pause while binding keys", false, pressed({Action::Pause}), {.keysTaken = true, .binding = true},
       {}, false, false},
      {"focus lost", false, {}, {.focused = false}, {.hold = true}, false, false},
      {"focus lost, switched off", false, {}, {.focused = false, .pauseOnFocusLoss = false}, {}, false, false},
      {"rewind held", false, pressed({}, {Action::Rewind}), play, {.hold = true, .rewind = true}, false, true},
      {"rewind while paused", true, pressed({}, {Action::Rewind}), play, {.hold = true}, true, false},
      {"save, load and record while paused", true,
       pressed({Action::SaveState, Action::LoadState, Action::Record}), play,
       {.hold = true, .record = true, .saveState = true, .loadState = true}, true, false},
      {"a screen takes the keys", false,
       pressed({Action::SaveState, Action::Record}, {Action::Rewind}), {.keysTaken = true}, {}, false, false},
      {"a screen leaves Pause", false, pressed({Action::Pause}), {.keysTaken = true}, {.hold = true}, true,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TimeControl t;
    if (c.pausedBefore) t.plan(pressed({Action::Pause}), play);
    const TickPlan p = t.plan(c.acts, c.now);
    EXPECT_EQ(p.hold, c.want.hold);
    EXPECT_EQ(p.record, c.want.record);
    EXPECT_EQ(p.saveState, c.want.saveState);
    EXPECT_EQ(p.loadState, c.want.loadState);
    EXPECT_EQ(p.rewind, c.want.rewind);
    EXPECT_EQ(t.paused(), c.pausedAfter);
    if (p.rewind) t.rewound();
    EXPECT_EQ(t.rewinding(), c.rewinding);
  }
}

// A frame that ran is remembered for the next tick's start (the rewind
// history takes its state), and only for that one.
TEST(TimeControl, TheLastTicksFrameIsKnownForOneTick) {
  TimeControl t;
  t.plan({}, {});
  EXPECT_FALSE(t.lastRan());
  t.ran();
  EXPECT_TRUE(t.lastRan());
  t.plan({}, {});
  EXPECT_FALSE(t.lastRan());
  t.rewound();
  t.plan({}, {});
  EXPECT_FALSE(t.rewinding());
}

}  // namespace
}  // namespace vantor::app
