// The state store on its own: steps back through the history to the states
// that were pushed, back to a tick, the quick state and a state file's
// bytes, each compared as whole states.
#include <gtest/gtest.h>

#include <cstring>

#include "app/time/statestore.h"

namespace vantor::app {
namespace {

struct Parts {
  game::Game g;
  stats::Tracker tr;
  std::uint32_t handOff = 0;
  Running run() { return {g, nullptr, handOff, tr}; }
  // Machine i: work RAM, a port and the hand-off counter tell it apart.
  void become(int i) {
    g.ram.fill(static_cast<std::uint8_t>(i));
    g.In1 = static_cast<std::uint8_t>(0x40 + i);
    handOff = static_cast<std::uint32_t>(1000 + i);
  }
  Snapshot now() {
    Snapshot s;
    Capture(g, nullptr, handOff, tr, s);
    return s;
  }
};

bool same(const Snapshot& a, const Snapshot& b) { return std::memcmp(a.data.data(), b.data.data(), a.data.size()) == 0; }

TEST(StateStore, StepsBackThroughWhatWasPushedAndToATick) {
  Parts p;
  StateStore st;
  st.make();
  Snapshot seen[5];
  for (int i = 0; i < 5; ++i) {
    p.become(i);
    seen[i] = p.now();
    st.push(p.run(), static_cast<std::uint32_t>(10 * i));
  }
  ASSERT_EQ(st.kept(), 5);
  EXPECT_EQ(st.newestTick(), 40u);
  p.become(9);
  ASSERT_TRUE(st.back(p.run()));
  EXPECT_TRUE(same(p.now(), seen[3]));
  EXPECT_EQ(p.handOff, 1003u);
  st.backTo(p.run(), 15);  // the newest entry at or before tick 15
  EXPECT_TRUE(same(p.now(), seen[1]));
  EXPECT_EQ(st.newestTick(), 10u);
  ASSERT_TRUE(st.back(p.run()));
  EXPECT_TRUE(same(p.now(), seen[0]));
  p.become(7);
  EXPECT_FALSE(st.back(p.run())) << "nothing before the oldest";
  EXPECT_TRUE(same(p.now(), [&] { Parts q; q.become(7); return q.now(); }())) << "and nothing changed";
  st.clearHistory();
  EXPECT_EQ(st.kept(), 0);
}

TEST(StateStore, QuickStateAndStateFileBytesPutTheWholeStateBack) {
  Parts p;
  StateStore st;
  st.make();
  EXPECT_EQ(st.quick(), nullptr);
  p.become(3);
  const Snapshot three = p.now();
  st.saveQuick(p.run());
  ASSERT_NE(st.quick(), nullptr);
  p.become(5);
  st.loadQuick(p.run());
  EXPECT_TRUE(same(p.now(), three));

  assets::Digest romSet{};
  romSet[0] = 1;
  p.become(6);
  const std::vector<std::uint8_t> file = EncodeStateFile(p.now(), romSet);
  const Snapshot six = p.now();
  p.become(2);
  EXPECT_FALSE(st.loadFile(p.run(), file, assets::Digest{})) << "another ROM set's state";
  EXPECT_FALSE(st.loadFile(p.run(), std::span(file).first(file.size() - 1), romSet)) << "cut short";
  EXPECT_EQ(p.handOff, 1002u) << "a refused file changes nothing";
  EXPECT_TRUE(st.loadFile(p.run(), file, romSet));
  EXPECT_TRUE(same(p.now(), six));
}

}  // namespace
}  // namespace vantor::app
