// vantor-headless refuses a command line that could not do what it says
// before anything runs, and ends a run cut short by a signal as a normal
// end.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "game/rommap.h"
#include "headless/options.h"
#include "headless/trace.h"
#include "platform/files.h"
#include "support/romfixture.h"

namespace vantor::headless {

namespace rom = ::vantor::game::rom;
namespace {

using namespace std::chrono_literals;

// Tests the command line at two levels. In process, ParseOptions turns arguments into Options and
// CheckOutputPaths then compares the output paths with the inputs, with each other and with the
// settings folder; both return an error text that is empty on success. Out of process, the built
// programs are started on a fixture ROM set, and their exit status, messages and the files left on
// disk are checked. Files live in temporary folders made for the test, so the tests do not depend
// on each other's order.
const std::string kBin = std::string(VANTOR_BINARY_DIR) + "/vantor-headless";

// A failed read is not reported, so callers can judge only by the bytes they get: they compare
// them with known contents or check the size.
std::string fileBytes(const std::string& path) {
  std::string s;
  platform::ReadFile(path, s);
  return s;
}

// Names come in the order readdir gives them, which is unspecified, so sort before comparing
// lists. Hidden files are included, so a leftover temporary file counts whatever its name. A
// folder that cannot be opened gives an empty list.
std::vector<std::string> folderNames(const std::string& dir) {
  std::vector<std::string> names;
  if (DIR* d = ::opendir(dir.c_str())) {
    while (dirent* e = ::readdir(d))
      if (std::string n = e->d_name; n != "." && n != "..") names.push_back(n);
    ::closedir(d);
  }
  return names;
}

// Runs the program with stdout and stderr captured; returns the exit status.
int run(const std::string& args, std::string& out, std::string& err) {
  // The captured output gets a folder of its own, because callers count the entries of theirs
  // after the run and two more files would upset that count.
  const testing::TempDir tmp("cmdline");
  const std::string dir = tmp.path();
  // The shell splits args at blanks and nothing is quoted, so a path passed in it must not contain
  // blanks or shell characters.
  const int rc = std::system((kBin + " " + args + " >" + dir + "/out 2>" + dir + "/err").c_str());
  out = fileBytes(dir + "/out");
  err = fileBytes(dir + "/err");
  // std::system returns a wait status, which has to be unpacked before it can equal an exit code
  // such as 2. The -1 cannot be confused with a real exit code, which lies between 0 and 255.
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

TEST(HeadlessOptions, RunsThatCannotDoWhatTheySayAreUsageErrors) {
  // One frame above the limit: refused together with --wav, accepted without it, while the limit
  // itself passes with --wav. That pins the bound exactly and shows that it belongs to the audio
  // file, not to the run.
  const std::string many = std::to_string(kMaxWavFrames + 1);
  struct Case {
    std::vector<std::string> args;
    std::string error;  // empty: accepted
  } cases[] = {
      {{"--frames=10"}, "ROMSET is required (the ravlin.zip archive or a folder of its files)"},
      {{"set.zip", "--frames=10", "--screenshot=10:a.png"},
       "--screenshot frame 10 is not run: frames count from 0 to 9"},
      {{"set.zip", "--frames=0", "--screenshot=0:a.png"},
       "--screenshot frame 0 is not run: frames count from 0 to -1"},
      {{"set.zip", "--frames=10", "--screenshot=9:a.png"}, ""},
      {{"set.zip", "--frames=" + many, "--wav=a.wav"},
       "--wav: " + many + " frames of audio do not fit a WAV file (at most " +
           std::to_string(kMaxWavFrames) + ")"},
      {{"set.zip", "--frames=" + std::to_string(kMaxWavFrames), "--wav=a.wav"}, ""},
      {{"set.zip", "--frames=" + many}, ""},  // without audio any length runs
  };
  for (const Case& c : cases) {
    Options o;
    EXPECT_EQ(ParseOptions(c.args, o), c.error) << c.args.back();
  }
  // The largest accepted recording fits the 32-bit sizes of its header.
  EXPECT_LE(36 + 4ull * sound::kFramesPerTick * kMaxWavFrames, 0xFFFFFFFFull);
}

TEST(HeadlessOptions, OutputsMayNotNameTheInputsEachOtherOrAFolder) {
  const testing::TempDir tmp("cmdline");
  const std::string d = tmp.path();
  testing::RomFixture().writeZip(d + "/ravlin.zip");
  testing::RomFixture().writeFolder(d + "/set");
  ASSERT_EQ(platform::WriteFileAtomic(d + "/keys.txt", "0 -\n"), "");
  // A second name for the same archive. A check that compared path strings would let an output
  // through this link replace the ROM set.
  ASSERT_EQ(::symlink((d + "/ravlin.zip").c_str(), (d + "/link.zip").c_str()), 0);
  ::mkdir((d + "/out").c_str(), 0755);
  const std::string zip = d + "/ravlin.zip";
  // The expected texts also fix which option gets the blame. --record is given before --wav in one
  // case and is still the one reported, so the order of the check counts, not that of the command
  // line. A path ending in a slash is a folder even if nothing exists there.
  struct Case {
    std::string rom;
    std::vector<std::string> outs;
    std::string error;  // empty: accepted
  } cases[] = {
      {zip, {"--trace=" + zip}, "--trace \"" + zip + "\" is the ROM set"},
      {zip, {"--events=" + d + "/link.zip"}, "--events \"" + d + "/link.zip\" is the ROM set"},
      {zip, {"--wav=" + d + "/./out/../ravlin.zip"},
       "--wav \"" + d + "/./out/../ravlin.zip\" is the ROM set"},
      {d + "/set", {"--trace=" + d + "/set/rv1"}, "--trace \"" + d + "/set/rv1\" is inside the ROM set folder"},
      {d + "/set", {"--screenshot=1:" + d + "/set/new.png"},
       "--screenshot \"" + d + "/set/new.png\" is inside the ROM set folder"},
      {zip, {"--trace=" + d + "/keys.txt", "--keys=" + d + "/keys.txt"},
       "--trace \"" + d + "/keys.txt\" is the key script"},
      {zip, {"--trace=" + d + "/x", "--events=" + d + "/x"},
       "--events \"" + d + "/x\" is also the file of --trace"},
      {zip, {"--screenshot=1:" + d + "/a.png", "--screenshot=2:" + d + "/out/../a.png"},
       "--screenshot \"" + d + "/out/../a.png\" is also the file of --screenshot"},
      {zip, {"--trace=" + d + "/out"}, "--trace \"" + d + "/out\" is a folder"},
      {zip, {"--trace=" + d + "/r.rec", "--replay=" + d + "/r.rec"},
       "--trace \"" + d + "/r.rec\" is the replay it plays"},
      {zip, {"--record=" + d + "/x", "--wav=" + d + "/x"}, "--record \"" + d + "/x\" is also the file of --wav"},
      {zip, {"--wav=" + d + "/new/"}, "--wav \"" + d + "/new/\" is a folder"},
      {zip, {"--trace=" + d + "/t.bin", "--events=" + d + "/e.txt", "--wav=" + d + "/a.wav",
             "--screenshot=1:" + d + "/a.png", "--keys=" + d + "/keys.txt"}, ""},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args{c.rom, "--frames=5"};
    args.insert(args.end(), c.outs.begin(), c.outs.end());
    Options o;
    // Parsing has to succeed for every case, so a refusal can only come from CheckOutputPaths. The
    // paths are judged there, not while parsing.
    ASSERT_EQ(ParseOptions(args, o), "");
    EXPECT_EQ(CheckOutputPaths(o), c.error) << c.outs[0];
  }
}

// The files of --config-dir are the program's own: no output replaces one.
TEST(HeadlessOptions, OutputsMayNotNameASettingsFile) {
  const testing::TempDir dTmp("cfgout");
  const std::string d = dTmp.path();
  const std::string zip = d + "/ravlin.zip";
  testing::RomFixture().writeZip(zip);
  const std::string cfg = d + "/cfg";
  // Only states/ is created. The other settings files and folders do not exist yet, so they must
  // be recognised by name and place, not by being found on disk.
  platform::MakeDirs(cfg + "/states");
  // Reaches the settings folder by another path, so options.json behind the link must be
  // recognised as the same file.
  ASSERT_EQ(::symlink(cfg.c_str(), (d + "/cfglink").c_str()), 0);
  const std::string is = "\" is ";
  // For a folder of the settings, everything below it is refused at any depth, as
  // replays/new/a.replay shows with new/ absent, and so is the folder's own name, as with
  // hiscores.
  struct Case {
    std::string out, error;  // empty: accepted
  } cases[] = {
      {"--trace=" + cfg + "/stats.json", "--trace \"" + cfg + "/stats.json" + is + "stats.json of the settings folder"},
      {"--wav=" + cfg + "/dips.json", "--wav \"" + cfg + "/dips.json" + is + "dips.json of the settings folder"},
      {"--events=" + d + "/cfglink/options.json",
       "--events \"" + d + "/cfglink/options.json" + is + "options.json of the settings folder"},
      {"--record=" + cfg + "/plus.txt", "--record \"" + cfg + "/plus.txt" + is + "plus.txt of the settings folder"},
      {"--trace=" + cfg + "/settings.lock",
       "--trace \"" + cfg + "/settings.lock" + is + "settings.lock of the settings folder"},
      {"--screenshot=1:" + cfg + "/states/x.png",
       "--screenshot \"" + cfg + "/states/x.png" + is + "states/ of the settings folder"},
      {"--record=" + cfg + "/replays/new/a.replay",
       "--record \"" + cfg + "/replays/new/a.replay" + is + "replays/ of the settings folder"},
      {"--trace=" + cfg + "/hiscores", "--trace \"" + cfg + "/hiscores" + is + "hiscores/ of the settings folder"},
      // Other files of the folder, and the same names elsewhere, are fine.
      {"--trace=" + cfg + "/trace.bin", ""},
      {"--trace=" + d + "/stats.json", ""},
  };
  for (const Case& c : cases) {
    Options o;
    // Every case needs --config-dir, since that option decides which folder the protected names
    // belong to. The last case uses stats.json outside that folder and is accepted.
    ASSERT_EQ(ParseOptions({zip, "--frames=5", "--config-dir=" + cfg, c.out}, o), "");
    EXPECT_EQ(CheckOutputPaths(o), c.error) << c.out;
  }
}

// The window program's --record takes the same check, before any window
// opens: the ROM set and the statistics stay as they were.
TEST(WindowProgram, RecordMayNotReplaceTheROMSetOrASettingsFile) {
  const std::string vantor = std::string(VANTOR_BINARY_DIR) + "/vantor";
  ASSERT_EQ(::access(vantor.c_str(), X_OK), 0) << "the window program is a product of the default build";
  const testing::TempDir dTmp("winrec");
  const std::string d = dTmp.path();
  const std::string zip = d + "/ravlin.zip";
  testing::RomFixture().writeZip(zip);
  // The settings folder is vantor/ below XDG_CONFIG_HOME, which the command sets to d/xdg. HOME is
  // redirected as well, so the run is kept away from the settings of the user who starts the
  // tests.
  const std::string stats = d + "/xdg/vantor/stats.json";
  platform::MakeDirs(d + "/xdg/vantor");
  platform::WriteFileAtomic(stats, "{}");
  const std::string before = fileBytes(zip);
  for (const auto& [target, why] : {std::pair{zip, "is the ROM set"}, std::pair{stats, "is stats.json of the settings folder"}}) {
    const std::string errFile = d + "/err.txt";
    const std::string cmd = "env XDG_CONFIG_HOME=" + d + "/xdg HOME=" + d + " " + vantor + " " + zip +
                            " --record=" + target + " >/dev/null 2>" + errFile;
    const int st = std::system(cmd.c_str());
    std::string err;
    platform::ReadFile(errFile, err);
    EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 2) << err;
    // rfind with position 0 matches only at the start, which makes this a prefix test. The prefix
    // ends with the newline, so the reason must be complete, while whatever is printed after it is
    // left open.
    EXPECT_EQ(err.rfind("vantor: --record \"" + target + "\" " + why + "\n", 0), 0u) << err;
  }
  EXPECT_EQ(fileBytes(zip), before);
  EXPECT_EQ(fileBytes(stats), "{}");
}

TEST(HeadlessProgram, RefusesBadOutputsBeforeTouchingAnything) {
  const testing::TempDir tmp("cmdline");
  const std::string d = tmp.path();
  testing::RomFixture().writeZip(d + "/ravlin.zip");
  const std::string before = fileBytes(d + "/ravlin.zip");
  std::string out, err;
  // The trace is aimed at the ROM set itself. Status 2 alone would not show that the archive
  // survived, so its bytes are compared afterwards, and the folder must still hold that one file.
  EXPECT_EQ(run(d + "/ravlin.zip --frames=3 --trace=" + d + "/ravlin.zip", out, err), 2);
  EXPECT_EQ(err.rfind("vantor-headless: --trace \"" + d + "/ravlin.zip\" is the ROM set\nusage: ", 0), 0u)
      << err;
  EXPECT_EQ(fileBytes(d + "/ravlin.zip"), before) << "the ROM set was touched";
  EXPECT_EQ(folderNames(d).size(), 1u) << "a temporary file was left";

  EXPECT_EQ(run("--frames=3", out, err), 2);
  EXPECT_EQ(err.rfind("vantor-headless: ROMSET is required", 0), 0u) << err;
  // With three frames the last one is number 2, so a screenshot of frame 3 is refused. Had the run
  // started anyway, a.png or a temporary file would make the folder count 2 or more.
  EXPECT_EQ(run(d + "/ravlin.zip --frames=3 --screenshot=3:" + d + "/a.png", out, err), 2);
  EXPECT_EQ(folderNames(d).size(), 1u) << "nothing runs after a usage error";
}

TEST(HeadlessProgram, VersionAndHelp) {
  std::string out, err;
  EXPECT_EQ(run("--version", out, err), 0);
  EXPECT_EQ(out, "vantor-headless 1.0.0\n");
  EXPECT_EQ(run("--help", out, err), 0);
  EXPECT_NE(out.find("--version"), std::string::npos);
  EXPECT_NE(out.find("Frames count from 0"), std::string::npos) << out;
}

// Waits up to `limit` for the child; its wait status, or -1 if it still runs.
int waitFor(pid_t pid, std::chrono::milliseconds limit) {
  // The steady clock keeps the limit correct if the system time is changed during the wait.
  const auto end = std::chrono::steady_clock::now() + limit;
  int status = 0;
  while (std::chrono::steady_clock::now() < end) {
    // WNOHANG makes waitpid return 0 at once while the child is running, so a hung child cannot
    // hang the test. A match also reaps the child: after that its pid must not be waited for or
    // signalled again.
    if (::waitpid(pid, &status, WNOHANG) == pid) return status;
    std::this_thread::sleep_for(10ms);
  }
  return -1;
}

// A long run of the real program stopped by a signal keeps every completed
// frame: the trace holds whole records, the events and the audio are in
// place, the statistics are saved, and no temporary file stays behind.
TEST(HeadlessProgram, InterruptAndTerminateEndTheRunLikeEscape) {
  testing::RomFixture f;
  f.jump(rom::BootJumps.at, 0, 0x15B5);  // the boot state runs an empty routine, frame after frame
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(sig);
    const testing::TempDir tmp("signal");
    const std::string d = tmp.path();
    f.writeFolder(d + "/set");
    ::mkdir((d + "/out").c_str(), 0755);
    const std::string o = d + "/out/";
    // If the run reached its last frame before the signal arrived, the test would say nothing
    // about signals, hence the very high frame count. The list is built before the fork so that
    // the child has its own copy to point into.
    const std::vector<std::string> argv{kBin, d + "/set", "--frames=1000000", "--trace=" + o + "t.bin",
                                        "--events=" + o + "e.txt", "--wav=" + o + "a.wav",
                                        "--config-dir=" + d + "/cfg"};
    // The child may leave this block only through execv or, if that fails, _exit. Falling through
    // would run the rest of the test a second time in the copied process.
    const pid_t pid = ::fork();
    if (pid == 0) {
      // Started from a shell's background the test may have SIGINT
      // ignored; the run is to see the signals as a terminal sends them.
      for (int sig : {SIGINT, SIGTERM, SIGHUP}) ::signal(sig, SIG_DFL);
      // These pointers refer to the strings in argv, so the loop must take them by reference;
      // pointers into a copy would dangle. execv needs the null pointer at the end to find the end
      // of the list.
      std::vector<char*> args;
      for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
      args.push_back(nullptr);
      ::execv(args[0], args.data());
      ::_exit(127);
    }
    // Let it run until the trace holds some frames.
    struct stat st {};
    // Gives up after 500 waits of 10 ms, about 5 s, and sends the signal anyway; the checks below
    // then decide. Three names must be present first, so all outputs are open when the signal
    // arrives.
    for (int i = 0; i < 500; ++i) {
      const std::vector<std::string> names = folderNames(d + "/out");
      if (names.size() == 3 && ::stat((o + names[0]).c_str(), &st) == 0 && st.st_size > 100 * 4613) break;
      std::this_thread::sleep_for(10ms);
    }
    ::kill(pid, sig);
    int status = waitFor(pid, 20s);
    // A child that ignored the signal is killed and reaped here, so that it does not go on writing
    // while its folder is removed. status stays -1, so the assertion below still fails.
    if (status == -1) ::kill(pid, SIGKILL), waitFor(pid, 5s);
    ASSERT_NE(status, -1) << "the run did not end";
    // A process that dies from the signal itself has no exit status, so this tells a handled
    // signal from the default action, which would end the run without completing its files.
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);

    std::vector<std::string> names = folderNames(d + "/out");
    // Needed because the folder listing has no fixed order, while the comparison below expects an
    // alphabetical one.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a.wav", "e.txt", "t.bin"})) << "temporary files left";
    const std::size_t trace = fileBytes(o + "t.bin").size();
    EXPECT_GT(trace, 0u);
    EXPECT_EQ(trace % kTraceRecord, 0u) << "a partial record";
    // The header takes 44 bytes, and each record stands for 800 sample frames of 4 bytes, 3200 in
    // all. A trace of 150 records therefore needs an audio file of 44 + 480000 = 480044 bytes; a
    // frame present in only one of the two files breaks the equality.
    EXPECT_EQ(fileBytes(o + "a.wav").size(), 44 + trace / kTraceRecord * 4 * 800)
        << "one tick of audio per trace record";
    EXPECT_NE(fileBytes(d + "/cfg/stats.json"), "") << "statistics not saved";
  }
}

}  // namespace
}  // namespace vantor::headless
