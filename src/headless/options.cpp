/*
 * Turns the command-line arguments into Options and builds the version and usage texts.
 * ParseOptions goes through the arguments once, stopping at the first bad one, and only then
 * checks the rules that join several options, because these may come in any order. The caller's
 * Options are written only on success. A repeated option replaces its earlier value, except
 * --screenshot, which adds to a list. Usage takes its option rows from kRunnerOptions while the
 * parser has its own chain of tests, so a new option has to be added to both.
 */
#include "headless/options.h"

#include <algorithm>
#include <charconv>

#include "version.h"

namespace vantor::headless {

namespace {

// from_chars takes no "0x" prefix in base 16, and two characters at most keep the value within 0
// to 255, so the cast loses nothing.
bool parseHex8(std::string_view s, std::uint8_t& out) {
  unsigned v = 0;
  if (s.empty() || s.size() > 2) return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v, 16);
  if (ec != std::errc() || p != s.data() + s.size()) return false;
  out = static_cast<std::uint8_t>(v);
  return true;
}

// from_chars reads a minus sign for an int, so the last test is what refuses "-5"; 0 passes.
bool parseCount(std::string_view s, int& out) {
  if (s.empty()) return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size() && out >= 0;
}

// "--name=value": true and the value when arg has that option name.
bool opt(std::string_view arg, std::string_view name, std::string_view& value) {
  // The '=' must follow the name directly, so a bare "--keys" does not match and ends as an
  // unknown option. "--keys=" matches with an empty value, which the later checks treat as not
  // given.
  if (!arg.starts_with(name) || arg.size() <= name.size() || arg[name.size()] != '=') return false;
  value = arg.substr(name.size() + 1);
  return true;
}

}  // namespace

std::string VersionLine() { return "vantor-headless " + std::string(kVersion) + "\n"; }

const char* Usage() {
  // Built on the first call and kept in a static string, so the pointer returned stays valid after
  // the call.
  static const std::string text = [] {
    std::string t =
        "usage: vantor-headless ROMSET --frames=N [--keys=FILE] [--dsw0=HEX] [--dsw1=HEX]\n"
        "         [--trace=FILE] [--events=FILE] [--screenshot=N:FILE.png]... [--wav=FILE]\n"
        "         [--classic] [--config-dir=DIR] [--record=FILE] [--run-ahead=N]\n"
        "       vantor-headless ROMSET --replay=FILE [--frames=N] [--report=FILE] [outputs...]\n"
        "       vantor-headless --help | --version\n"
        "Runs the game without a window for N frames (60 per second) from the ROM set\n"
        "ROMSET (the ravlin.zip archive or a folder of its files). Frames count from 0:\n"
        "a run of N frames has frames 0 to N-1.\n";
    for (const RunnerOption& o : kRunnerOptions) {
      std::string line = "  " + std::string(o.name);
      if (!o.value.empty()) line += "=" + std::string(o.value);
      // Pads the option column to 21 characters, or by a single space when the name is too long: "
      // --wav=FILE" has 12 and gets 9 spaces. Continuation lines are indented by the same 21.
      line.resize(std::max<std::size_t>(line.size() + 1, 21), ' ');
      for (char c : o.help) line += c == '\n' ? std::string("\n") + std::string(21, ' ') : std::string(1, c);
      t += line + "\n";
    }
    return t;
  }();
  return text.c_str();
}

std::string ParseOptions(const std::vector<std::string>& args, Options& out) {
  Options o;
  o.args = args;
  bool havePath = false;
  for (const std::string& a : args) {
    std::string_view v;
    if (!a.starts_with("-")) {
      if (!havePath) {
        o.romset = a;
        havePath = true;
      } else {
        return "unexpected argument \"" + a + "\"";
      }
    } else if (a == "-classic" || a == "--classic") {
      o.classic = true;
    } else if (opt(a, "--frames", v)) {
      if (!parseCount(v, o.frames)) return "--frames wants a count, got \"" + std::string(v) + "\"";
    } else if (opt(a, "--keys", v)) {
      o.keys = v;
    } else if (opt(a, "--dsw0", v)) {
      if (!parseHex8(v, o.dsw0)) return "--dsw0 wants two hex digits, got \"" + std::string(v) + "\"";
      o.hasDsw0 = true;
    } else if (opt(a, "--dsw1", v)) {
      if (!parseHex8(v, o.dsw1)) return "--dsw1 wants two hex digits, got \"" + std::string(v) + "\"";
      o.hasDsw1 = true;
    } else if (opt(a, "--trace", v)) {
      o.trace = v;
    } else if (opt(a, "--events", v)) {
      o.events = v;
    } else if (opt(a, "--wav", v)) {
      o.wav = v;
    } else if (opt(a, "--record", v)) {
      o.record = v;
    } else if (opt(a, "--replay", v)) {
      o.replay = v;
    } else if (opt(a, "--report", v)) {
      o.report = v;
    } else if (opt(a, "--run-ahead", v)) {
      if (v.size() != 1 || v[0] < '0' || v[0] > '4')
        return "--run-ahead wants a number of frames from 0 to 4, got \"" + std::string(v) + "\"";
      o.runAhead = v[0] - '0';
    } else if (opt(a, "--speed", v)) {
      // Refused with its own message instead of the general one for unknown options.
      return "--speed: the headless runner has no clock, it runs every frame as fast as it can";
    } else if (opt(a, "--config-dir", v)) {
      o.configDir = v;
    } else if (opt(a, "--screenshot", v)) {
      // Split at the first colon, so the path may hold more of them: "60:C:/a.png" gives frame 60
      // and "C:/a.png". An empty path is refused.
      const std::size_t c = v.find(':');
      Screenshot s;
      if (c == std::string_view::npos || !parseCount(v.substr(0, c), s.frame) || c + 1 == v.size())
        return "--screenshot wants N:FILE.png, got \"" + std::string(v) + "\"";
      s.path = v.substr(c + 1);
      o.screenshots.push_back(s);
    } else {
      return "unknown option \"" + a + "\"";
    }
  }
  if (!havePath) return "ROMSET is required (the ravlin.zip archive or a folder of its files)";
  if (!o.replay.empty() && !o.keys.empty()) return "--keys cannot be used with --replay";
  if (!o.replay.empty() && !o.record.empty()) return "--record cannot be used with --replay";
  if (!o.replay.empty() && (o.hasDsw0 || o.hasDsw1))
    return "--dsw0 and --dsw1 cannot be used with --replay (the recording holds its switches)";
  // parseCount lets no negative through, so a value below 0 is the default and means --frames was
  // not given.
  if (o.frames < 0 && o.replay.empty()) return "--frames=N is required";
  if (!o.report.empty() && o.replay.empty()) return "--report describes a replay: it needs --replay";
  // With --frames=60 the last frame allowed is 59. A replay without --frames has no known length
  // yet, so its screenshots are not checked here.
  for (const Screenshot& s : o.screenshots)
    if (o.frames >= 0 && s.frame >= o.frames)
      return "--screenshot frame " + std::to_string(s.frame) + " is not run: frames count from 0 to " +
             std::to_string(o.frames - 1);
  if (!o.wav.empty() && o.frames > kMaxWavFrames)
    return "--wav: " + std::to_string(o.frames) + " frames of audio do not fit a WAV file (at most " +
           std::to_string(kMaxWavFrames) + ")";
  out = std::move(o);
  return {};
}

}  // namespace vantor::headless
