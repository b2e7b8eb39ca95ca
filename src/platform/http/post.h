// HTTP requests of the window program on systems with the HTTP client
// library: one blocking POST, called from a thread of its own (never the
// game loop's). https URLs have their certificates verified.
#pragma once

#include "app/ranked/ranked.h"

namespace vantor::platform::http {

// Sends req; a reply with status 0 and an error when none came.
app::BoardReply Post(const app::BoardRequest& req);

}  // namespace vantor::platform::http
