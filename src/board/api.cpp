/*
 * Answers the board's HTTP requests: handlers registered once, in the constructor, turn each
 * request into calls on the Store and send JSON, HTML or plain text. Bind has to succeed before
 * Serve, which then holds its thread until Stop is called from elsewhere. An upload passes the
 * header checks, the player's key, the rate limit, the size limit and CheckUpload, in that order,
 * before it is stored. Handlers run on a pool of threads, so the request counters they share sit
 * behind a mutex.
 */
#include "board/api.h"

#include <httplib.h>
#include <sys/socket.h>

#include <charconv>
#include <nlohmann/json.hpp>

#include "board/keys.h"
#include "board/page.h"
#include "board/upload.h"

namespace vantor::board {

using nlohmann::json;

namespace {

void sendJson(httplib::Response& res, int status, const json& j) {
  res.status = status;
  res.set_content(j.dump(), "application/json");
}

void sendError(httplib::Response& res, int status, const std::string& why) {
  sendJson(res, status, {{"error", why}});
}

// Ids are the 64 lower-case digits that Sha256Hex makes. The route patterns also let capitals and
// other lengths through; those stop here, without a query to the store.
bool isHexId(const std::string& s) {
  if (s.size() != 64) return false;
  for (char c : s)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

// A bounded count from a query parameter.
int param(const httplib::Request& req, const char* name, int fallback, int lo, int hi) {
  // The fallback is returned as it is, without a check against lo and hi.
  if (!req.has_param(name)) return fallback;
  const std::string v = req.get_param_value(name);
  int n = 0;
  auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
  // The whole text has to be a number: an empty value or "12x" gives -1, not 12.
  if (ec != std::errc() || p != v.data() + v.size()) return -1;
  // -1 can mark an error because no caller allows a negative value. With limit's range of 1 to
  // 1000, "1001" gives -1 and is not cut down to 1000.
  return n < lo || n > hi ? -1 : n;
}

// The key of "Authorization: Bearer KEY".
std::string bearer(const httplib::Request& req) {
  const std::string h = req.get_header_value("Authorization");
  constexpr std::string_view kPrefix = "Bearer ";
  // The <= also turns away a prefix with no key after it. Callers take the empty result as "no key
  // sent".
  if (h.size() <= kPrefix.size() || h.compare(0, kPrefix.size(), kPrefix) != 0) return {};
  return h.substr(kPrefix.size());
}

json submissionJson(const Submission& s) {
  // With exceptions off, text that is not JSON gives a discarded value, replaced below by an empty
  // list, so one bad row cannot throw out of a handler.
  json games = json::parse(s.games, nullptr, false);
  if (games.is_discarded()) games = json::array();
  // A `verified` of 0 goes out as null, so clients need not know that zero means none.
  return {{"id", s.id},
          {"player", s.player},
          {"romset", s.romset},
          {"status", s.status},
          {"reason", s.reason},
          {"games", games},
          {"score", s.score},
          {"frames", s.frames},
          {"category", s.category},
          {"submitted", s.submitted},
          {"verified", s.verified ? json(s.verified) : json(nullptr)},
          {"program", s.program}};
}

}  // namespace

// Members are initialised in the order the class declares them. rate_ reads c_, not the moved-from
// c, so c_ has to stay declared before rate_.
Api::Api(Store& s, ApiConfig c)
    : s_(s), c_(std::move(c)), svr_(std::make_unique<httplib::Server>()), rate_(c_.submitRate) {
  // The first configured set is the one shown when a request names none. 16 digits are the first 8
  // bytes of its digest.
  if (!c_.romsets.empty()) defaultRomset_ = assets::DigestHex(c_.romsets[0], 16);
  routes();
}

// A thread still inside Serve uses svr_, so it must have returned before the members are
// destroyed.
Api::~Api() { Stop(); }

// Binding is apart from serving so that the port is known before the first request: with port 0
// the system picks one, and Port() tells which. Port() means something only after this has
// returned an empty string.
std::string Api::Bind() {
  if (c_.port == 0) {
    port_ = svr_->bind_to_any_port(c_.host);
    if (port_ <= 0) return "cannot listen on " + c_.host;
  } else {
    if (!svr_->bind_to_port(c_.host, c_.port)) return "cannot listen on " + c_.host + ":" + std::to_string(c_.port);
    port_ = c_.port;
  }
  return {};
}

void Api::Serve() { svr_->listen_after_bind(); }
void Api::Stop() {
  if (svr_) svr_->stop();
}

// Callers pass a fixed label such as "replay", not the request's path. Otherwise each id asked for
// would add an entry to the map and a line to the metrics.
void Api::count(const std::string& route, int status) {
  if (status == -1) status = 200;  // content set without a status is sent as 200
  std::lock_guard lk(m_);
  ++requests_[{route, status}];
}

std::string Api::metrics() {
  std::string err;
  const Totals t = s_.Count(err);
  std::string m =
      "# HELP vantor_board_queue_length Submissions waiting for verification.\n"
      "# TYPE vantor_board_queue_length gauge\n"
      "vantor_board_queue_length " + std::to_string(t.pending) + "\n"
      "# HELP vantor_board_verified_total Submissions verified.\n"
      "# TYPE vantor_board_verified_total counter\n"
      "vantor_board_verified_total " + std::to_string(t.verified) + "\n"
      "# HELP vantor_board_rejected_total Submissions rejected.\n"
      "# TYPE vantor_board_rejected_total counter\n"
      "vantor_board_rejected_total " + std::to_string(t.rejected) + "\n"
      "# HELP vantor_board_verification_seconds_total Time spent verifying.\n"
      "# TYPE vantor_board_verification_seconds_total counter\n"
      "vantor_board_verification_seconds_total " + std::to_string(t.seconds) + "\n"
      "# HELP vantor_board_requests_total HTTP requests by route and status.\n"
      "# TYPE vantor_board_requests_total counter\n";
  // Taken only after the database query above, so a slow query does not hold up count() in the
  // other handlers.
  std::lock_guard lk(m_);
  // The map is sorted, so the lines come out by route and then by status. Three board requests
  // answered with 200 give route="board",code="200" and the value 3.
  for (const auto& [k, n] : requests_)
    m += "vantor_board_requests_total{route=\"" + k.first + "\",code=\"" + std::to_string(k.second) + "\"} " +
         std::to_string(n) + "\n";
  return m;
}

// Runs before Bind, as the socket options have to be in place when the socket is made.
void Api::routes() {
  httplib::Server& s = *svr_;
  // The server calls this when it starts to listen and then owns the pool. n is a copy, so the
  // lambda does not depend on c_.
  s.new_task_queue = [n = c_.threads] { return new httplib::ThreadPool(static_cast<std::size_t>(n)); };
  // No body larger than a replay is read by any route.
  s.set_payload_max_length(kMaxUpload);
  // Answers go out at once, not held for the client's next packet.
  s.set_tcp_nodelay(true);
  // A silent client would otherwise keep its pool thread for good; after ten seconds the thread is
  // free again.
  s.set_read_timeout(10, 0);
  s.set_write_timeout(10, 0);
  // The library's default shares the port with any other listener of the
  // same user (SO_REUSEPORT), so a second board, or a stale socket, would
  // silently take a share of the connections and leave them unanswered.
  // Only a port in TIME_WAIT is taken over: a restart binds at once, a
  // port in use is refused.
  s.set_socket_options([](int sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });

  s.Post("/api/v1/players", [this](const httplib::Request& req, httplib::Response& res) {
    const json j = json::parse(req.body, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("name") || !j["name"].is_string()) {
      sendError(res, 400, "want {\"name\": NAME}");
    } else if (const std::string name = j["name"].get<std::string>(); !ValidName(name)) {
      sendError(res, 400, "a name is 1-12 of A-Z, 0-9, space, '.' and '-'");
    } else {
      // 16 bytes make a key of 32 digits. Only its hash goes to the store, so the reply below is
      // the one place the player can get it from.
      const std::string key = RandomHex(16);
      std::string err;
      // Without randomness the key is empty, and nothing may be stored under the hash of an empty
      // string; that case goes straight to the 500.
      const Store::Made m = key.empty() ? Store::Made::Failed : s_.CreatePlayer(name, Sha256Hex(key), err);
      if (m == Store::Made::Ok)
        sendJson(res, 201, {{"name", name}, {"key", key}});
      else if (m == Store::Made::Taken)
        sendError(res, 409, "the name is taken");
      else
        sendError(res, 500, "cannot store the player");
    }
    // Counted last, when whichever branch ran has set the status.
    count("players", res.status);
  });

  s.Post("/api/v1/replays", [this](const httplib::Request& req, httplib::Response& res,
                                   const httplib::ContentReader& reader) {
    // Everything that can be refused from the headers is, before a byte
    // of the body is read; the connection then closes.
    auto refuse = [&](int status, const std::string& why) {
      res.set_header("Connection", "close");
      sendError(res, status, why);
      count("replays", status);
    };
    // A chunked upload has no Content-Length, so this check only saves reading a body known to be
    // too big. The one in the reader below holds for both kinds.
    if (req.has_header("Content-Length")) {
      std::uint64_t n = 0;
      const std::string v = req.get_header_value("Content-Length");
      auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
      // A minus sign, trailing text or a number beyond 64 bits ends here as 400, not as 413.
      if (ec != std::errc() || p != v.data() + v.size()) return refuse(400, "bad Content-Length");
      if (n > kMaxUpload) return refuse(413, "a replay is at most " + std::to_string(kMaxUpload) + " bytes");
    }
    const std::string key = bearer(req);
    std::string err;
    const std::optional<std::string> player = key.empty() ? std::nullopt : s_.PlayerByKey(Sha256Hex(key), err);
    // Tested before `player`, since a failed query also leaves no player and would otherwise be
    // reported as a wrong key. With no key sent, err stays empty and the 401 follows.
    if (!err.empty()) return refuse(500, "cannot read the players");
    if (!player) return refuse(401, "a player's key is wanted: Authorization: Bearer KEY");
    int retry = 0;
    // Sits after the key check because it needs the player as well as the address, and before the
    // body so that a refused client costs no upload. A replay turned down later, with 413 or 422,
    // has already gone through it.
    if (!rate_.Take(req.remote_addr, *player, NowMs(), retry)) {
      res.set_header("Retry-After", std::to_string(retry));
      return refuse(429, "too many submissions; try again in " + std::to_string(retry) + " s");
    }
    std::string body;
    bool over = false;
    reader([&](const char* d, std::size_t n) {
      // Tested before the append, so body never grows past the limit; exactly kMaxUpload bytes
      // still pass. Returning false stops the reading.
      if (body.size() + n > kMaxUpload) {
        over = true;
        return false;
      }
      body.append(d, n);
      return true;
    });
    if (over) return refuse(413, "a replay is at most " + std::to_string(kMaxUpload) + " bytes");
    const UploadCheck c =
        CheckUpload({reinterpret_cast<const std::uint8_t*>(body.data()), body.size()}, c_.romsets);
    if (!c.ok()) {
      sendError(res, 422, "not a replay this board can play: " + c.error);
      count("replays", 422);
      return;
    }
    // The id is the hash of the file itself, so the same bytes have the same id whoever sends
    // them.
    const std::string id = Sha256Hex(body);
    bool created = false;
    if (auto e = s_.Submit(id, *player, c.romset, c.program, body, created); !e.empty()) {
      sendError(res, 500, "cannot store the replay");
      count("replays", 500);
      return;
    }
    std::string gerr;
    // Read back so that the reply gives the stored status, which need not be "pending" for bytes
    // sent before. If the read fails, the replay is stored all the same and the reply says
    // "pending".
    const std::optional<Submission> sub = s_.Get(id, gerr);
    sendJson(res, 202, {{"id", id}, {"status", sub ? sub->status : "pending"}});
    count("replays", 202);
  });

  // The pattern is wider than a real id on purpose of form: a malformed one still gets the JSON
  // error and is counted here.
  s.Get(R"(/api/v1/replays/([0-9a-zA-Z]+))", [this](const httplib::Request& req, httplib::Response& res) {
    std::string err;
    const std::string id = req.matches[1];
    const std::optional<Submission> sub = isHexId(id) ? s_.Get(id, err) : std::nullopt;
    if (sub)
      sendJson(res, 200, submissionJson(*sub));
    else
      sendError(res, err.empty() ? 404 : 500, err.empty() ? "no such replay" : "cannot read it");
    count("replay", res.status);
  });

  s.Get(R"(/api/v1/replays/([0-9a-zA-Z]+)/file)", [this](const httplib::Request& req, httplib::Response& res) {
    std::string err;
    const std::string id = req.matches[1];
    const std::optional<std::string> f = isHexId(id) ? s_.File(id, err) : std::nullopt;
    if (f) {
      res.status = 200;
      res.set_content(*f, "application/octet-stream");
      // id has passed isHexId, so it holds no quote or line break that could end the header's
      // value early.
      res.set_header("Content-Disposition", "attachment; filename=\"" + id.substr(0, 16) + ".replay\"");
    } else {
      sendError(res, 404, "no such replay");
    }
    count("file", res.status);
  });

  s.Get("/api/v1/board", [this](const httplib::Request& req, httplib::Response& res) {
    const std::string romset = req.has_param("romset") ? req.get_param_value("romset") : defaultRomset_;
    const std::string category = req.has_param("category") ? req.get_param_value("category") : "arcade";
    const int limit = param(req, "limit", 100, 1, 1000), offset = param(req, "offset", 0, 0, 1 << 30);
    if (limit < 0 || offset < 0) {
      sendError(res, 400, "limit is 1-1000 and offset from 0");
    } else {
      std::string err;
      const std::vector<BoardEntry> es = s_.Board(romset, category, limit, offset, err);
      if (!err.empty()) {
        sendError(res, 500, "cannot read the board");
      } else {
        json list = json::array();
        // Ranks carry on across pages: with offset 100 the first entry listed is number 101.
        int rank = offset;
        for (const BoardEntry& e : es)
          list.push_back({{"rank", ++rank}, {"player", e.player}, {"score", e.score}, {"id", e.id}, {"frames", e.frames}});
        sendJson(res, 200, {{"romset", romset}, {"category", category}, {"entries", list}});
      }
    }
    count("board", res.status);
  });

  s.Get("/", [this](const httplib::Request& req, httplib::Response& res) {
    PageData d;
    std::string err;
    d.boards = s_.Boards(err);
    d.romset = req.has_param("romset") ? req.get_param_value("romset") : defaultRomset_;
    d.category = req.has_param("category") ? req.get_param_value("category") : "arcade";
    // Unlike the JSON route, the page answers a bad offset with the first rows: param's -1 becomes
    // 0.
    d.offset = std::max(0, param(req, "offset", 0, 0, 1 << 30));
    d.entries = s_.Board(d.romset, d.category, 100, d.offset, err);
    if (!err.empty()) {
      res.status = 500;
      res.set_content("cannot read the board\n", "text/plain");
    } else {
      // No status is set on this path; count() records it as 200.
      res.set_content(BoardPage(d), "text/html; charset=utf-8");
    }
    count("page", res.status);
  });

  s.Get("/healthz", [this](const httplib::Request&, httplib::Response& res) {
    std::string err;
    // Only the error matters: the totals are dropped, and the query just shows that the database
    // answers.
    s_.Count(err);
    if (err.empty())
      sendJson(res, 200, {{"status", "ok"}});
    else
      sendError(res, 503, "the database does not answer");
    count("healthz", res.status);
  });

  s.Get("/metrics", [this](const httplib::Request&, httplib::Response& res) {
    // The text is built before this request is counted, so a scrape first shows up in the next
    // one.
    res.set_content(metrics(), "text/plain; version=0.0.4");
    count("metrics", res.status);
  });

  if (!c_.site.empty()) {
    // Browsers compile WebAssembly while it loads only when it comes as application/wasm, and
    // refuse module scripts without a JavaScript type.
    s.set_file_extension_and_mimetype_mapping("wasm", "application/wasm");
    s.set_file_extension_and_mimetype_mapping("js", "text/javascript");
    s.set_file_extension_and_mimetype_mapping("mjs", "text/javascript");
    s.set_file_extension_and_mimetype_mapping("json", "application/json");
    s.set_file_extension_and_mimetype_mapping("zip", "application/zip");
    // The library serves these files itself, so they do not appear in the request counters.
    s.set_mount_point("/play", c_.site);
  }
}

}  // namespace vantor::board
