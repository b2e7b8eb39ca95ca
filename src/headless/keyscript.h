// Key scripts for vantor-headless: text lines "FRAME KEY[,KEY...]" (or
// "FRAME -" for nothing held). From FRAME on exactly the listed inputs are
// held, until the next line; '#' starts a comment. Inputs:
//   KeyA ... Digit5 ... ArrowLeft ... F12 ... Numpad7 ...
//                  any keyboard key by its name in platform/keys.h, or a
//                  single letter or digit ("Z", "5")
//   Pad.N          standard gamepad button N (0-16) of the one script pad
//   Pad.LX=v       left stick X (-1..1), Pad.LY=v left stick Y
//   Mouse=x,y      cursor at logical (x, y); the cursor stays there; x in
//                  -384..768 and y in -256..512 (a screen beyond the edges)
//   Click          left mouse button
//   Touch=x,y      a finger at (x, y); it begins on the first frame held
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keys.h"
#include "platform/platform.h"

namespace vantor::headless {

// Everything held during one frame.
struct Held {
  std::array<bool, platform::kKeyCount> keys{};
  std::array<bool, platform::kPadButtons> pad{};
  double lx = 0, ly = 0;
  bool mouse = false;  // this line moves the cursor to (mx, my)
  double mx = 0, my = 0;
  bool click = false;
  bool touch = false;
  double tx = 0, ty = 0;

  bool key(platform::Key k) const { return keys[static_cast<int>(k)]; }
};

struct KeyLine {
  int frame = 0;
  Held held;
};

// A key script larger than this is refused (a line per frame of a
// ten-hour run is about 20 MB).
constexpr std::size_t kKeyScriptLimit = std::size_t{64} << 20;

struct KeyScript {
  std::vector<KeyLine> lines;  // in increasing frame order
  bool usesPad = false;        // some line names a Pad input

  // What is held in frame f: the last line at or before f, else nothing.
  // Frames asked in increasing order cost constant time each.
  const Held& At(int f) const;

 private:
  mutable std::size_t cursor_ = 0;  // the line At found last
};

// Parses a script. Empty on success, else "line N: ..." naming the first
// malformed line.
std::string ParseKeyScript(std::string_view text, KeyScript& out);

}  // namespace vantor::headless
