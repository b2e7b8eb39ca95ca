// The recording and replay unit on its own: a taken name, a recording
// that cannot be played, and which failure is kept and who tells it.
#include <gtest/gtest.h>

#include "app/time/playback.h"
#include "platform/files.h"
#include "support/tempdir.h"

namespace vantor::app {
namespace {

// Drives Playback directly, with real files in temporary folders. A recording starts with begin
// and ends through its recorder, while openReplay returns an error text for a file it cannot play.
// The taken mark and the failure text stay readable after the call that set them.
TEST(Playback, AnExclusiveNameThatExistsIsTakenAndNothingRecords) {
  const testing::TempDir tmp("playback");
  const std::string p = tmp.path() + "/a.replay";
  ASSERT_EQ(platform::WriteFileAtomic(p, "x"), "");
  Playback pb;
  const assets::Digest d{};
  EXPECT_NE(pb.begin(nullptr, p, Recorder::Create::Exclusive, d, 0xFF, 0x4B, nullptr, "t"), "");
  EXPECT_TRUE(pb.taken());
  EXPECT_FALSE(pb.recording());
  std::string kept;
  platform::ReadFile(p, kept);
  EXPECT_EQ(kept, "x") << "the file there is left alone";
  pb.clearTaken();
  ASSERT_EQ(pb.begin(nullptr, tmp.path() + "/b.replay", Recorder::Create::Exclusive, d, 0xFF, 0x4B, nullptr, "t"),
            "");
  EXPECT_FALSE(pb.taken());
  EXPECT_TRUE(pb.recording());
  EXPECT_EQ(pb.recordPath(), tmp.path() + "/b.replay");
  // Finishing the recorder itself is enough: recording() follows its state.
  EXPECT_EQ(pb.recorder().Finish(), "");
  EXPECT_FALSE(pb.recording());
}

TEST(Playback, ARecordingThatCannotBePlayedIsNamedAndNotPlayed) {
  const testing::TempDir tmp("playback");
  const std::string p = tmp.path() + "/none.replay";
  Playback pb;
  const std::string e = pb.openReplay(p, assets::Digest{}, true);
  // Searching from position 0 can match only at the start, so the reason after the path is left
  // open.
  EXPECT_EQ(e.rfind("replay " + p + ": ", 0), 0u) << e;
  EXPECT_FALSE(pb.replaying());
  EXPECT_EQ(pb.played(), 0u);
}

TEST(Playback, TheFirstFailureIsKeptAndTheCallerMayTellIt) {
  Playback pb;
  EXPECT_TRUE(pb.failed("recording a: disk full")) << "told on stderr";
  EXPECT_TRUE(pb.failed("recording a: later")) << "each one is told";
  EXPECT_EQ(pb.failure(), "recording a: disk full");
  // Unlike a second failed(), this replaces the text already kept.
  pb.replayFailed("replay b: damaged");
  EXPECT_EQ(pb.failure(), "replay b: damaged");
  Playback quiet;
  quiet.callerReports(true);
  // False hands the telling to the caller; the text is kept all the same.
  EXPECT_FALSE(quiet.failed("recording c: gone"));
  EXPECT_EQ(quiet.failure(), "recording c: gone");
}

}  // namespace
}  // namespace vantor::app
