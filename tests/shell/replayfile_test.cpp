// Recordings as files: version 1 files written before version 2 existed
// still play bit for bit; hostile files play their whole chunks and stop at
// the damage with status 1 and bounded memory; a recording that cannot be
// written says so; two recordings never share a name; a long rewind replays
// to where it landed.
#include <filesystem>
#include <regex>

#include "app/replayfile.h"
#include "assets/sha256.h"
#include "shell.h"
#include "platform/system.h"
#include "support/failwrite.h"

namespace vantor::shell {
namespace {

namespace fs = std::filesystem;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

const std::string kFixtures = VANTOR_SOURCE_DIR "/tests/fixtures/";
// The open ROM set the kept recordings were made with.
const std::string kKeptSet = kFixtures + "replays-v1/ravlin.zip";

std::string sha(const std::string& bytes) {
  assets::Sha256 s;
  s.Add({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
  return assets::DigestHex(s.Finish());
}

// Runs the real program through the shell (status, stderr in err), with
// limits set first (e.g. "ulimit -v 800000").
int runLimited(const std::string& limits, const std::string& args, std::string& err) {
  const std::string errFile = ::testing::TempDir() + "/replayfile_err_" + std::to_string(::getpid()) + ".txt";
  const std::string cmd = limits + "; exec " + kHeadless + " " + args + " >/dev/null 2>" + errFile;
  const int st = std::system(("sh -c '" + cmd + "'").c_str());
  err.clear();
  platform::ReadFile(errFile, err);
  std::remove(errFile.c_str());
  return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

TEST(ReplayFile, VersionOneRecordingsStillPlayBitForBit) {
  // What today's program gave when it wrote and played them.
  struct Case {
    const char* file;
    const char* line;
    const char* traceSha;
  } cases[] = {
      {"play.replay", "replay: 1300 frames, player 1 1250, player 2 0, high score 10000",
       "4fc8641d556561c58a661497980c5f3b851aa3a9b67e29b79878638b7d7dd47f"},
      {"extras.replay", "replay: 1500 frames, player 1 0, player 2 0, high score 10000",
       "6dc565cf209c6efcf5a10fbed60ce01a70e73b27209ad1e6bf1975c50bf485f2"},
      {"two.replay", "replay: 1900 frames, player 1 100, player 2 0, high score 10000",
       "4c68c864296688602254584ba5d5038f1cd368b53d6f1a7784e38bbb56fa7502"},
      {"play-unclosed.replay", "replay: 1200 frames, player 1 1150, player 2 0, high score 10000",
       "d501724734ad9e589772c35f7791637e4ba04ab2205de92cea2a35182d42c4cc"},
  };
  const testing::TempDir dirTmp("v1");
  const std::string dir = dirTmp.path();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Outputs o;
    ASSERT_EQ(runIn(dir, {kKeptSet, "--replay=" + kFixtures + "replays-v1/" + c.file}, "", o), "");
    EXPECT_EQ(o.out, std::string(c.line) + "\n");
    EXPECT_EQ(sha(o.trace), c.traceSha);
  }
}

TEST(ReplayFile, HostileRecordingsPlayTheirWholeChunksAndStopAtTheDamage) {
  struct Case {
    const char* file;
    const char* error;  // after "replay PATH: "
    int records;        // trace records written before it
  } cases[] = {
      // The 65 535-byte write into 2 048 bytes of work RAM of the report.
      {"write-past-work-ram.replay", "damaged from tick 600: write outside work RAM", 600},
      {"write-below-work-ram.replay", "damaged from tick 0: write outside work RAM", 0},
      // A chunk that claims 600 bytes and inflates to 64 MB.
      {"zlib-bomb.replay", "damaged from tick 600: damaged chunk", 600},
      {"huge-chunk.replay", "damaged from tick 600: bad chunk", 600},
      {"too-many-ticks.replay", "damaged from tick 0: bad chunk", 0},
      // More action bytes than 600 ticks can hold (the road to offsets past
      // 2^32).
      {"action-flood.replay", "damaged from tick 0: bad chunk", 0},
      {"rewind-to-future.replay", "damaged from tick 0: rewind to a later tick", 0},
      // Refused at once.
      {"long-program-name.replay", "bad header (program name too long)", -1},
      {"bad-program-name.replay", "bad header (program name)", -1},
  };
  const testing::TempDir dirTmp("hostilerp");
  const std::string dir = dirTmp.path();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string file = kFixtures + "hostile/" + c.file;
    std::string err, trace;
    // Bounded memory: far less than one chunk of the old decoder took (the
    // address sanitizer reserves terabytes of address space for itself, so
    // its builds run without the bound).
    EXPECT_EQ(runLimited(kSanitized ? "true" : "ulimit -v 700000", kKeptSet + " --replay=" + file + " --trace=" + dir + "/t.bin", err), 1);
    EXPECT_TRUE(std::regex_match(err, std::regex("[0-9/]+ [0-9:]+ replay [^\n]*: [^\n]*\n"))) << err;
    EXPECT_NE(err.find("replay " + file + ": " + c.error + "\n"), std::string::npos) << err;
    if (c.records < 0) {
      EXPECT_FALSE(fs::exists(dir + "/t.bin"));
      continue;
    }
    ASSERT_TRUE(platform::ReadFile(dir + "/t.bin", trace));
    EXPECT_EQ(trace.size(), c.records * headless::kTraceRecord);
    fs::remove(dir + "/t.bin");
  }
}

TEST(ReplayFile, ReaderHoldsOneChunkAndTellsHowTheFileEnds) {
  std::string good;
  ASSERT_TRUE(platform::ReadFile(kFixtures + "replays-v1/play.replay", good));
  auto roms = std::make_unique<assets::ROMs>();
  ASSERT_EQ(assets::Load(kKeptSet, *roms), "");
  const assets::Digest d = assets::RomSetDigest(*roms);
  const auto bytes = [](const std::string& s) {
    return std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
  };
  struct Case {
    std::string file;
    std::uint32_t ticks;
    bool unfinished;
    std::string damage;
  } cases[] = {
      {good, 1300, false, ""},
      {good.substr(0, good.size() - 12), 1300, true, ""},  // no end mark
      {good.substr(0, good.size() - 13), 1200, false, "damaged from tick 1200: truncated (chunk cut short)"},
  };
  for (const Case& c : cases) {
    app::ReplaySummary s;
    ASSERT_EQ(app::ScanReplay(bytes(c.file), d, s), "");
    EXPECT_EQ(s.ticks, c.ticks);
    EXPECT_EQ(s.unfinished, c.unfinished);
    EXPECT_EQ(s.damage, c.damage);
  }
  app::ReplayReader r;
  ASSERT_EQ(r.OpenBytes(bytes(good), d), "");
  EXPECT_EQ(r.Version(), 1);
  EXPECT_EQ(r.Program(), "");
  // What a chunk can hold bounds the memory a reader takes.
  EXPECT_LT(app::ReplayReader::MaxChunkBytes(), std::size_t{64} << 20);
}

TEST(ReplayFile, VersionTwoNamesItsProgramAndMarks) {
  const testing::TempDir dirTmp("v2");
  const std::string dir = dirTmp.path();
  Outputs a;
  ASSERT_EQ(recordRun(dir, 700, play, a), "");
  std::string file;
  ASSERT_TRUE(platform::ReadFile(dir + "/run.replay", file));
  ASSERT_GT(file.size(), 46u);
  EXPECT_EQ(file[8], 2);
  const std::string name = file.substr(46, static_cast<std::uint8_t>(file[45]));
  EXPECT_TRUE(std::regex_match(name, std::regex("vantor [0-9]+\\.[0-9]+\\.[0-9]+.*"))) << name;
  // A recording with marks keeps them.
  app::Recorder rec;
  const assets::Digest d{};
  ASSERT_EQ(rec.Begin(dir + "/m.replay", app::Recorder::Create::Exclusive, d, 0xFF, 0x4B, nullptr, "t",
                      app::rec::MarkAutofire | app::rec::MarkSpeed | 0x80),
            "");
  rec.Tick(0xFF, 0xFF, 0xFF, 0xFF, 0x4B, true);
  ASSERT_EQ(rec.Finish(), "");
  platform::ReadFile(dir + "/m.replay", file);
  app::ReplayReader r;
  ASSERT_EQ(r.OpenBytes({reinterpret_cast<const std::uint8_t*>(file.data()), file.size()}, d), "");
  EXPECT_EQ(r.Marks(), app::rec::MarkAutofire | app::rec::MarkSpeed);
  EXPECT_EQ(r.Program(), "t");
}

TEST(ReplayFile, AFailedWriteIsReported) {
  const testing::TempDir dirTmp("fullrec");
  const std::string dir = dirTmp.path();
  const std::string keys = dir + "/keys.txt";
  platform::WriteFileAtomic(keys, script(3000, play));
  {
    // The headless runner: the run fails, naming the recording.
    testing::FileSizeLimit full(400);
    headless::Options o;
    ASSERT_EQ(headless::ParseOptions({kOpenSet, "--frames=3000", "--keys=" + keys, "--record=" + dir + "/r.replay"}, o),
              "");
    ::testing::internal::CaptureStdout();
    const std::string e = headless::Run(o);
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(e.rfind("recording " + dir + "/r.replay: write " + dir + "/r.replay: ", 0), 0u) << e;
  }
  std::string err;
  EXPECT_EQ(runLimited("trap \"\" XFSZ; ulimit -f 1",
                       kOpenSet + " --frames=3000 --keys=" + keys + " --record=" + dir + "/p.replay", err),
            1);
  EXPECT_NE(err.find("recording " + dir + "/p.replay: write"), std::string::npos) << err;
  {
    // The window: a notice with the reason, the failure kept for the end.
    Shell s(dir + "/cfg");
    ASSERT_EQ(s.start(), "");
    s.tick({platform::Key::F2});
    ASSERT_EQ(s.a->noticeMsg, "RECORDING");
    testing::FileSizeLimit full(100);
    for (int i = 0; i < 1300 && s.a->RecordingFailure().empty(); ++i) s.tick();
    s.a->drainSaves();
    s.tick();
    EXPECT_EQ(s.a->noticeMsg.rfind("RECORDING STOPPED: WRITE ", 0), 0u) << s.a->noticeMsg;
    EXPECT_NE(s.a->RecordingFailure().find("File too large"), std::string::npos) << s.a->RecordingFailure();
  }
}

TEST(ReplayFile, RecordingsNeverTakeATakenName) {
  const testing::TempDir dirTmp("names");
  const std::string dir = dirTmp.path();
  // What another program made in the same second: every name of this
  // second is taken but one.
  Shell s(dir + "/cfg");
  ASSERT_EQ(s.start(), "");
  platform::MakeDirs(dir + "/cfg/replays");
  const std::time_t now = std::time(nullptr);
  for (std::time_t t = now; t < now + 3; ++t) {
    const std::tm tm = platform::LocalTime(t);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    platform::WriteFileAtomic(dir + "/cfg/replays/" + stamp + ".replay", "theirs");
    platform::WriteFileAtomic(dir + "/cfg/replays/" + stamp + "-2.replay", "theirs");
  }
  s.tick({platform::Key::F2});
  EXPECT_EQ(s.a->noticeMsg, "RECORDING");
  s.run(10);
  s.tick({platform::Key::F2});
  EXPECT_EQ(s.a->noticeMsg, "RECORDING SAVED");
  int theirs = 0, ours = 0;
  for (const auto& e : fs::directory_iterator(dir + "/cfg/replays")) {
    std::string text;
    platform::ReadFile(e.path().string(), text);
    if (text == "theirs") ++theirs;
    else if (text.rfind("VANTORRP", 0) == 0 && e.path().string().ends_with("-3.replay")) ++ours;
  }
  EXPECT_EQ(theirs, 6);
  EXPECT_EQ(ours, 1);
}

// Held past the oldest kept state: the recording and its replay end on the
// same machine.
TEST(ReplayFile, ALongRewindReplaysToWhereItLanded) {
  const testing::TempDir dirTmp("longrewind");
  const std::string dir = dirTmp.path();
  const auto keys = [](int f) {
    if (f >= 2000 && f < 2000 + 80 * 60) return std::string("Backspace");  // longer than the history
    return play(f % 1500);
  };
  const int frames = 2000 + 80 * 60 + 300;
  Outputs a, b;
  ASSERT_EQ(recordRun(dir, frames, keys, a), "");
  ASSERT_EQ(runIn(dir + "/b", {kOpenSet, "--replay=" + dir + "/run.replay"}, "", b), "");
  ASSERT_EQ(a.records(), frames);
  EXPECT_TRUE(a.trace == b.trace);
  EXPECT_EQ(a.record(frames - 1), b.record(frames - 1));
}

}  // namespace
}  // namespace vantor::shell
