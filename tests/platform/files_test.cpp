// Files on disk: what the bounded reader refuses (FIFOs, folders, devices,
// large files), atomic replacement through symlinks with the user's umask,
// errors that name the caller's path, the lock file and damaged-file
// keeping.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/files.h"
#include "support/failwrite.h"
#include "support/romfixture.h"

namespace vantor::platform {
namespace {

namespace fs = std::filesystem;

// An unopened or missing file reads as an empty string, so a comparison with non-empty text also
// proves that the file exists.
std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Truncates whatever was there. The stream is a temporary, so it is flushed and closed by the end
// of the statement and the next line can already read the file.
void put(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// The struct starts zeroed, so a failed stat yields mode 0, which none of the expectations here
// accept. The mask drops the file type bits and keeps the permission bits.
mode_t modeOf(const std::string& path) {
  struct stat st {};
  ::stat(path.c_str(), &st);
  return st.st_mode & 07777;
}

TEST(BoundedRead, RefusesWhatIsNotASmallRegularFile) {
  const testing::TempDir tmp("bounded");
  const std::string dir = tmp.path();
  // Nobody ever writes to this FIFO, so a reader that opened it in blocking mode would hang the
  // test instead of failing it.
  ASSERT_EQ(::mkfifo((dir + "/fifo").c_str(), 0600), 0);
  // This file and the next pin the boundary: a file of exactly the limit is accepted, one byte
  // more is refused.
  put(dir + "/limit", std::string(kSettingsFileLimit, 'x'));
  put(dir + "/over", std::string(kSettingsFileLimit + 1, 'x'));
  fs::create_directory(dir + "/folder");
  fs::create_symlink(dir + "/limit", dir + "/link");
  struct Case {
    std::string path;
    ReadState want;
    std::string error;  // a part of the message
  };
  const Case cases[] = {
      {dir + "/fifo", ReadState::NotRegular, dir + "/fifo: not a regular file"},
      {dir + "/folder", ReadState::NotRegular, "not a regular file"},
      {"/dev/zero", ReadState::NotRegular, "/dev/zero: not a regular file"},
      {dir + "/over", ReadState::TooLarge, "more than 65536 bytes"},
      {dir + "/missing", ReadState::Missing, dir + "/missing"},
      {dir + "/limit", ReadState::Ok, ""},
      {dir + "/link", ReadState::Ok, ""},
  };
  for (const Case& c : cases) {
    // This marker is nine characters long. A refused read must leave the caller's string alone,
    // which is why the size check below expects 9 for every state but Ok.
    std::string out = "untouched";
    const ReadResult r = ReadRegularFile(c.path, kSettingsFileLimit, out);
    EXPECT_EQ(r.state, c.want) << c.path;
    // An empty expected part is found at position 0 of any string, so the Ok cases place no demand
    // on the message.
    EXPECT_NE(r.error.find(c.error), std::string::npos) << c.path << ": " << r.error;
    EXPECT_EQ(out.size(), c.want == ReadState::Ok ? kSettingsFileLimit : 9u) << c.path;
  }
  std::string out;
  EXPECT_FALSE(ReadFile(dir + "/fifo", out)) << "the unbounded reader refuses FIFOs too";
}

TEST(FileReader, ReadsARegularFileInPiecesAndRefusesTheRest) {
  const testing::TempDir dirTmp("reader");
  const std::string dir = dirTmp.path();
  ASSERT_EQ(::mkfifo((dir + "/fifo").c_str(), 0600), 0);
  put(dir + "/f", "abcdefghij");
  fs::create_directory(dir + "/folder");
  struct Case {
    std::string path;
    std::uint64_t limit;
    // The file under test holds ten bytes: a limit of 9 is TooLarge, while the Open with limit 10
    // further down succeeds.
    ReadState want;
  } cases[] = {
      {dir + "/fifo", 100, ReadState::NotRegular},  // opened without blocking
      {dir + "/folder", 100, ReadState::NotRegular},
      {"/dev/zero", 100, ReadState::NotRegular},
      {dir + "/f", 9, ReadState::TooLarge},
      {dir + "/missing", 100, ReadState::Missing},
  };
  for (const Case& c : cases) {
    FileReader r;
    EXPECT_EQ(r.Open(c.path, c.limit).state, c.want) << c.path;
  }
  FileReader r;
  ASSERT_TRUE(r.Open(dir + "/f", 10).ok());
  EXPECT_EQ(r.Size(), 10u);
  unsigned char buf[4];
  std::string got, err;
  // With a four-byte buffer the ten bytes arrive as 4, 4 and 2, then 0 ends the loop. A negative
  // result would end it too, so the check that err is empty tells the end of the file from a
  // failure.
  for (long long n; (n = r.Read(buf, err)) > 0;) got.append(reinterpret_cast<char*>(buf), n);
  EXPECT_EQ(got, "abcdefghij");
  EXPECT_EQ(err, "");
}

TEST(AppendFile, CreatesExclusivelyOrReplacesOnlyARegularFile) {
  const testing::TempDir dirTmp("append");
  const std::string dir = dirTmp.path();
  ASSERT_EQ(::mkfifo((dir + "/fifo").c_str(), 0600), 0);
  put(dir + "/old", "old text");
  const unsigned char a[] = {'1', '2'}, b[] = {'3'};
  {
    // One object serves both opens: after the refused one it must be usable again, and Taken must
    // go back to false.
    AppendFile f;
    EXPECT_NE(f.Open(dir + "/old", AppendFile::Create::Exclusive), "");
    EXPECT_TRUE(f.Taken());
    EXPECT_EQ(slurp(dir + "/old"), "old text");
    ASSERT_EQ(f.Open(dir + "/new", AppendFile::Create::Exclusive), "");
    EXPECT_FALSE(f.Taken());
    EXPECT_EQ(f.Append(a), "");
    EXPECT_EQ(f.Append(b), "");
    // Read back before Close on purpose; text still held in a buffer of the writer would be
    // missing here.
    EXPECT_EQ(slurp(dir + "/new"), "123") << "each piece is with the system at once";
    EXPECT_EQ(f.Close(), "");
  }
  {
    AppendFile f;
    ASSERT_EQ(f.Open(dir + "/old", AppendFile::Create::Replace), "");
    EXPECT_EQ(f.Append(b), "");
    EXPECT_EQ(f.Close(), "");
    EXPECT_EQ(slurp(dir + "/old"), "3");
  }
  // The last entry is the folder itself, so a FIFO, a device and a directory must all give the
  // same message.
  for (const std::string& p : {dir + "/fifo", std::string("/dev/null"), dir}) {
    AppendFile f;
    EXPECT_EQ(f.Open(p, AppendFile::Create::Replace), p + ": not a regular file") << p;
    EXPECT_FALSE(f.IsOpen());
  }
  {
    // A full disk: the append says so, naming the file.
    AppendFile f;
    ASSERT_EQ(f.Open(dir + "/full", AppendFile::Create::Exclusive), "");
    testing::FileSizeLimit full(1);
    // Two bytes cannot fit under a limit of one. The tail of the message is the system's text for
    // EFBIG.
    EXPECT_EQ(f.Append(a), "write " + dir + "/full: File too large");
  }
}

TEST(AtomicWrite, FollowsSymlinksAndKeepsModes) {
  const testing::TempDir tmp("atomic");
  const std::string dir = tmp.path();
  fs::create_directory(dir + "/real");
  put(dir + "/real/s.json", "old");
  ::chmod((dir + "/real/s.json").c_str(), 0600);
  // A relative target is resolved against the folder holding the link, not the working directory,
  // so the writer has to do the same to reach real/s.json.
  fs::create_symlink("real/s.json", dir + "/s.json");  // relative, as users make them
  ASSERT_EQ(WriteFileAtomic(dir + "/s.json", "new"), "");
  EXPECT_TRUE(fs::is_symlink(dir + "/s.json")) << "the link was replaced by a file";
  EXPECT_EQ(slurp(dir + "/real/s.json"), "new");
  EXPECT_EQ(modeOf(dir + "/real/s.json"), 0600u) << "a replaced file keeps its mode";

  // New files get the umask's mode, not a fixed one.
  const mode_t old = ::umask(027);
  // Both results are kept and asserted only after the umask is restored: a failing ASSERT returns
  // from the test at once and would leave 027 in force for the rest of the process.
  const std::string err = WriteFileAtomic(dir + "/fresh.txt", "x");
  const std::string dirErr = MakeDirs(dir + "/a/b");
  ::umask(old);
  ASSERT_EQ(err, "");
  ASSERT_EQ(dirErr, "");
  // The usual creation mode 0666 without the bits of 027 gives 0640.
  EXPECT_EQ(modeOf(dir + "/fresh.txt"), 0640u);
  // Creation mode 0777 under this umask would give 0750, so 0755 shows that the mode does not
  // depend on it.
  EXPECT_EQ(modeOf(dir + "/a/b"), 0755u) << "folders are 0755 whatever the umask";
  // A link to a file not there yet: the file is created at the target.
  fs::create_symlink(dir + "/real/later.txt", dir + "/later.txt");
  ASSERT_EQ(WriteFileAtomic(dir + "/later.txt", "made"), "");
  EXPECT_EQ(slurp(dir + "/real/later.txt"), "made");
  // Nothing but a regular file is replaced, directly or through a link.
  ASSERT_EQ(::mkfifo((dir + "/real/fifo").c_str(), 0600), 0);
  fs::create_symlink("real/fifo", dir + "/fifo-link");
  for (const std::string& p : {dir + "/real/fifo", dir + "/fifo-link"}) {
    // For the link, the message must carry the link's own path, not that of the FIFO it leads to.
    EXPECT_EQ(WriteFileAtomic(p, "x"), p + ": not a regular file");
    EXPECT_TRUE(fs::is_fifo(dir + "/real/fifo")) << p;
  }
  EXPECT_TRUE(fs::is_symlink(dir + "/fifo-link"));
}

TEST(AtomicWrite, ErrorsNameThePathGivenAndLeaveNoTemporary) {
  const testing::TempDir tmp("atomic-err");
  const std::string dir = tmp.path();
  const std::string p = dir + "/out.bin";
  {
    AtomicWriter w;
    ASSERT_EQ(w.Open(p), "");
    testing::FileSizeLimit full(4);
    const std::string err = w.Write(std::string_view("more than four bytes"));
    EXPECT_NE(err.find(p + ":"), std::string::npos) << err;
    EXPECT_EQ(err.find(".tmp"), std::string::npos) << err;
    // The error is sticky: Commit must repeat the text of the failed Write and not publish a
    // truncated file.
    EXPECT_EQ(w.Commit(), err) << "the first write error is what Commit reports";
  }
  // Checked after the writer's scope has ended, so neither the temporary nor out.bin may remain.
  EXPECT_TRUE(fs::is_empty(dir));
  // The parent folders are missing here, so the failure comes before any data is written, and the
  // message must still name the path the caller gave.
  const std::string err = WriteFileAtomic(dir + "/no/such/f.txt", "x");
  EXPECT_NE(err.find(dir + "/no/such/f.txt"), std::string::npos) << err;
  EXPECT_EQ(err.find(".tmp"), std::string::npos) << err;
}

// Both holders live in one process, so the lock has to exclude per FileLock object. POSIX record
// locks taken with fcntl belong to the whole process and would let the second one through.
TEST(FileLock, ASecondHolderWaitsForTheFirst) {
  const testing::TempDir tmp("lock");
  const std::string dir = tmp.path();
  FileLock first;
  ASSERT_EQ(first.Lock(dir + "/.lock"), "");
  std::atomic<bool> got{false};
  std::thread other([&] {
    FileLock second;
    EXPECT_EQ(second.Lock(dir + "/.lock"), "");
    got = true;
  });
  // Gives the other thread time to reach its Lock call; got must still be false, because first has
  // not let go.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(got) << "the lock was taken twice";
  first.Unlock();
  // Joining first guarantees that the store to got has happened before it is read.
  other.join();
  EXPECT_TRUE(got);
  ::mkfifo((dir + "/fifo").c_str(), 0600);
  FileLock odd;
  EXPECT_NE(odd.Lock(dir + "/fifo"), "");
}

TEST(KeepDamaged, MovesTheFileAsideUnderAFreeName) {
  const testing::TempDir tmp("keep");
  const std::string dir = tmp.path();
  const std::string p = dir + "/stats.json";
  std::string kept;
  put(p, "first");
  ASSERT_EQ(KeepDamaged(p, kept), "");
  EXPECT_EQ(kept, p + ".bad");
  put(p, "second");
  ASSERT_EQ(KeepDamaged(p, kept), "");
  // The plain suffix is tried first and numbering starts at 2, so three damaged files in a row end
  // in .bad, .bad.2 and .bad.3.
  EXPECT_EQ(kept, p + ".bad.2");
  EXPECT_EQ(slurp(p + ".bad"), "first") << "an older damaged copy was replaced";
  EXPECT_EQ(slurp(p + ".bad.2"), "second");
  EXPECT_FALSE(Exists(p));
  // The name is free again because the previous call moved the file away. Unlike the readers and
  // writers above, KeepDamaged accepts a FIFO.
  ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0);
  EXPECT_EQ(KeepDamaged(p, kept), "");
  EXPECT_EQ(kept, p + ".bad.3");
  EXPECT_NE(KeepDamaged(p, kept), "") << "nothing there to keep";
}

}  // namespace
}  // namespace vantor::platform
