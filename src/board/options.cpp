/*
 * Turns the command line into a BoardOptions and holds the usage text. Parsing fills a local copy
 * option by option, then checks the rules that span several options and derives the defaults that
 * depend on others. Errors come back as text, with an empty string for success, and the caller's
 * struct is written on success alone.
 */
#include "board/options.h"

#include <charconv>
#include <cstdlib>

namespace vantor::board {

namespace {

// The '=' must follow the name directly, which keeps options with a common start apart: for
// "--database=x" the name "--data" fits, but the next character is 'b'. "--data=" matches with an
// empty value, while a bare "--data" does not match.
bool opt(std::string_view arg, std::string_view name, std::string& value) {
  if (!arg.starts_with(name) || arg.size() <= name.size() || arg[name.size()] != '=') return false;
  value = arg.substr(name.size() + 1);
  return true;
}

// The whole string must be one decimal number within lo..hi. "80x" fails because parsing stops
// before the end, and a number too big for int fails through ec. On failure out keeps its value.
bool count(const std::string& s, int lo, int hi, int& out) {
  int v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || ec != std::errc() || p != s.data() + s.size() || v < lo || v > hi) return false;
  out = v;
  return true;
}

}  // namespace

// A relative XDG_DATA_HOME is passed over in favour of HOME. With neither usable the result is
// empty, which main refuses unless a database URL is given.
std::string DefaultDataDir() {
  const char* x = std::getenv("XDG_DATA_HOME");
  if (x && *x == '/') return std::string(x) + "/vantor-board";
  const char* h = std::getenv("HOME");
  if (h && *h) return std::string(h) + "/.local/share/vantor-board";
  return {};
}

// The defaults named in this text are written out by hand; they have to change together with the
// initial values in BoardOptions.
const char* BoardUsage() {
  return "usage: vantor-board [--listen=HOST:PORT] [--data=DIR | --database=postgresql://...]\n"
         "         [--role=api|verify|both] [--submit-rate=N] [--romset=PATH]... [--headless=PATH]\n"
         "         [--site=DIR] [--verifiers=N] [--verify-time=SECONDS] [--lease=SECONDS]\n"
         "       vantor-board submit URL FILE --name=NAME [--key=KEY]\n"
         "       vantor-board --help | --version\n"
         "The score board: players submit replays, the board plays each again and ranks\n"
         "only what it saw.\n"
         "  --listen=HOST:PORT   address of the HTTP API (default 127.0.0.1:8080)\n"
         "  --data=DIR           SQLite database and replay files (default\n"
         "                       $XDG_DATA_HOME/vantor-board or ~/.local/share/vantor-board)\n"
         "  --database=URL       a PostgreSQL database instead, shared by every process\n"
         "  --role=ROLE          api (serve), verify (play the queue) or both (default)\n"
         "  --submit-rate=N      submissions a minute from one address or player (default 10)\n"
         "  --romset=PATH        a ROM set the board plays (repeatable; default: the one\n"
         "                       found as the game finds it)\n"
         "  --headless=PATH      the vantor-headless that replays (default: next to this program)\n"
         "  --site=DIR           the game page's files, served under /play/\n"
         "  --verifiers=N        replays verified at once by this process (default 1)\n"
         "  --verify-time=S      CPU and wall-clock limit of one verification (default 300)\n"
         "  --lease=S            how long a claimed job is held (default verify-time + 30)\n"
         "submit: sends FILE to the board at URL as player NAME, creating the player on\n"
         "first use; the key is kept in ~/.config/vantor/board-keys.json (mode 0600).\n";
}

std::string ParseBoardOptions(const std::vector<std::string>& args, BoardOptions& out) {
  BoardOptions o;
  std::vector<std::string> plain;
  for (const std::string& a : args) {
    std::string v;
    // Words without a leading dash are collected and judged after the loop, so options may stand
    // before, between or after the words of submit.
    if (!a.starts_with("-")) {
      plain.push_back(a);
    } else if (opt(a, "--listen", v)) {
      // The last colon splits host from port, so "[::1]:8080" gives host "[::1]" and port 8080. An
      // empty host is refused; port 0 is accepted.
      const std::size_t c = v.rfind(':');
      if (c == std::string::npos || c == 0 || !count(v.substr(c + 1), 0, 65535, o.port))
        return "--listen wants HOST:PORT, got \"" + v + "\"";
      o.host = v.substr(0, c);
    } else if (opt(a, "--data", v)) {
      o.data = v;
    } else if (opt(a, "--database", v)) {
      // Such a URL can contain a password; the message does not repeat the value.
      if (!v.starts_with("postgresql://") && !v.starts_with("postgres://"))
        return "--database wants a postgresql:// URL";
      o.database = v;
    } else if (opt(a, "--role", v)) {
      if (v != "api" && v != "verify" && v != "both") return "--role is api, verify or both";
      o.role = v;
    } else if (opt(a, "--submit-rate", v)) {
      if (!count(v, 1, 1000000, o.submitRate)) return "--submit-rate wants a count from 1";
    } else if (opt(a, "--headless", v)) {
      o.headless = v;
    } else if (opt(a, "--romset", v)) {
      o.romsets.push_back(v);
    } else if (opt(a, "--site", v)) {
      o.site = v;
    } else if (opt(a, "--verifiers", v)) {
      if (!count(v, 0, 256, o.verifiers)) return "--verifiers wants a count from 0 to 256";
    } else if (opt(a, "--verify-time", v)) {
      if (!count(v, 1, 86400, o.verifyTime)) return "--verify-time wants seconds from 1";
    } else if (opt(a, "--lease", v)) {
      if (!count(v, 1, 86400, o.lease)) return "--lease wants seconds from 1";
    } else if (opt(a, "--name", v)) {
      o.name = v;
    } else if (opt(a, "--key", v)) {
      o.key = v;
    } else {
      return "unknown option \"" + a + "\"";
    }
  }
  if (!plain.empty() && plain[0] == "submit") {
    if (plain.size() != 3) return "submit wants URL FILE --name=NAME";
    if (o.name.empty()) return "submit wants --name=NAME";
    o.submit = true;
    o.url = plain[1];
    o.file = plain[2];
  } else if (!plain.empty()) {
    return "unexpected argument \"" + plain[0] + "\"";
  } else if (!o.name.empty() || !o.key.empty()) {
    return "--name and --key belong to submit";
  }
  // Zero means that no lease was given, as count refuses a 0 from the user. A verify time of 300
  // gives a lease of 330.
  if (o.lease == 0) o.lease = o.verifyTime + 30;
  // A lease that ended within the verification time would let a second verifier claim a job still
  // being played. Equal values are refused too.
  if (o.lease <= o.verifyTime) return "--lease must be longer than --verify-time";
  if (o.data.empty()) o.data = DefaultDataDir();
  out = std::move(o);
  return {};
}

}  // namespace vantor::board
