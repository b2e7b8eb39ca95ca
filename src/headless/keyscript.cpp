/*
 * Turns the text of a key script into a list of held inputs by frame, and answers what is held in
 * a given frame. ParseKeyScript cuts the text into lines, checks their parts with the small
 * helpers and fills a local script, which replaces the caller's only after the last line has
 * passed. Each line starts from an empty Held, so nothing carries over from the line before. The
 * frames come out strictly increasing, which At needs for its forward walk and its binary search.
 * At moves a mutable cursor although it is const, so threads must not share one script without a
 * lock.
 */
#include "headless/keyscript.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace vantor::headless {

namespace {

// '\r' goes too, because the line loop cuts only at '\n' and a CR LF script would otherwise keep
// it at the end of each line.
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// The end check refuses trailing characters, and from_chars takes neither leading spaces nor a
// '+': "12x" and "+5" both fail. On failure out may already be changed ("12x" leaves 12).
bool parseInt(std::string_view s, int& out) {
  if (s.empty()) return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

// A decimal number: an optional '-', digits with an optional fraction, an
// optional exponent. Converted with strtod (every standard library the
// program is built with has it, correctly rounded).
bool parseNum(std::string_view s, double& out) {
  std::size_t i = 0, digits = 0;
  auto run = [&] {
    std::size_t n = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++n;
    return n;
  };
  if (i < s.size() && s[i] == '-') ++i;
  digits += run();
  if (i < s.size() && s[i] == '.') {
    ++i;
    digits += run();
  }
  // One digit on either side of the point is enough: "5." and ".5" pass, "." and "-" do not.
  if (digits == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    if (run() == 0) return false;
  }
  if (i != s.size()) return false;
  // strtod needs a terminated string, which a view does not give. The scan above has already
  // refused forms strtod would take, such as "inf", "nan" and leading spaces.
  const std::string text(s);
  errno = 0;
  const double v = std::strtod(text.c_str(), nullptr);
  // Overflow gives infinity and is refused. Underflow is refused only when it reaches zero, as
  // 1e-400 does; a written 0 leaves errno at 0 and passes.
  if (!std::isfinite(v) || (errno == ERANGE && v == 0)) return false;
  out = v;
  return true;
}

constexpr double kMaxX = 384, kMaxY = 256;

// The text in double quotes, with quotes, backslashes and every byte that
// is not printable ASCII written as an escape, so a message shows exactly
// what the line holds.
std::string quoted(std::string_view s) {
  std::string out = "\"";
  for (const char ch : s) {
    // As unsigned, a byte from 0x80 up is not negative, so both halves index hex within 0 to 15:
    // byte 0xE9 is written \xe9.
    const auto c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += ch;
    } else if (c < 0x20 || c >= 0x7F) {
      constexpr char hex[] = "0123456789abcdef";
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += ch;
    }
  }
  return out + "\"";
}

}  // namespace

// The reference points into lines, or to a static empty Held before the first line, so it lasts
// only until lines changes. With lines at frames 0, 10 and 20, asking for 15 walks the cursor to
// the second line; asking for 5 next searches and returns to the first.
const Held& KeyScript::At(int f) const {
  static constexpr Held kNone{};
  if (lines.empty() || f < lines.front().frame) return kNone;
  if (cursor_ >= lines.size() || lines[cursor_].frame > f) {
    // Asked for an earlier frame: find its line again.
    const auto after = std::upper_bound(lines.begin(), lines.end(), f,
                                        [](int frame, const KeyLine& l) { return frame < l.frame; });
    // The first line is at or before f here, so upper_bound is past begin and the subtraction
    // cannot wrap.
    cursor_ = static_cast<std::size_t>(after - lines.begin()) - 1;
  }
  while (cursor_ + 1 < lines.size() && lines[cursor_ + 1].frame <= f) ++cursor_;
  return lines[cursor_].held;
}

std::string ParseKeyScript(std::string_view text, KeyScript& out) {
  KeyScript ks;
  int lineNo = 0;
  std::size_t pos = 0;
  if (text.starts_with("\xEF\xBB\xBF")) pos = 3;  // a UTF-8 byte-order mark
  while (pos < text.size()) {
    ++lineNo;
    std::size_t nl = text.find('\n', pos);
    if (nl == std::string_view::npos) nl = text.size();
    std::string_view line = text.substr(pos, nl - pos);
    pos = nl + 1;
    if (std::size_t h = line.find('#'); h != std::string_view::npos) line = line.substr(0, h);
    line = trim(line);
    if (line.empty()) continue;
    const std::string where = "line " + std::to_string(lineNo) + ": ";
    std::size_t sp = line.find_first_of(" \t");
    if (sp == std::string_view::npos) return where + "want FRAME KEY[,KEY...] or FRAME -";
    KeyLine kl;
    if (!parseInt(line.substr(0, sp), kl.frame) || kl.frame < 0)
      return where + "bad frame number " + quoted(line.substr(0, sp));
    if (!ks.lines.empty() && kl.frame <= ks.lines.back().frame)
      return where + "frame " + std::to_string(kl.frame) + " is not after frame " +
             std::to_string(ks.lines.back().frame);
    std::string_view rest = trim(line.substr(sp));
    if (rest != "-") {
      std::vector<std::string_view> toks;
      while (true) {
        std::size_t c = rest.find(',');
        // Without a further comma c is npos and substr takes all that is left. A trailing comma
        // leaves an empty token, which is refused below.
        toks.push_back(trim(rest.substr(0, c)));
        if (c == std::string_view::npos) break;
        rest = rest.substr(c + 1);
      }
      for (std::size_t i = 0; i < toks.size(); ++i) {
        std::string_view t = toks[i];
        platform::Key k;
        if (t.empty()) return where + "empty key name";
        if (platform::KeyFromName(t, k)) {
          kl.held.keys[static_cast<int>(k)] = true;
        } else if (t == "Click") {
          kl.held.click = true;
        } else if (t.starts_with("Pad.LX=") || t.starts_with("Pad.LY=")) {
          // Tested before the plain "Pad." branch, which would refuse "LX=0.5" as a button number.
          // The prefix is 7 characters long, with the axis letter at index 5.
          double v;
          if (!parseNum(t.substr(7), v) || v < -1 || v > 1)
            return where + "stick value must be -1..1 in " + quoted(t);
          (t[5] == 'X' ? kl.held.lx : kl.held.ly) = v;
          ks.usesPad = true;
        } else if (t.starts_with("Pad.")) {
          int b;
          if (!parseInt(t.substr(4), b) || b < 0 || b >= platform::kPadButtons)
            return where + "gamepad button must be 0-16 in " + quoted(t);
          kl.held.pad[b] = true;
          ks.usesPad = true;
        } else if (t.starts_with("Mouse=") || t.starts_with("Touch=")) {
          const bool mouse = t[0] == 'M';
          double x, y;
          // The split at commas has already cut "Mouse=10,20" into "Mouse=10" and "20", so y comes
          // from the next token; the ++i below keeps that token from being read as a key name.
          if (i + 1 >= toks.size() || !parseNum(t.substr(6), x) || !parseNum(toks[i + 1], y))
            return where + "want " + std::string(t.substr(0, 6)) + "x,y in " + quoted(t);
          ++i;
          // The largest logical screen is 384 wide and 256 high; a position
          // more than a screen away from it is a typing error.
          if (x < -kMaxX || x > 2 * kMaxX || y < -kMaxY || y > 2 * kMaxY)
            return where + std::string(t.substr(0, 5)) + " position must lie within -384..768, -256..512 in " +
                   quoted(std::string(t) + "," + std::string(toks[i]));
          if (mouse) {
            kl.held.mouse = true;
            kl.held.mx = x;
            kl.held.my = y;
          } else {
            kl.held.touch = true;
            kl.held.tx = x;
            kl.held.ty = y;
          }
        } else {
          return where + "unknown key " + quoted(t);
        }
      }
    }
    // For "FRAME -" held is still empty here; the line is stored all the same, since it is what
    // releases the earlier inputs.
    ks.lines.push_back(kl);
  }
  out = std::move(ks);
  return {};
}

}  // namespace vantor::headless
