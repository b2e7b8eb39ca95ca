/*
 * Sends one board request as a blocking POST and turns the outcome into a reply holding either the
 * server's status and body or an error text.
 */
#include "platform/http/post.h"

#include <httplib.h>

namespace vantor::platform::http {

app::BoardReply Post(const app::BoardRequest& req) {
  app::BoardReply out;
  httplib::Client cli(req.origin);
  if (!cli.is_valid()) {
    out.error = "bad board address";
    return out;
  }
  cli.set_connection_timeout(10, 0);
  cli.set_read_timeout(30, 0);
  cli.set_write_timeout(30, 0);
#ifdef CPPHTTPLIB_OPENSSL_SUPPORT
  cli.enable_server_certificate_verification(true);
#endif
  httplib::Headers h;
  if (!req.bearer.empty()) h.emplace("Authorization", "Bearer " + req.bearer);
  auto r = cli.Post(req.path, h, req.body, req.type);
  // Only a request that got no response ends here; a status such as 404 is passed on below.
  if (!r) {
    out.error = httplib::to_string(r.error());
    return out;
  }
  out.status = r->status;
  out.body = r->body;
  return out;
}

}  // namespace vantor::platform::http
