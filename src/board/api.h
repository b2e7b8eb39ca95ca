// The board's HTTP API (JSON under /api/v1), its page, health and metrics,
// and the game page's files under /play/.
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "assets/sha256.h"
#include "board/ratelimit.h"
#include "board/store.h"

namespace httplib {
class Server;
}

namespace vantor::board {

struct ApiConfig {
  std::string host = "127.0.0.1";
  int port = 8080;  // 0: any free port
  int submitRate = 10;
  std::string site;  // folder served under /play/; empty: none
  std::vector<assets::Digest> romsets;
  int threads = 16;
};

class Api {
 public:
  Api(Store& s, ApiConfig c);
  ~Api();
  // Binds the address. Empty on success.
  std::string Bind();
  int Port() const { return port_; }
  // Serves until Stop.
  void Serve();
  void Stop();

 private:
  void routes();
  void count(const std::string& route, int status);
  std::string metrics();

  Store& s_;
  ApiConfig c_;
  std::unique_ptr<httplib::Server> svr_;
  RateLimit rate_;
  int port_ = 0;
  std::string defaultRomset_;
  std::mutex m_;
  std::map<std::pair<std::string, int>, std::uint64_t> requests_;  // (route, status)
};

}  // namespace vantor::board
