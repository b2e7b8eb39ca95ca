// Heap use of the running application: after start-up and a stretch of
// play, one tick (Update, Draw of the current layout and one tick's worth
// of audio pulled through the audio player's reader) allocates nothing.
// The global allocator of this test program is replaced by one that counts
// the allocations made while counting is switched on.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "app/app.h"
#include "game/rommap.h"
#include "app/cmdline.h"
#include "platform/headless/host.h"
#include "sound/wav.h"
#include "support/romfixture.h"

namespace {

namespace rom = ::vantor::game::rom;

std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

// Kept out of line: inlined into string code it misleads the compiler's
// bounds warnings.
[[gnu::noinline]] void* allocate(std::size_t n, std::size_t align) {
  if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
  if (n == 0) n = 1;
  void* p = nullptr;
  if (align <= alignof(std::max_align_t)) {
    p = std::malloc(n);
  } else if (::posix_memalign(&p, align, n) != 0) {
    p = nullptr;
  }
  return p;
}

void* allocateOrThrow(std::size_t n, std::size_t align) {
  void* p = allocate(n, align);
  if (!p) throw std::bad_alloc();
  return p;
}

}  // namespace

void* operator new(std::size_t n) { return allocateOrThrow(n, 0); }
void* operator new[](std::size_t n) { return allocateOrThrow(n, 0); }
void* operator new(std::size_t n, std::align_val_t a) { return allocateOrThrow(n, static_cast<std::size_t>(a)); }
void* operator new[](std::size_t n, std::align_val_t a) { return allocateOrThrow(n, static_cast<std::size_t>(a)); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return allocate(n, 0); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return allocate(n, 0); }
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  return allocate(n, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  return allocate(n, static_cast<std::size_t>(a));
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace vantor::app {
namespace {

using platform::Key;
namespace ph = platform::headless;

// Counts the allocations made by f.
template <typename F>
long allocationsOf(F&& f) {
  allocations = 0;
  counting = true;
  f();
  counting = false;
  return allocations.load();
}

struct Running {
  ph::Host host;
  std::unique_ptr<App> a;
  std::vector<std::uint8_t> audio;

  std::string start(std::vector<std::string> args, std::optional<std::uint8_t> dsw1 = std::nullopt) {
    StartOptions o;
    // The window program's own parse of its command line.
    CommandLine cl;
    if (auto e = ParseCommandLine(args, cl); !e.empty()) return e;
    o.romset = cl.romset;
    o.classic = cl.classic;
    o.dsw1 = dsw1;
    o.userConfig = false;  // no settings files
    a = std::make_unique<App>(host);
    audio.reserve(4 * sound::kFramesPerTick);
    return a->Start(o);
  }

  // One whole tick as the desktop program makes it: Update and Draw, and
  // the audio thread's pull of one tick's frames.
  platform::Result tick(bool fire = false) {
    host.input().keys = {};
    host.input().set(Key::Z, fire);
    const platform::Result r = host.Tick(*a);
    audio.clear();
    host.PullAudio(sound::kFramesPerTick, audio);
    return r;
  }
};

// The replaced allocator sees what the standard library allocates.
TEST(Alloc, CounterSeesAllocations) {
  std::vector<int> v;
  EXPECT_EQ(allocationsOf([&] { v.resize(1000); }), 1);
  EXPECT_EQ(allocationsOf([&] { v.resize(10); }), 0);
  std::string s;
  EXPECT_EQ(allocationsOf([&] { s.assign(100, 'x'); }), 1);
}

// The pull really renders: a tick's worth of frames comes back.
TEST(Alloc, TickPullsOneTicksAudio) {
  testing::RomFixture f;
  f.jump(rom::BootJumps.at, 0, 0x15B5);  // the boot state runs an empty routine
  const testing::TempDir tmp("alloc");
  const std::string dir = tmp.path();
  f.writeFolder(dir + "/set");
  Running run;
  ASSERT_EQ(run.start({dir + "/set"}), "");
  run.tick();
  EXPECT_EQ(run.audio.size(), 4u * sound::kFramesPerTick);
}

// A machine that idles frame after frame, in each layout.
TEST(Alloc, IdleTicksAllocateNothingInEveryLayout) {
  testing::RomFixture f;
  f.jump(rom::BootJumps.at, 0, 0x15B5);
  const testing::TempDir tmp("alloc");
  const std::string dir = tmp.path();
  f.writeFolder(dir + "/set");
  for (const char* layout : {"landscape", "classic", "turned"}) {
    Running run;
    std::vector<std::string> args{dir + "/set"};
    if (std::string(layout) != "landscape") args.push_back("-classic");
    ASSERT_EQ(run.start(args), "") << layout;
    // The upright picture turned for a monitor on its side.
    if (std::string(layout) == "turned") run.a->options.rotation = 90;
    for (int t = 0; t < 700; ++t) ASSERT_EQ(run.tick().code, platform::Result::Continue);
    const long n = allocationsOf([&] {
      for (int t = 0; t < 300; ++t) run.tick(t % 2 == 1);
    });
    EXPECT_EQ(n, 0) << layout << ": allocations in 300 ticks";
    // The same with the debug overlay (F3) drawn every frame.
    run.host.input().keys = {};
    run.host.input().set(Key::F3, true);
    run.host.Tick(*run.a);
    ASSERT_TRUE(run.a->debug) << layout;
    const long d = allocationsOf([&] {
      for (int t = 0; t < 300; ++t) run.tick(t % 2 == 1);
    });
    EXPECT_EQ(d, 0) << layout << ": allocations in 300 ticks with the debug overlay";
  }
}

// The open ROM set that the build generates: attract, coins, a one- or
// two-player start and play with turning and firing, in the landscape
// (plus) and the portrait layout; and a game with the default lives played
// on through deaths, game over and the attract sequence that follows.
TEST(Alloc, PlayTicksOnTheOpenSetAllocateNothing) {
  const std::string set = std::string(VANTOR_BINARY_DIR) + "/romset/ravlin.zip";
  struct stat st {};
  if (::stat(set.c_str(), &st) != 0) FAIL() << "the open ROM set is not built (target romset): " << set;
  struct Case {
    const char* name;
    bool classic;
    int players;
    std::optional<std::uint8_t> dsw1;  // empty: the default switches
    int warmup, counted;  // ticks before counting (a game runs then) and counted
    bool gameOver;        // the game ends while counting
  } cases[] = {
      {"landscape, one player", false, 1, 0x48, 1200, 600, false},
      {"portrait, one player", true, 1, 0x48, 1200, 600, false},
      {"landscape, two players", false, 2, 0x48, 1200, 600, false},
      {"landscape, default lives to game over", false, 1, std::nullopt, 600, 6000, true},
  };
  for (const Case& c : cases) {
    Running run;
    std::vector<std::string> args{set};
    if (c.classic) args.push_back("-classic");
    ASSERT_EQ(run.start(args, c.dsw1), "") << c.name;
    // The keys of tick t: coins from 120, start at 200, then turning left
    // and right in turns of 90 ticks with the fire button tapped.
    auto keysAt = [&c](int t) {
      std::vector<Key> k;
      if ((t >= 120 && t < 126) || (c.players == 2 && t >= 150 && t < 156)) k.push_back(Key::Digit5);
      if (t >= 200 && t < 206) k.push_back(c.players == 2 ? Key::Digit2 : Key::Digit1);
      if (t >= 300) {
        k.push_back((t / 90) % 2 ? Key::ArrowLeft : Key::ArrowRight);
        if ((t / 4) % 2) k.push_back(Key::Z);
      }
      return k;
    };
    // The key lists themselves are made outside the counted window.
    std::vector<std::vector<Key>> keys;
    for (int t = 0; t < c.warmup + c.counted; ++t) keys.push_back(keysAt(t));
    auto tickAt = [&](int t) {
      run.host.input().keys = {};
      for (Key k : keys[t]) run.host.input().set(k, true);
      const platform::Result r = run.host.Tick(*run.a);
      run.audio.clear();
      run.host.PullAudio(sound::kFramesPerTick, run.audio);
      return r.code;
    };
    int t = 0;
    for (; t < c.warmup; ++t) ASSERT_EQ(tickAt(t), platform::Result::Continue) << c.name << " tick " << t;
    ASSERT_NE(run.a->g->rb(0xAD30), 0) << c.name << ": no game running";
    long n = 0;
    int first = -1;
    bool ended = false;
    for (; t < c.warmup + c.counted; ++t) {
      platform::Result::Code code{};
      const long a = allocationsOf([&] { code = tickAt(t); });
      ASSERT_EQ(code, platform::Result::Continue) << c.name << " tick " << t;
      if (a > 0 && first < 0) first = t;
      n += a;
      ended = ended || run.a->g->rb(0xAD30) == 0;
    }
    EXPECT_EQ(ended, c.gameOver) << c.name;
    EXPECT_EQ(n, 0) << c.name << ": allocations in " << c.counted << " ticks, the first at tick " << first;
  }
}

// The DIP switch screen open, moved through and toggled.
TEST(Alloc, TicksWithTheDipScreenOpenAllocateNothing) {
  testing::RomFixture f;
  f.jump(rom::BootJumps.at, 0, 0x15B5);
  const testing::TempDir tmp("alloc");
  const std::string dir = tmp.path();
  f.writeFolder(dir + "/set");
  Running run;
  ASSERT_EQ(run.start({dir + "/set"}), "");
  for (int t = 0; t < 100; ++t) run.tick();
  run.host.input().keys = {};
  run.host.input().set(Key::Tab, true);
  run.host.Tick(*run.a);
  ASSERT_TRUE(run.a->dip->Open);
  const Key moves[] = {Key::ArrowDown, Key::ArrowDown, Key::ArrowRight, Key::ArrowUp, Key::ArrowLeft};
  std::vector<Key> keys;
  for (int t = 0; t < 400; ++t) keys.push_back(moves[(t / 20) % 5]);
  long n = 0;
  for (int t = 0; t < 400; ++t) {
    run.host.input().keys = {};
    if (t % 20 < 2) run.host.input().set(keys[t], true);
    n += allocationsOf([&] {
      run.host.Tick(*run.a);
      run.audio.clear();
      run.host.PullAudio(sound::kFramesPerTick, run.audio);
    });
    ASSERT_TRUE(run.a->dip->Open) << "tick " << t;
  }
  EXPECT_EQ(n, 0) << "allocations in 400 ticks with the DIP screen open";
}

// Run-ahead's copy of the machine and its frames, four ahead, in play.
TEST(Alloc, RunAheadTicksAllocateNothing) {
  const std::string set = std::string(VANTOR_BINARY_DIR) + "/romset/ravlin.zip";
  struct stat st {};
  if (::stat(set.c_str(), &st) != 0) FAIL() << "the open ROM set is not built (target romset): " << set;
  for (const char* layout : {"landscape", "classic"}) {
    Running run;
    std::vector<std::string> args{set};
    if (std::string(layout) == "classic") args.push_back("-classic");
    ASSERT_EQ(run.start(args, 0x48), "") << layout;
    run.a->runAhead.setFrames(4);
    auto tickAt = [&](int t) {
      run.host.input().keys = {};
      run.host.input().set(Key::Digit5, t >= 120 && t < 126);
      run.host.input().set(Key::Digit1, t >= 200 && t < 206);
      if (t >= 300) run.host.input().set((t / 90) % 2 ? Key::ArrowLeft : Key::ArrowRight, true);
      run.host.input().set(Key::Z, t >= 300 && (t / 4) % 2);
      const platform::Result r = run.host.Tick(*run.a);
      run.audio.clear();
      run.host.PullAudio(sound::kFramesPerTick, run.audio);
      return r;
    };
    int t = 0;
    for (; t < 900; ++t) ASSERT_EQ(tickAt(t).code, platform::Result::Continue);
    ASSERT_TRUE(run.a->runAhead.shown()) << layout;
    const long n = allocationsOf([&] {
      for (int k = 0; k < 600; ++k, ++t) tickAt(t);
    });
    EXPECT_EQ(n, 0) << layout << ": allocations in 600 ticks with run-ahead";
  }
}

}  // namespace
}  // namespace vantor::app

namespace vantor::app {
namespace {

// Paused ticks and rewinding ticks of a game in progress.
TEST(Alloc, PausedAndRewindingTicksAllocateNothing) {
  const std::string set = std::string(VANTOR_BINARY_DIR) + "/romset/ravlin.zip";
  struct stat st {};
  if (::stat(set.c_str(), &st) != 0) FAIL() << "the open ROM set is not built (target romset): " << set;
  Running run;
  ASSERT_EQ(run.start({set}, 0x48), "");
  auto tickWith = [&](std::initializer_list<Key> keys) {
    run.host.input().keys = {};
    for (Key k : keys) run.host.input().set(k, true);
    run.host.Tick(*run.a);
    run.audio.clear();
    run.host.PullAudio(sound::kFramesPerTick, run.audio);
  };
  for (int t = 0; t < 800; ++t) {
    if (t >= 120 && t < 126) tickWith({Key::Digit5});
    else if (t >= 200 && t < 206) tickWith({Key::Digit1});
    else tickWith({(t / 90) % 2 ? Key::ArrowLeft : Key::ArrowRight, Key::Z});
  }
  ASSERT_NE(run.a->g->rb(0xAD30), 0) << "no game running";
  tickWith({Key::F6});
  EXPECT_EQ(allocationsOf([&] {
              for (int t = 0; t < 120; ++t) tickWith({Key::Z});
            }),
            0)
      << "paused";
  tickWith({Key::F6});
  EXPECT_EQ(allocationsOf([&] {
              for (int t = 0; t < 300; ++t) tickWith({Key::Backspace});
            }),
            0)
      << "rewinding";
  EXPECT_EQ(allocationsOf([&] {
              for (int t = 0; t < 300; ++t) tickWith({Key::ArrowLeft});
            }),
            0)
      << "playing after the rewind";
}

}  // namespace
}  // namespace vantor::app
