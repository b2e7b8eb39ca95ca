// vantor-headless: command line, key scripts, and whole runs over small
// ROM fixtures (in process, and as the real program for the fatal line).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>

#include "game/rommap.h"
#include "headless/keyscript.h"
#include "headless/options.h"
#include "headless/runner.h"
#include "headless/trace.h"
#include "platform/files.h"
#include "support/failwrite.h"
#include "support/romfixture.h"

namespace vantor::headless {

namespace rom = ::vantor::game::rom;
namespace {

using platform::Key;

// Checks the headless program from its input to its output files. Key scripts are parsed and asked
// for the keys held at a frame, command lines are turned into Options, and Run then plays small
// ROM fixtures whose traces, pictures, sound and errors are read back from a temporary folder.
// Errors are strings, with empty meaning success, and many are compared word for word, so a
// changed message needs a change here too. The fixture decides how a run goes: running() keeps the
// machine going, while a plain RomFixture stops it in its first frame.
TEST(KeyScript, HeldFromItsFrameUntilTheNextLine) {
  KeyScript ks;
  ASSERT_EQ(ParseKeyScript("# coin, then start\n"
                           "10 Digit5\n"
                           "14 -\n"
                           "  20 Digit1 , Z   # comment after keys\n"
                           "\n"
                           "30 Pad.9,Pad.LX=-0.51,Mouse=3.5,206,Click,Touch=10,20,F11\n",
                           ks),
            "");
  // Frame 9 lies before the first line, where nothing is held. The line at 10 is in force up to
  // 13, and the "-" at 14 releases everything.
  EXPECT_FALSE(ks.At(9).key(Key::Digit5));
  EXPECT_TRUE(ks.At(10).key(Key::Digit5));
  EXPECT_TRUE(ks.At(13).key(Key::Digit5));
  EXPECT_FALSE(ks.At(14).key(Key::Digit5));
  EXPECT_TRUE(ks.At(25).key(Key::Digit1));
  EXPECT_TRUE(ks.At(25).key(Key::Z));
  // No line follows the one at 30, so it holds for the rest of the run. The comma inside Mouse=
  // and Touch= belongs to the position, which is why F11 after "Touch=10,20" must still be read as
  // a key.
  const Held& h = ks.At(1000);
  EXPECT_FALSE(h.key(Key::Z));
  EXPECT_TRUE(h.pad[9]);
  EXPECT_DOUBLE_EQ(h.lx, -0.51);
  EXPECT_TRUE(h.mouse);
  EXPECT_DOUBLE_EQ(h.mx, 3.5);
  EXPECT_DOUBLE_EQ(h.my, 206);
  EXPECT_TRUE(h.click);
  EXPECT_TRUE(h.touch);
  EXPECT_DOUBLE_EQ(h.tx, 10);
  EXPECT_DOUBLE_EQ(h.ty, 20);
  EXPECT_TRUE(h.key(Key::F11));
  EXPECT_TRUE(ks.usesPad);
}

// Ties the name table, the script parser and KeyFromName together: a key added to one of them but
// not to the others fails here.
TEST(KeyScript, EveryKeyOfTheKeyboardMapHasAName) {
  for (std::string_view name : platform::kKeyNames) {
    KeyScript ks;
    ASSERT_EQ(ParseKeyScript("0 " + std::string(name), ks), "") << name;
    Key k;
    ASSERT_TRUE(platform::KeyFromName(name, k));
    EXPECT_TRUE(ks.At(0).key(k)) << name;
    // A name must press its own key and no other, so a name that sets two keys is caught as well.
    for (int other = 0; other < platform::kKeyCount; ++other)
      if (other != static_cast<int>(k)) {
        EXPECT_FALSE(ks.At(0).keys[other]) << name;
      }
  }
  // The short names of letters and digits are the same keys.
  struct Alias {
    const char* name;
    Key key;
  } aliases[] = {{"Z", Key::KeyZ}, {"L", Key::KeyL}, {"P", Key::KeyP}, {"R", Key::KeyR},
                 {"A", Key::KeyA}, {"5", Key::Digit5}, {"0", Key::Digit0}};
  for (const Alias& a : aliases) {
    KeyScript ks;
    ASSERT_EQ(ParseKeyScript(std::string("0 ") + a.name, ks), "") << a.name;
    EXPECT_TRUE(ks.At(0).key(a.key)) << a.name;
  }
}

TEST(KeyScript, MalformedLinesNameTheirLineNumber) {
  struct Case {
    const char* text;
    // The complete message, compared exactly, including the offending text in quotes.
    const char* error;
  } cases[] = {
      {"0 Z\n1 Q,Quux\n", "line 2: unknown key \"Quux\""},
      {"1 keyz\n", "line 1: unknown key \"keyz\""},
      {"1 Digit10\n", "line 1: unknown key \"Digit10\""},
      {"x Z\n", "line 1: bad frame number \"x\""},
      {"-1 Z\n", "line 1: bad frame number \"-1\""},
      {"5\n", "line 1: want FRAME KEY[,KEY...] or FRAME -"},
      {"\n\n7 Z,,Z\n", "line 3: empty key name"},
      {"4 Z\n4 -\n", "line 2: frame 4 is not after frame 4"},
      {"1 Pad.17\n", "line 1: gamepad button must be 0-16 in \"Pad.17\""},
      {"1 Pad.LY=1.5\n", "line 1: stick value must be -1..1 in \"Pad.LY=1.5\""},
      {"1 Mouse=3\n", "line 1: want Mouse=x,y in \"Mouse=3\""},
      {"1 Mouse=769,0\n", "line 1: Mouse position must lie within -384..768, -256..512 in \"Mouse=769,0\""},
      {"1 Touch=0,-256.5\n", "line 1: Touch position must lie within -384..768, -256..512 in \"Touch=0,-256.5\""},
      {"1 Touch=1e300,5\n", "line 1: Touch position must lie within -384..768, -256..512 in \"Touch=1e300,5\""},
      {"1 z\n", "line 1: unknown key \"z\""},
      // Bytes that are not printable are shown escaped.
      {"1 Z\x01\xff\"\n", "line 1: unknown key \"Z\\x01\\xff\\\"\""},
      // A byte-order mark is no part of the first line.
      {"\xEF\xBB\xBF" "1 keyz\n", "line 1: unknown key \"keyz\""},
  };
  for (const Case& c : cases) {
    KeyScript ks;
    EXPECT_EQ(ParseKeyScript(c.text, ks), c.error) << c.text;
  }
}

// The limits themselves are allowed: with a 384 by 256 area, one screen to each side gives -384 to
// 768 across and -256 to 512 down. The malformed cases step just past them with 769 and -256.5.
TEST(KeyScript, PositionsUpToAScreenBeyondTheEdgesAreAccepted) {
  KeyScript ks;
  ASSERT_EQ(ParseKeyScript("0 Mouse=-384,512,Touch=768,-256\n", ks), "");
  EXPECT_DOUBLE_EQ(ks.At(0).mx, -384);
  EXPECT_DOUBLE_EQ(ks.At(0).ty, -256);
}

// Numbers are plain decimals: digits with an optional sign, fraction and
// exponent. Other forms a C library would read (hexadecimal, "inf", a
// plus sign, spaces) are refused, whatever library the program uses.
TEST(KeyScript, NumbersArePlainDecimals) {
  struct Case {
    const char* lx;
    bool ok;
    // Read only when ok is true.
    double value;
  };
  // Refused forms such as "+0.5" and "0x1" would be within the stick's -1 to 1, so it is their
  // spelling that fails. 1e400 is too large for a double and 1e-400 too small, and both are
  // refused instead of becoming infinity or zero.
  const Case cases[] = {
      {"0.25", true, 0.25},   {"-1", true, -1},     {".5", true, 0.5},   {"1.", true, 1},
      {"-5e-1", true, -0.5},  {"1E0", true, 1},     {"2.5e-1", true, 0.25},
      {"+0.5", false, 0},     {"0x1", false, 0},    {"inf", false, 0},   {"nan", false, 0},
      {"1e", false, 0},       {"e1", false, 0},     {"-", false, 0},     {".", false, 0},
      {"1e400", false, 0},    {"0.5x", false, 0},   {"1e-400", false, 0},
  };
  for (const Case& c : cases) {
    KeyScript ks;
    const std::string line = std::string("0 Pad.LX=") + c.lx + "\n";
    EXPECT_EQ(ParseKeyScript(line, ks).empty(), c.ok) << c.lx;
    if (c.ok) {
      EXPECT_DOUBLE_EQ(ks.At(0).lx, c.value) << c.lx;
    }
  }
}

// At keeps its place between calls: frames asked in any order still get
// the last line at or before them.
TEST(KeyScript, AtFindsTheLineForFramesInAnyOrder) {
  std::string text = "\xEF\xBB\xBF";
  // The step of 3 makes frames alternate between even and odd (10, 13, 16), so neighbouring lines
  // always differ in whether Z is held.
  for (int f = 10; f < 3000; f += 3) text += std::to_string(f) + (f % 2 ? " Z\n" : " -\n");
  KeyScript ks;
  ASSERT_EQ(ParseKeyScript(text, ks), "");
  // A plain scan over all lines, kept free of any remembered place, as the reference for At; null
  // means that no line has been reached yet.
  auto expected = [&](int f) -> const Held* {
    const Held* h = nullptr;
    for (const KeyLine& l : ks.lines)
      if (l.frame <= f) h = &l.held;
    return h;
  };
  // Forward, then backward, then jumps both ways: the multiplier gives 0, 1719, 338 and so on, so
  // a remembered place is often far off or already past the wanted line.
  std::vector<int> frames;
  for (int f = 0; f < 3100; ++f) frames.push_back(f);
  for (int f = 3100; f-- > 0;) frames.push_back(f);
  for (int i = 0; i < 500; ++i) frames.push_back((i * 7919) % 3100);
  for (int f : frames) {
    const Held* want = expected(f);
    const Held& got = ks.At(f);
    if (want) {
      // Compares addresses, not contents: hundreds of lines hold the same keys, and a wrong one
      // among them would look equal.
      EXPECT_EQ(&got, want) << "frame " << f;
    } else {
      // Before frame 10 no line applies, yet At still returns a usable reference with nothing
      // held.
      EXPECT_FALSE(got.key(Key::Z)) << "frame " << f;
    }
  }
}

TEST(Options, ParsesEveryOption) {
  Options o;
  ASSERT_EQ(ParseOptions({"set.zip", "--frames=120", "--keys=k.txt", "--dsw0=fe", "--dsw1=48",
                          "--trace=t.bin", "--events=e.txt", "--screenshot=5:a.png",
                          "--screenshot=60:b.png", "--wav=s.wav", "-classic", "--config-dir=cfg"},
                         o),
            "");
  EXPECT_EQ(o.romset, "set.zip");
  EXPECT_EQ(o.frames, 120);
  EXPECT_EQ(o.keys, "k.txt");
  EXPECT_TRUE(o.hasDsw0);
  // Switch values are hexadecimal without a prefix, so "48" below is 0x48 and not decimal 48.
  EXPECT_EQ(o.dsw0, 0xFE);
  EXPECT_EQ(o.dsw1, 0x48);
  EXPECT_EQ(o.trace, "t.bin");
  EXPECT_EQ(o.events, "e.txt");
  // The option may be repeated; each use adds an entry in the order given, split at the colon into
  // frame and path.
  ASSERT_EQ(o.screenshots.size(), 2u);
  EXPECT_EQ(o.screenshots[1].frame, 60);
  EXPECT_EQ(o.screenshots[1].path, "b.png");
  EXPECT_EQ(o.wav, "s.wav");
  EXPECT_TRUE(o.classic);
  EXPECT_EQ(o.configDir, "cfg");
}

TEST(Options, RejectsBadValues) {
  // Each list has one thing wrong with it: no frame count, a negative one, a 0x prefix, a value
  // over two hex digits, a picture without its frame, an unknown option and a second ROM set.
  for (std::vector<std::string> args : std::vector<std::vector<std::string>>{
           {"set.zip"},
           {"set.zip", "--frames=-3"},
           {"set.zip", "--frames=10", "--dsw0=0x48"},
           {"set.zip", "--frames=10", "--dsw1=148"},
           {"set.zip", "--frames=10", "--screenshot=a.png"},
           {"set.zip", "--frames=10", "--bogus"},
           {"set.zip", "other", "--frames=10"},
       }) {
    Options o;
    EXPECT_NE(ParseOptions(args, o), "") << args.back();
  }
}

// A fixture whose boot jump table names the empty routine 0x15B5, so the
// machine runs frame after frame.
testing::RomFixture running() {
  testing::RomFixture f;
  // The other entries still name 0x0000, and a jump there ends the run with an "unported routine"
  // error.
  f.jump(rom::BootJumps.at, 0, 0x15B5);
  return f;
}

// The result of ReadFile is not passed on, so a caller sees a failed read only through the
// contents it gets.
std::string fileBytes(const std::string& path) {
  std::string s;
  platform::ReadFile(path, s);
  return s;
}

TEST(Runner, WritesOneTraceRecordPerFrame) {
  const testing::TempDir tmp("runner");
  const std::string dir = tmp.path();
  running().writeFolder(dir + "/set");
  Options o;
  ASSERT_EQ(ParseOptions({dir + "/set", "--frames=7", "--trace=" + dir + "/t.bin", "--dsw1=48",
                          "--events=" + dir + "/e.txt"},
                         o),
            "");
  ASSERT_EQ(headless::Run(o), "");
  const std::string t = fileBytes(dir + "/t.bin");
  // The record size is written out as a number here, so a change to the trace layout fails this
  // test even if kTraceRecord changes with it.
  ASSERT_EQ(t.size(), 7 * 4613u);
  // Work RAM 0xA980 is the frame counter: 1 after the first frame, 7 after
  // the last. 0xA9B5 holds NOT Dsw1 from every frame.
  EXPECT_EQ(static_cast<std::uint8_t>(t[0x180]), 1);
  // The seventh record starts at 6 * 4613; within it 0x180 is 0xA980 less the 0xA800 at which the
  // record's RAM begins.
  EXPECT_EQ(static_cast<std::uint8_t>(t[6 * 4613 + 0x180]), 7);
  struct stat st {};
  ASSERT_EQ(::stat((dir + "/t.bin").c_str(), &st), 0);
  // The finished trace must be readable by other users, not private as temporary files often are.
  EXPECT_EQ(st.st_mode & 0777, 0644u);
  EXPECT_EQ(fileBytes(dir + "/e.txt"), "");
}

TEST(Runner, StopsOnAnUnportedRoutineKeepingCompletedFrames) {
  const testing::TempDir tmp("runner");
  const std::string dir = tmp.path();
  testing::RomFixture().writeFolder(dir + "/set");  // every jump-table entry names 0x0000
  Options o;
  ASSERT_EQ(ParseOptions({dir + "/set", "--frames=5", "--trace=" + dir + "/t.bin"}, o), "");
  EXPECT_EQ(headless::Run(o), "unported routine 0000 (state 00/00)");
  // The routine is missing in the very first frame, so no frame was completed and no partial
  // record may be left in the trace.
  EXPECT_EQ(fileBytes(dir + "/t.bin").size(), 0u);
}

TEST(Runner, MissingSetAndBadKeyScriptAreFatal) {
  const testing::TempDir tmp("runner");
  const std::string dir = tmp.path();
  Options o;
  ASSERT_EQ(ParseOptions({dir + "/none", "--frames=1"}, o), "");
  // rfind with position 0 asks whether the text starts with this prefix; the reason after it is
  // left open.
  EXPECT_EQ(headless::Run(o).rfind("loading " + dir + "/none: ", 0), 0u) << headless::Run(o);
  running().writeFolder(dir + "/set");
  ASSERT_EQ(platform::WriteFileAtomic(dir + "/k.txt", "0 Z\n3 Nope\n"), "");
  ASSERT_EQ(ParseOptions({dir + "/set", "--frames=1", "--keys=" + dir + "/k.txt"}, o), "");
  EXPECT_EQ(headless::Run(o), dir + "/k.txt: line 2: unknown key \"Nope\"");
  // A FIFO nobody writes to is refused at once instead of blocking.
  ASSERT_EQ(::mkfifo((dir + "/fifo").c_str(), 0600), 0);
  ASSERT_EQ(ParseOptions({dir + "/set", "--frames=1", "--keys=" + dir + "/fifo"}, o), "");
  EXPECT_EQ(headless::Run(o), "reading " + dir + "/fifo: not a regular file");
}

// Runs the program with its stderr captured; returns the exit status.
int runProgram(const std::string& cmd, std::string& err) {
  const testing::TempDir tmp("runner");
  const std::string errFile = tmp.path() + "/stderr";
  // The redirection is appended to the text, so cmd has to be a single command; its standard
  // output is not captured.
  const int rc = std::system((cmd + " 2>" + errFile).c_str());
  err = fileBytes(errFile);
  // std::system returns a wait status, which has to be unpacked to get the exit code; -1 stands
  // for anything but a normal exit.
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

TEST(Runner, ProgramPrintsTheDatedFatalLineAndExitsWithOne) {
  const testing::TempDir tmp("runner");
  const std::string dir = tmp.path();
  testing::RomFixture().writeZip(dir + "/ravlin.zip");
  std::string err;
  const int rc = runProgram(std::string(VANTOR_BINARY_DIR) + "/vantor-headless " + dir +
                                "/ravlin.zip --frames=3",
                            err);
  EXPECT_EQ(rc, 1);
  // regex_match must cover the whole text, so any extra output on stderr fails. The date and time
  // are matched by shape only.
  EXPECT_TRUE(std::regex_match(
      err, std::regex(R"(\d{4}/\d\d/\d\d \d\d:\d\d:\d\d unported routine 0000 \(state 00/00\)\n)"
                      R"(the ROM set may not be the one this program plays\n)")))
      << err;
  // A bad command line exits with 2, which tells it apart from the 1 of a run that failed.
  EXPECT_EQ(runProgram(std::string(VANTOR_BINARY_DIR) + "/vantor-headless --frames=x", err), 2);
}

}  // namespace
}  // namespace vantor::headless

namespace vantor::headless {
namespace {

// Width and height from a PNG file's header chunk.
std::pair<int, int> pngSize(const std::string& path) {
  const std::string s = fileBytes(path);
  // The name starts at byte 1, after the signature's first byte. 24 bytes reach just to the end of
  // the height, and a shorter or different file gives 0 by 0, which matches no expected size.
  if (s.size() < 24 || s.compare(1, 3, "PNG") != 0) return {0, 0};
  // Joins four bytes, highest first. The casts matter where char is signed: 384 is stored as 00 00
  // 01 80, and 0x80 would otherwise turn negative and spoil the result.
  auto be = [&](int at) {
    return (static_cast<std::uint8_t>(s[at]) << 24) | (static_cast<std::uint8_t>(s[at + 1]) << 16) |
           (static_cast<std::uint8_t>(s[at + 2]) << 8) | static_cast<std::uint8_t>(s[at + 3]);
  };
  // Width and height follow the 8-byte signature and the chunk's 4-byte length and 4-byte type.
  return {be(16), be(20)};
}

TEST(Runner, ScreenshotsShowTheLayoutOnScreen) {
  const testing::TempDir tmp("runner");
  const std::string dir = tmp.path();
  running().writeFolder(dir + "/set");
  // Landscape at first, portrait after L, the DIP screen after Tab.
  ASSERT_EQ(platform::WriteFileAtomic(dir + "/k.txt", "3 L\n4 -\n6 Tab\n"), "");
  Options o;
  ASSERT_EQ(ParseOptions({dir + "/set", "--frames=8", "--keys=" + dir + "/k.txt",
                          "--screenshot=1:" + dir + "/land.png", "--screenshot=4:" + dir + "/port.png",
                          "--screenshot=7:" + dir + "/dips.png"},
                         o),
            "");
  ASSERT_EQ(headless::Run(o), "");
  EXPECT_EQ(pngSize(dir + "/land.png"), std::make_pair(384, 216));
  EXPECT_EQ(pngSize(dir + "/port.png"), std::make_pair(224, 256));
  // The DIP screen has the landscape size even though the game was in portrait, so size alone
  // cannot tell it from the first picture; the byte comparison does.
  EXPECT_EQ(pngSize(dir + "/dips.png"), std::make_pair(384, 216));
  EXPECT_NE(fileBytes(dir + "/land.png"), fileBytes(dir + "/dips.png"));

  // With --classic the first picture is already portrait.
  ASSERT_EQ(ParseOptions({dir + "/set", "--frames=1", "--classic", "--screenshot=0:" + dir + "/c.png"}, o),
            "");
  ASSERT_EQ(headless::Run(o), "");
  EXPECT_EQ(pngSize(dir + "/c.png"), std::make_pair(224, 256));
}

TEST(Runner, EscapeEndsTheRunNormallyAndSavesStatistics) {
  const testing::TempDir tmp("runner");
  const std::string dir = tmp.path();
  running().writeFolder(dir + "/set");
  ASSERT_EQ(platform::WriteFileAtomic(dir + "/k.txt", "2 Escape\n"), "");
  Options o;
  ASSERT_EQ(ParseOptions({dir + "/set", "--frames=100", "--keys=" + dir + "/k.txt",
                          "--trace=" + dir + "/t.bin", "--config-dir=" + dir + "/cfg"},
                         o),
            "");
  ASSERT_EQ(headless::Run(o), "");
  // Frames 0 and 1 are complete when Escape arrives at frame 2, which leaves no record of its own.
  EXPECT_EQ(fileBytes(dir + "/t.bin").size(), 2 * kTraceRecord);
  EXPECT_NE(fileBytes(dir + "/cfg/stats.json"), "");
}

TEST(Runner, DipOptionsOverrideDipsJson) {
  const testing::TempDir tmp("runner");
  const std::string dir = tmp.path();
  running().writeFolder(dir + "/set");
  ASSERT_EQ(platform::MakeDirs(dir + "/cfg"), "");
  // Zero in both switches differs from the usual values, so the trace shows which source each one
  // came from: Dsw0 has to come from this file, Dsw1 from the option.
  ASSERT_EQ(platform::WriteFileAtomic(dir + "/cfg/dips.json", R"({"DSW0":0,"DSW1":0})"), "");
  Options o;
  ASSERT_EQ(ParseOptions({dir + "/set", "--frames=1", "--dsw1=4a", "--trace=" + dir + "/t.bin",
                          "--config-dir=" + dir + "/cfg"},
                         o),
            "");
  ASSERT_EQ(headless::Run(o), "");
  const std::string t = fileBytes(dir + "/t.bin");
  ASSERT_EQ(t.size(), kTraceRecord);
  EXPECT_EQ(static_cast<std::uint8_t>(t[0x1B1]), 0xFF) << "0xA9B1 = NOT Dsw0 from dips.json";
  EXPECT_EQ(static_cast<std::uint8_t>(t[0x1C1]), 4) << "0xA9C1 lives from --dsw1=4a";
}

TEST(Runner, WavHoldsEightHundredFramesPerTick) {
  const testing::TempDir tmp("runner");
  const std::string dir = tmp.path();
  running().writeFolder(dir + "/set");
  Options o;
  ASSERT_EQ(ParseOptions({dir + "/set", "--frames=30", "--wav=" + dir + "/a.wav"}, o), "");
  ASSERT_EQ(headless::Run(o), "");
  const std::string w = fileBytes(dir + "/a.wav");
  // The header is 44 bytes and a sample frame 4, so 30 ticks make 44 + 96000 = 96044 bytes.
  EXPECT_EQ(w.size(), 44 + 30 * 800 * 4u);
  EXPECT_EQ(w.compare(0, 4, "RIFF"), 0);
}

// A disk that fills up during the run: each output's error names the path
// given on the command line, never its temporary file, and nothing is left.
TEST(Runner, OutputErrorsNameTheGivenPath) {
  const testing::TempDir tmp("runner-full");
  const std::string dir = tmp.path();
  // The set is written before the size limit is in force, so that only the run's own output meets
  // it.
  running().writeFolder(dir + "/set");
  for (const std::string opt : {"--trace=", "--wav=", "--screenshot=2:"}) {
    const std::string out = dir + "/out.bin";
    Options o;
    ASSERT_EQ(ParseOptions({dir + "/set", "--frames=30", opt + out}, o), "");
    std::string err;
    {
      // 1000 bytes is less than a single 4613-byte trace record. The inner block ends the limit
      // before the checks and before the next option's turn.
      testing::FileSizeLimit full(1000);
      err = headless::Run(o);
    }
    EXPECT_EQ(err.rfind("write " + out + ": ", 0), 0u) << opt << ": " << err;
    EXPECT_EQ(err.find(".tmp"), std::string::npos) << err;
    int left = 0;
    // The set is a folder and is not counted, so the sum covers both a partial out.bin and a
    // forgotten temporary file beside it.
    for (const auto& e : std::filesystem::directory_iterator(dir)) left += e.is_regular_file();
    EXPECT_EQ(left, 0) << opt;
  }
}

}  // namespace
}  // namespace vantor::headless
