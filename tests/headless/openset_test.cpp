// End to end over the open ROM set that the build generates: a coin, a
// one-player start and some flying, through the real application.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>

#include "game/event.h"
#include "headless/options.h"
#include "headless/runner.h"
#include "headless/trace.h"
#include "platform/files.h"
#include "support/romfixture.h"

namespace vantor::headless {
namespace {

// Plays whole runs over the ROM zip built under the binary directory and judges them by the files
// they leave: trace, event list, statistics and sound recording. Each test writes its key scripts
// into a temporary folder. Options come from ParseOptions and go to Run, both of which return an
// empty string for success; the shared-folder test starts the real program instead. Comparing two
// runs byte for byte works because equal input must give equal output, so a difference comes from
// what the test varied.
TEST(OpenSet, CoinStartAndPlayRunsClean) {
  const std::string set = std::string(VANTOR_BINARY_DIR) + "/romset/ravlin.zip";
  struct stat st {};
  // FAIL returns from the test at once, so an unbuilt set shows as one clear message instead of a
  // chain of later errors.
  if (::stat(set.c_str(), &st) != 0) FAIL() << "the open ROM set is not built (target romset): " << set;
  const testing::TempDir tmp("openset");
  const std::string dir = tmp.path();
  // Each script line holds its keys until the next line: the coin key is down for frames 120 to
  // 123, and "460 Z" lets go of the arrow while fire stays down.
  ASSERT_EQ(platform::WriteFileAtomic(dir + "/k.txt",
                                      "# coin, start, then turn and fire\n"
                                      "120 Digit5\n124 -\n180 Digit1\n184 -\n"
                                      "400 ArrowLeft,Z\n460 Z\n520 ArrowRight,Z\n600 -\n"),
            "");
  Options o;
  ASSERT_EQ(ParseOptions({set, "--frames=900", "--keys=" + dir + "/k.txt", "--trace=" + dir + "/t.bin",
                          "--events=" + dir + "/e.txt", "--screenshot=899:" + dir + "/s.png",
                          "--config-dir=" + dir + "/cfg"},
                         o),
            "");
  ASSERT_EQ(headless::Run(o), "");
  std::string t;
  ASSERT_TRUE(platform::ReadFile(dir + "/t.bin", t));
  // One record per frame, so the exact size shows that the run was not cut short. The last record
  // starts at 899 * kTraceRecord, and offset 0 of a record stands for address 0xA800, which puts
  // 0xAD30 at 0x530.
  EXPECT_EQ(t.size(), 900 * kTraceRecord);
  // 0xAD30, the game-active flag, is set by the end of the run.
  EXPECT_NE(static_cast<std::uint8_t>(t[899 * kTraceRecord + 0x530]), 0);
  std::string e;
  ASSERT_TRUE(platform::ReadFile(dir + "/e.txt", e));
  int shots = 0;
  for (std::size_t at = 0; at < e.size();) {
    const std::size_t nl = e.find('\n', at);
    int frame = 0, kind = 0;
    // Only the first two numbers of a line matter here; a line that does not start with two
    // numbers is passed over.
    if (std::sscanf(e.c_str() + at, "%d %d", &frame, &kind) == 2 && kind == game::EventShot) ++shots;
    at = nl == std::string::npos ? e.size() : nl + 1;
  }
  EXPECT_GT(shots, 0) << "no shot event";
  std::string stats;
  // The test never creates cfg, so this read succeeds only if the run made the folder as well as
  // the file.
  EXPECT_TRUE(platform::ReadFile(dir + "/cfg/stats.json", stats));
}

// Two programs on one configuration folder at the same time, one game
// each: both games are in the file afterwards, whichever saved last.
TEST(OpenSet, TwoRunsSharingAFolderKeepBothGames) {
  const std::string set = std::string(VANTOR_BINARY_DIR) + "/romset/ravlin.zip";
  struct stat st {};
  if (::stat(set.c_str(), &st) != 0) FAIL() << "the open ROM set is not built (target romset): " << set;
  const testing::TempDir tmp("openset-shared");
  const std::string dir = tmp.path();
  ASSERT_EQ(platform::WriteFileAtomic(dir + "/k.txt", "120 Digit5\n124 -\n180 Digit1\n184 -\n"), "");
  const std::string run = std::string(VANTOR_BINARY_DIR) + "/vantor-headless " + set +
                          " --frames=400 --keys=" + dir + "/k.txt --config-dir=" + dir + "/cfg";
  // The parentheses give both background runs one stderr file, and wait keeps the shell until both
  // have ended, so stats.json is read after the last save.
  ASSERT_EQ(std::system(("(" + run + " & " + run + " & wait) 2>" + dir + "/err").c_str()), 0);
  std::string text;
  ASSERT_TRUE(platform::ReadFile(dir + "/cfg/stats.json", text));
  // A save that overwrote the other run's would leave 1 here. The comma in the pattern keeps 20 or
  // more from matching.
  EXPECT_NE(text.find("\"Games\": 2,"), std::string::npos) << text;
}

// The same play with the coin and fire keys moved to C and X gives the
// same trace; with that mapping Z fires nothing.
TEST(OpenSet, RemappedKeysPlayExactlyLikeTheDefaults) {
  const std::string set = std::string(VANTOR_BINARY_DIR) + "/romset/ravlin.zip";
  struct stat st {};
  if (::stat(set.c_str(), &st) != 0) FAIL() << "the open ROM set is not built (target romset): " << set;
  const testing::TempDir tmp("openset-remap");
  const std::string dir = tmp.path();
  ASSERT_EQ(platform::MakeDirs(dir + "/remap"), "");
  ASSERT_EQ(platform::WriteFileAtomic(dir + "/remap/options.json",
                                      R"({"controls": {"Coin": ["KeyC"], "Fire": ["KeyX"]}})"),
            "");
  ASSERT_EQ(platform::MakeDirs(dir + "/plain"), "");
  // Checks inside are EXPECT because ASSERT needs a function that returns void, and this one
  // returns the trace.
  auto run = [&](const std::string& name, const std::string& coin, const std::string& fire,
                 const std::string& cfg) {
    // With no fire key the comma goes too, giving "400 ArrowLeft" instead of "400 ArrowLeft,Z".
    const std::string fire1 = fire.empty() ? "" : "," + fire;
    const std::string script = "120 " + coin + "\n124 -\n180 Digit1\n184 -\n" +
                               "400 ArrowLeft" + fire1 + "\n460 " + (fire.empty() ? "-" : fire) +
                               "\n520 ArrowRight" + fire1 + "\n600 -\n";
    EXPECT_EQ(platform::WriteFileAtomic(dir + "/" + name + ".txt", script), "");
    Options o;
    EXPECT_EQ(ParseOptions({set, "--frames=700", "--keys=" + dir + "/" + name + ".txt",
                            "--trace=" + dir + "/" + name + ".bin", "--config-dir=" + dir + "/" + cfg},
                           o),
              "");
    EXPECT_EQ(headless::Run(o), "");
    std::string t;
    EXPECT_TRUE(platform::ReadFile(dir + "/" + name + ".bin", t));
    std::remove((dir + "/" + name + ".bin").c_str());
    return t;
  };
  const std::string plain = run("plain", "Digit5", "Z", "plain");
  ASSERT_EQ(plain.size(), 700 * kTraceRecord);
  // Compared with == inside EXPECT_TRUE so that a failure does not print two binary traces of
  // about 3 MB each.
  EXPECT_TRUE(run("remap", "KeyC", "KeyX", "remap") == plain) << "C and X play like 5 and Z";
  const std::string unfired = run("unfired", "Digit5", "", "plain");
  // Guards the next check: if firing changed nothing, a trace equal to the unfired one would prove
  // nothing about Z.
  EXPECT_FALSE(unfired == plain) << "firing changes the run";
  EXPECT_TRUE(run("remapz", "KeyC", "Z", "remap") == unfired) << "Z fires nothing";
}

// The volume setting applies to the audio device only: a recording keeps
// the arcade's level.
TEST(OpenSet, VolumeLeavesTheRecordingAlone) {
  const std::string set = std::string(VANTOR_BINARY_DIR) + "/romset/ravlin.zip";
  struct stat st {};
  if (::stat(set.c_str(), &st) != 0) FAIL() << "the open ROM set is not built (target romset): " << set;
  const testing::TempDir tmp("openset-volume");
  const std::string dir = tmp.path();
  ASSERT_EQ(platform::WriteFileAtomic(dir + "/k.txt", "60 Digit5\n64 -\n100 Digit1\n104 -\n200 Z\n"), "");
  ASSERT_EQ(platform::MakeDirs(dir + "/quiet"), "");
  ASSERT_EQ(platform::WriteFileAtomic(dir + "/quiet/options.json", R"({"volume": 30, "muted": true})"), "");
  // Every line replaces the whole set of held keys, so here Z is also released at 250, while k.txt
  // holds it to the end.
  ASSERT_EQ(platform::WriteFileAtomic(dir + "/k2.txt", "60 Digit5\n64 -\n100 Digit1\n104 -\n200 Z\n"
                                                       "250 M\n251 -\n260 Minus\n261 -\n"),
            "");
  // Both the path s.wav and the lambda are shared by all three runs; each recording is read into
  // memory before the next run replaces it.
  auto wav = [&](const std::string& keys, const std::string& cfg) {
    Options o;
    EXPECT_EQ(ParseOptions({set, "--frames=400", "--keys=" + dir + "/" + keys, "--wav=" + dir + "/s.wav",
                            "--config-dir=" + dir + "/" + cfg},
                           o),
              "");
    EXPECT_EQ(headless::Run(o), "");
    std::string w;
    EXPECT_TRUE(platform::ReadFile(dir + "/s.wav", w));
    return w;
  };
  const std::string plain = wav("k.txt", "plain");
  // 3200 bytes are 800 sample frames of 4 bytes, one tick of sound; the header makes the file
  // larger than the 400 ticks alone.
  ASSERT_GT(plain.size(), 400u * 3200);
  // The search starts behind the 44-byte header, whose own nonzero bytes would otherwise hide a
  // silent recording.
  EXPECT_NE(plain.find_first_not_of('\0', 44), std::string::npos) << "a silent recording proves nothing";
  EXPECT_TRUE(wav("k.txt", "quiet") == plain);
  EXPECT_TRUE(wav("k2.txt", "plain") == plain) << "M and Minus during the run";
}

}  // namespace
}  // namespace vantor::headless
