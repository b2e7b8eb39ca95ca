// The store as a queue: claims in submission order, leases that run out,
// results written once; values bound, never spliced into statements.
#include <gtest/gtest.h>

#include <thread>

#include "board/keys.h"
#include "board/store.h"
#include "board/rig.h"

namespace vantor::board {
namespace {

using boardtest::Dir;

TEST(BoardQueue, OldestFirstLeasedAndWrittenOnce) {
  Dir d;
  std::unique_ptr<Store> s;
  ASSERT_EQ(Store::Open(d.path, "", 2, s), "");
  std::string err;
  ASSERT_EQ(s->CreatePlayer("P", Sha256Hex("k"), err), Store::Made::Ok);
  bool created = false;
  ASSERT_EQ(s->Submit(std::string(64, 'a'), "P", "r", "", "first", created), "");
  EXPECT_TRUE(created);
  ASSERT_EQ(s->Submit(std::string(64, 'b'), "P", "r", "", "second", created), "");
  // The id of the first submission comes again while created still holds an earlier result, so
  // Submit must set it to false itself for the next check to pass.
  ASSERT_EQ(s->Submit(std::string(64, 'a'), "P", "r", "", "first", created), "");
  EXPECT_FALSE(created);

  // The short lease of 200 ms runs out during the 300 ms sleep below, while the 60'000 ms lease on
  // the second job outlasts the test. Only the first job can therefore come back.
  const auto a = s->Claim(200, err);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->id, std::string(64, 'a'));
  EXPECT_EQ(a->attempts, 1);
  const auto b = s->Claim(60'000, err);
  ASSERT_TRUE(b);
  EXPECT_EQ(b->id, std::string(64, 'b'));
  EXPECT_FALSE(s->Claim(200, err)) << "both are leased";
  // The first verifier is gone: after its lease the job is taken again.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const auto again = s->Claim(60'000, err);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->id, a->id);
  EXPECT_EQ(again->attempts, 2);
  // Both claims carry the same id, so the token is what tells the current holder from the one
  // whose lease ran out.
  EXPECT_NE(again->token, a->token);

  Verdict v;
  v.verified = true;
  v.category = "arcade";
  v.score = 500;
  EXPECT_FALSE(s->Finish(*a, v, err)) << "the lost lease writes nothing";
  EXPECT_TRUE(s->Finish(*again, v, err));
  Verdict other = v;
  other.score = 9999;
  EXPECT_FALSE(s->Finish(*again, other, err)) << "a result is written once";
  EXPECT_EQ(s->Get(a->id, err)->score, 500);
  // The second job is claimed but not finished: a lease leaves it counted as pending.
  EXPECT_EQ(s->Count(err).pending, 1);
  EXPECT_EQ(s->File(a->id, err), "first");

  // The schema is not made twice on the next start.
  s.reset();
  ASSERT_EQ(Store::Open(d.path, "", 1, s), "");
  EXPECT_EQ(s->Count(err).verified, 1);
}

TEST(BoardQueue, QuotesAndNulBytesAreStoredAsGiven) {
  Dir d;
  std::unique_ptr<Store> s;
  ASSERT_EQ(Store::Open(d.path, "", 1, s), "");
  std::string err;
  const std::string name = "x'); DROP TABLE players; --";
  ASSERT_EQ(s->CreatePlayer(name, Sha256Hex("key"), err), Store::Made::Ok) << err;
  EXPECT_EQ(s->PlayerByKey(Sha256Hex("key"), err), name);
  // Spliced into a quoted comparison, this text would make the condition true for every row;
  // bound, it is just a key hash that matches no player.
  EXPECT_FALSE(s->PlayerByKey("' OR '1'='1", err));
  EXPECT_FALSE(s->PlayerByKey(Sha256Hex("other"), err));
  bool created = false;
  // The length is given because a plain C string would end at the NUL and keep only "a" of the
  // five bytes.
  const std::string bytes("a\0b'c", 5);
  ASSERT_EQ(s->Submit(std::string(64, 'c'), name, "r", "", bytes, created), "");
  EXPECT_EQ(s->File(std::string(64, 'c'), err), bytes);
  EXPECT_EQ(s->Get(std::string(64, 'c'), err)->player, name);
}

TEST(BoardKeys, RandomHashedComparedWhole) {
  const std::string k1 = RandomHex(16), k2 = RandomHex(16);
  // Two hex digits for each of the 16 bytes.
  EXPECT_EQ(k1.size(), 32u);
  EXPECT_NE(k1, k2);
  EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_TRUE(ConstantTimeEqual("abc", "abc"));
  EXPECT_FALSE(ConstantTimeEqual("abc", "abd"));
  // A matching prefix is not enough: the lengths must agree too.
  EXPECT_FALSE(ConstantTimeEqual("abc", "ab"));
}

}  // namespace
}  // namespace vantor::board
