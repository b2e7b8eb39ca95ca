// The board's HTTP API against the real server: players, submissions and
// their verification, the board's order, and every refusal.
#include <gtest/gtest.h>

#include "board/page.h"
#include "board/upload.h"
#include "board/rig.h"

namespace vantor::boardtest {
namespace {

using nlohmann::json;

// Recordings shared by the tests of this file, made once.
struct Runs {
  Dir dir;
  std::string high, low, lowLonger, unplayed, fromState;
  Runs() {
    high = record(dir, "high", playScript(3000), 3000);            // a game still running
    low = record(dir, "low", playScript(1500, 1200), 1500);        // fewer shots
    lowLonger = record(dir, "low2", playScript(1500, 1200), 1520); // the same game, other bytes
    unplayed = record(dir, "none", "0 -\n", 600);                  // attract mode only
    // F2 with a settings folder records from the state of that moment.
    const std::string cfg = dir.path + "/cfg";
    std::filesystem::create_directories(cfg);
    record(dir, "state", "200 Digit5\n204 -\n260 Digit1\n264 -\n600 F2\n604 Z\n608 -\n1100 F2\n1104 -\n", 1200,
           {"--config-dir=" + cfg});
    for (const auto& e : std::filesystem::directory_iterator(cfg + "/replays"))
      EXPECT_TRUE(platform::ReadFile(e.path().string(), fromState));
  }
};

const Runs& runs() {
  static const Runs r;
  return r;
}

TEST(BoardPlayers, KeyOnceNamesUniqueWithoutRegardToCase) {
  Dir d;
  Server s(d.path);
  ASSERT_GT(s.port, 0) << s.log;
  httplib::Client c = s.client();
  auto r = c.Post("/api/v1/players", R"({"name":"ACE-1"})", "application/json");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 201);
  const json j = body(r);
  EXPECT_EQ(j["name"], "ACE-1");
  const std::string key = j["key"];
  EXPECT_EQ(key.size(), 32u);
  EXPECT_EQ(key.find_first_not_of("0123456789abcdef"), std::string::npos);
  r = c.Post("/api/v1/players", R"({"name":"ace-1"})", "application/json");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 409);
  // The key is stored only as its hash.
  std::string db;
  ASSERT_TRUE(platform::ReadFile(d.path + "/board.sqlite", db));
  std::string wal;
  platform::ReadFile(d.path + "/board.sqlite-wal", wal);
  EXPECT_EQ((db + wal).find(key), std::string::npos);
  struct Bad {
    const char* body;
  } bad[] = {{R"({"name":""})"},           {R"({"name":"THIRTEEN CHAR"})"}, {R"({"name":"A<B"})"},
             {R"({"name":"A_B"})"},        {R"({"name":" ACE"})"},          {R"({"name":7})"},
             {R"({"nom":"ACE"})"},         {"not json"},                    {R"({"name":"Ü"})"}};
  for (const Bad& b : bad) {
    r = c.Post("/api/v1/players", b.body, "application/json");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 400) << b.body;
  }
}

// A second board on a port in use is refused at start, and does not take
// a share of the first one's connections (left unanswered once it ends).
TEST(BoardServe, APortInUseIsRefusedNotShared) {
  Dir a, b;
  Server first(a.path);
  ASSERT_GT(first.port, 0) << first.log;
  Server second(b.path, {"--listen=127.0.0.1:" + std::to_string(first.port)});
  EXPECT_EQ(second.port, 0) << second.log;
  if (second.port != 0) kill(second.pid, SIGKILL);  // it serves: end it
  int st = 0;
  ASSERT_EQ(waitpid(second.pid, &st, 0), second.pid);
  second.pid = -1;
  EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) != 0);
  httplib::Client c = first.client();
  c.set_read_timeout(5, 0);
  for (int i = 0; i < 20; ++i) {
    auto r = c.Get("/healthz");
    ASSERT_TRUE(r) << "request " << i << ": " << httplib::to_string(r.error());
    EXPECT_EQ(r->status, 200);
  }
  // Started again on the port the first one left, it binds at once.
  const int port = first.port;
  kill(first.pid, SIGKILL);
  waitpid(first.pid, &st, 0);
  first.pid = -1;
  Server again(a.path, {"--listen=127.0.0.1:" + std::to_string(port)});
  EXPECT_EQ(again.port, port) << again.log;
}

TEST(BoardSubmit, VerifiedScoresAreWhatTheRunnerSawAndTheBoardRanksThem) {
  const Runs& R = runs();
  Dir d;
  Server s(d.path, {"--verifiers=2"});
  ASSERT_GT(s.port, 0) << s.log;
  httplib::Client c = s.client();
  const std::string k1 = newPlayer(c, "ONE"), k2 = newPlayer(c, "TWO"), k3 = newPlayer(c, "THREE");

  auto r = submit(c, k2, R.low);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 202);
  const std::string idLow = body(r)["id"];
  EXPECT_EQ(body(r)["status"], "pending");
  // The same file again is the same submission, whoever sends it.
  r = submit(c, k3, R.low);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 202);
  EXPECT_EQ(body(r)["id"], idLow);
  const std::string idHigh = body(submit(c, k1, R.high))["id"];
  const std::string idTie = body(submit(c, k3, R.lowLonger))["id"];
  // A lower score of ONE does not replace its best.
  const std::string idOneLow = body(submit(c, k1, R.unplayed))["id"];

  const json high = settled(c, idHigh), low = settled(c, idLow), tie = settled(c, idTie);
  const json none = settled(c, idOneLow);
  ASSERT_EQ(high["status"], "verified") << high.dump();
  EXPECT_EQ(high["player"], "ONE");
  EXPECT_EQ(high["category"], "arcade");
  EXPECT_EQ(high["frames"], 3000);
  EXPECT_EQ(high["romset"].get<std::string>().size(), 16u);
  EXPECT_EQ(high["score"], replayScore(d, R.high));
  EXPECT_GT(high["score"].get<int>(), 0);
  ASSERT_EQ(high["games"].size(), 1u);
  EXPECT_EQ(high["games"][0]["scores"][0], high["score"]);
  EXPECT_TRUE(high["verified"].is_number());
  ASSERT_EQ(low["status"], "verified");
  EXPECT_EQ(low["player"], "TWO");
  EXPECT_EQ(low["score"], replayScore(d, R.low));
  EXPECT_LT(low["score"].get<int>(), high["score"].get<int>());
  ASSERT_EQ(tie["status"], "verified");
  EXPECT_EQ(tie["score"], low["score"]);
  EXPECT_EQ(none["status"], "rejected");
  EXPECT_NE(none["reason"].get<std::string>().find("no game"), std::string::npos);

  const json b = body(c.Get("/api/v1/board?romset=" + high["romset"].get<std::string>() + "&category=arcade"));
  ASSERT_EQ(b["entries"].size(), 3u) << b.dump();
  const char* order[] = {"ONE", "TWO", "THREE"};  // TWO's tie came first
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(b["entries"][i]["rank"], i + 1);
    EXPECT_EQ(b["entries"][i]["player"], order[i]);
  }
  EXPECT_EQ(b["entries"][0]["id"], idHigh);
  EXPECT_EQ(b["entries"][1]["id"], idLow);
  EXPECT_EQ(b["entries"][0]["frames"], 3000);
  const json page2 = body(c.Get("/api/v1/board?limit=1&offset=1"));
  ASSERT_EQ(page2["entries"].size(), 1u);
  EXPECT_EQ(page2["entries"][0]["rank"], 2);
  EXPECT_EQ(page2["entries"][0]["player"], "TWO");
  EXPECT_EQ(c.Get("/api/v1/board?limit=0")->status, 400);
  EXPECT_EQ(c.Get("/api/v1/board?offset=x")->status, 400);

  // The file is there as it was sent.
  auto f = c.Get("/api/v1/replays/" + idHigh + "/file");
  ASSERT_TRUE(f);
  EXPECT_EQ(f->status, 200);
  EXPECT_EQ(f->body, R.high);
  EXPECT_EQ(c.Get("/api/v1/replays/" + std::string(64, '0'))->status, 404);
  EXPECT_EQ(c.Get("/api/v1/replays/" + std::string(64, '0') + "/file")->status, 404);

  // The page: every entry with its watch link.
  auto page = c.Get("/");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  EXPECT_NE(page->body.find("THREE"), std::string::npos);
  EXPECT_NE(page->body.find("href=\"/play/?replay=" + idHigh + "\""), std::string::npos);

  EXPECT_EQ(c.Get("/healthz")->status, 200);
  const std::string m = c.Get("/metrics")->body;
  EXPECT_NE(m.find("vantor_board_verified_total 3\n"), std::string::npos) << m;
  EXPECT_NE(m.find("vantor_board_rejected_total 1\n"), std::string::npos) << m;
  EXPECT_NE(m.find("vantor_board_queue_length 0\n"), std::string::npos) << m;
  EXPECT_NE(m.find("vantor_board_requests_total{route=\"replays\",code=\"202\"} 5"), std::string::npos) << m;
}

TEST(BoardSubmit, EveryRefusal) {
  const Runs& R = runs();
  Dir d;
  Server s(d.path, {"--submit-rate=4"});
  ASSERT_GT(s.port, 0) << s.log;
  httplib::Client c = s.client();
  const std::string key = newPlayer(c, "REF");

  // Too large: refused from the header alone.
  auto r = submit(c, key, std::string(board::kMaxUpload + 1, 'x'));
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 413);
  r = submit(c, "", R.high);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 401);
  r = submit(c, std::string(32, 'a'), R.high);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 401);

  std::string otherSet = R.high;
  otherSet[20] ^= 0x55;  // the ROM set's digest in the header
  std::string truncated = R.high.substr(0, R.high.size() - 30);
  struct Case {
    const char* what;
    std::string bytes;
    const char* reason;
  } cases[] = {{"garbage", std::string(3000, '\x7f'), "not a recording"},
               {"another ROM set", otherSet, "ROM set"},
               {"truncated", truncated, "truncated"}};
  for (const Case& k : cases) {
    r = submit(c, key, k.bytes);
    ASSERT_TRUE(r) << k.what;
    EXPECT_EQ(r->status, 422) << k.what;
    EXPECT_NE(body(r)["error"].get<std::string>().find(k.reason), std::string::npos) << k.what << r->body;
  }
  // From a saved state: taken, kept, and not ranked.
  r = submit(c, key, R.fromState);
  ASSERT_TRUE(r);
  ASSERT_EQ(r->status, 202) << r->body;
  const json st = settled(c, body(r)["id"]);
  EXPECT_EQ(st["status"], "rejected");
  EXPECT_NE(st["reason"].get<std::string>().find("saved state"), std::string::npos) << st.dump();
  auto f = c.Get("/api/v1/replays/" + st["id"].get<std::string>() + "/file");
  ASSERT_TRUE(f);
  EXPECT_EQ(f->body, R.fromState);

  // Four submissions a minute (the three refused and the one above count
  // as submissions of the player): the next waits.
  r = submit(c, key, R.low);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 429);
  ASSERT_TRUE(r->has_header("Retry-After"));
  const int after = std::stoi(r->get_header_value("Retry-After"));
  EXPECT_GT(after, 0);
  EXPECT_LE(after, 60);
  // Another player from the same address is held back too.
  const std::string other = newPlayer(c, "OTHER");
  r = submit(c, other, R.low);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 429);
}

TEST(BoardPage, NamesAndValuesAreEscaped) {
  EXPECT_EQ(board::HtmlEscape("<b>&\"'x"), "&lt;b&gt;&amp;&quot;&#39;x");
  board::PageData p;
  p.romset = "<i>";
  p.category = "arcade\"><script>";
  p.boards = {{"r\"s", "c<t"}};
  p.entries = {{"<script>A", "ab\" onclick=\"x", 100, 60}};
  const std::string h = board::BoardPage(p);
  EXPECT_EQ(h.find("<script>"), std::string::npos);
  EXPECT_EQ(h.find("<i>"), std::string::npos);
  EXPECT_EQ(h.find("onclick=\""), std::string::npos);
  EXPECT_NE(h.find("&lt;script&gt;A"), std::string::npos);
}

// Values that would change a statement built from text are data here.
TEST(BoardStore, QuotesInValuesAreDataNotStatements) {
  Dir d;
  Server s(d.path);
  ASSERT_GT(s.port, 0) << s.log;
  httplib::Client c = s.client();
  newPlayer(c, "SAFE");
  for (const char* q : {"'%20OR%20'1'='1", "x');DROP%20TABLE%20players;--", "%22%3B--"}) {
    auto r = c.Get(std::string("/api/v1/board?romset=") + q + "&category=" + q);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);
    EXPECT_EQ(body(r)["entries"].size(), 0u) << q;
    EXPECT_EQ(c.Get(std::string("/?romset=") + q)->status, 200);
  }
  // The players are still there: the name is taken.
  auto r = c.Post("/api/v1/players", R"({"name":"safe"})", "application/json");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 409);
}

}  // namespace
}  // namespace vantor::boardtest
