// The drawn DIP screen pixel for pixel against the screen as its layout
// describes it, built here from the drawing primitives with the layout's
// own numbers: the hit rectangles, bank blocks, slots and levers, labels,
// CHANGED marks, field rows, notes, the reminder and the three buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "dipui/draw.h"
#include "dipui/screen.h"
#include "game/dips.h"

namespace vantor::dipui {
namespace {

constexpr Colour kBackground{18, 60, 34, 255}, kBody{190, 30, 30, 255}, kBodyEdge{120, 15, 15, 255},
    kSlot{70, 10, 10, 255}, kLever{245, 245, 235, 255}, kPanel{50, 70, 55, 255},
    kPanelEdge{80, 110, 85, 255}, kFocus{255, 220, 60, 255}, kResetBody{170, 25, 25, 255},
    kResetEdge{255, 120, 120, 255}, kFieldName{120, 220, 90, 255}, kWhite{255, 255, 255, 255},
    kGrey{120, 130, 120, 255}, kWarning{235, 60, 50, 255};

std::string label(const game::Bank& b, std::uint8_t s, const char* tail) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "%s  (%s %02X)%s", std::string(b.Name).c_str(),
                std::string(b.Port).c_str(), s, tail);
  return buf;
}

// The screen of `spec` with bank bytes `now`, boot bytes `boot`, focus and
// frame counter, as the layout text draws it.
std::vector<std::uint8_t> expected(const game::Spec& spec, const std::vector<std::uint8_t>& now,
                                   const std::vector<std::uint8_t>& boot, int focus, int frames,
                                   const Screen& s) {
  std::vector<std::uint8_t> pix(384 * 216 * 4);
  const Image img(pix.data(), 384, 216);
  const int banks = static_cast<int>(spec.Banks.size());
  const int fields = static_cast<int>(spec.Fields.size());
  const bool few = banks <= 2;
  const int z = few ? 30 : 26;
  int rowH = 15;
  while (fields * rowH > 150 && rowH > 11) --rowH;
  const int resetY = few ? 164 : 172;
  int switches = 0;
  for (const game::Bank& b : spec.Banks) {
    for (int j = 1; j <= 8; ++j) switches += b.bitFor(j) >= 0;
  }
  const int n = switches + fields + 3;
  if (focus >= n) focus = -1;

  Fill(img, {0, 0, 384, 216}, kBackground);
  DrawText(img, 14, 8, spec.Title, kFocus, 2);
  DrawText(img, 14, 22, "CLICK A SWITCH OR A SETTING. THE GAME READS THEM AT START UP, SO PRESS RESET.",
           kGrey);
  int hit = 0;
  for (int k = 0; k < banks; ++k) {
    const game::Bank& b = spec.Banks[k];
    const int r = few ? 34 + 78 * k : 34 + 45 * k;
    Box(img, {14, r + 4, 106, z}, kBody, kBodyEdge);
    DrawText(img, 124, r + 6, "ON", kLever);
    DrawText(img, 124, r + z - 3, "OFF", kGrey);
    DrawText(img, 14, r - 4, label(b, now[k], ""), kWhite);
    if (now[k] != boot[k]) {
      DrawText(img, 14 + TextWidth(label(b, now[k], "  ")), r - 4, "CHANGED", kWarning);
    }
    const int y0 = few ? r + 8 : r + 6;
    for (int m = 1; m <= 8; ++m) {
      const int bit = b.bitFor(m);
      Fill(img, {12 * m + 8, y0, 10, 22}, kSlot);
      if (bit < 0) {
        DrawText(img, 12 * m + 12, r + z + 6, "-", kGrey);
        continue;
      }
      Fill(img, {12 * m + 10, (now[k] >> bit) & 1 ? y0 + 11 : y0 + 2, 6, 9}, kLever);
      DrawText(img, 12 * m + 12, r + z + 6, std::to_string(m), kWhite);
      if (hit == focus) Outline(img, {12 * m + 7, y0 - 1, 12, 24}, kFocus);
      ++hit;
    }
  }
  int p = 76;
  for (const game::Field& f : spec.Fields) p = std::max(p, 14 + TextWidth(f.Name));
  for (int m = 0; m < fields; ++m, ++hit) {
    const game::Field& f = spec.Fields[m];
    const Rect rc{136, 34 + m * rowH, 236, rowH - 2};
    const std::uint8_t v = now[f.Bank];
    Box(img, rc, kPanel, hit == focus ? kFocus : kPanelEdge);
    const int ty = rc.Y + (rc.H - 5) / 2;
    DrawText(img, rc.X + 4, ty, f.Name, kFieldName);
    DrawText(img, rc.X + p, ty, s.switchRange(f), kGrey);
    const game::Setting* match = nullptr;
    for (const game::Setting& st : f.Settings) {
      if (st.Value == (v & f.Mask)) {
        match = &st;
        break;
      }
    }
    const std::string d = match ? std::string(match->Name) : f.Other.empty() ? "?" : std::string(f.Other);
    DrawText(img, rc.X + rc.W - TextWidth(d) - 4, ty, d, match && match->Warn ? kWarning : kWhite);
  }
  int y = fields * rowH + 38;
  std::vector<std::string> notes(spec.Notes.begin(), spec.Notes.end());
  notes.push_back("TAB OR ESC CLOSES. ARROWS / D-PAD MOVE, ENTER / A CHANGES.");
  for (const std::string& note : notes) {
    for (const std::string& line : wrap(note, 244)) {
      if (y < 209) DrawText(img, 136, y, line, kGrey);
      y += 8;
    }
  }
  const Rect reset{14, resetY, 112, 18}, defaults{14, resetY + 24, 54, 14},
      close{72, resetY + 24, 54, 14};
  Box(img, reset, kResetBody, focus == n - 3 ? kFocus : kResetEdge);
  Centred(img, reset, "RESET", 2, kLever.packed());
  if (now != boot && (frames / 20) % 2 == 0) {
    DrawText(img, 14, resetY - 8, "RESET TO APPLY CHANGES", kWarning);
  }
  Box(img, defaults, kPanel, focus == n - 2 ? kFocus : kPanelEdge);
  Centred(img, defaults, "DEFAULTS", 1, kWhite.packed());
  Box(img, close, kPanel, focus == n - 1 ? kFocus : kPanelEdge);
  Centred(img, close, "CLOSE", 1, kWhite.packed());
  return pix;
}

struct Banks {
  std::vector<std::uint8_t> v;
  Screen screen(const game::Spec* spec) {
    return Screen::New(
        spec, [this](int b) { return v[b]; }, [this](int b, std::uint8_t x) { v[b] = x; });
  }
};

void expectScreen(const game::Spec& spec, Banks& b, Screen& s, int focus, int frames) {
  s.Focus = focus;
  s.Frames = frames;
  std::vector<std::uint8_t> got(384 * 216 * 4, 0x5A);
  s.Draw(Image(got.data(), 384, 216));
  const std::vector<std::uint8_t> want = expected(spec, b.v, s.Boot, focus, frames, s);
  ASSERT_EQ(got, want) << "focus " << focus << " frames " << frames << " bank 0 " << int(b.v[0]);
}

TEST(ScreenPicture, EveryFocusAndBankStateAsTheLayoutDraws) {
  Banks b{{0xFF, 0x4B}};
  Screen s = b.screen(&game::DIPSpec);
  for (int f = -1; f <= 27; ++f) expectScreen(game::DIPSpec, b, s, f, 0);
  // Changed banks, a warning setting, the reminder shown and hidden.
  b.v = {0x2A, 0x48};
  for (int frames : {0, 19, 20, 39, 40}) expectScreen(game::DIPSpec, b, s, 18, frames);
  b.v = {0x00, 0x00};  // free play, 255 lives, hardest, demo sounds on
  expectScreen(game::DIPSpec, b, s, 5, 1);
}

TEST(ScreenPicture, MoreBanksMissingSwitchesAndUnmatchedBits) {
  // Three banks (the tighter layout), a bank wired to only three
  // switches, twelve fields (rows of 12), bits that match no setting and
  // notes that run past the last drawn line (y 209).
  static constexpr std::array<game::Setting, 2> two{{{0x01, "ONE", true}, {0x00, "NONE"}}};
  static constexpr std::array<game::Setting, 1> high{{{0x40, "HIGH"}}};
  static constexpr std::array<game::Bank, 3> banks{{{"A", "P0", 0x00, {1, 2, 3, 4, 5, 6, 7, 8}},
                                                   {"B", "P1", 0x11, {8, 7, 6, 5, 4, 3, 2, 1}},
                                                   {"C", "P2", 0xFF, {1, 3, 5, 0, 0, 0, 0, 0}}}};
  static constexpr std::array<game::Field, 12> fields = [] {
    std::array<game::Field, 12> f{};
    for (int i = 0; i < 12; ++i) f[i] = {i % 3, 0x01, "FIELD", two, ""};
    f[4] = {1, 0xC0, "A LONGER FIELD NAME", high, "ODD"};
    f[5] = {2, 0x05, "SPLIT", high, ""};
    return f;
  }();
  static constexpr std::array<std::string_view, 2> notes{
      "A NOTE LONG ENOUGH TO WRAP ONTO A SECOND LINE OF THE FIELD COLUMN, AND THEN A THIRD ONE, "
      "AND A FOURTH, SO THAT THE KEYS NOTE AFTER IT FALLS BELOW THE LAST LINE THAT IS DRAWN.",
      "A SECOND NOTE."};
  static constexpr game::Spec spec{"THREE BANKS", banks, fields, notes};
  Banks b{{0x00, 0x11, 0xFF}};
  Screen s = b.screen(&spec);
  for (int f : {-1, 0, 8, 16, 18, 19, 20, 27, 28, 30, 31, 32}) expectScreen(spec, b, s, f, 0);
  b.v = {0x01, 0x80, 0x02};
  expectScreen(spec, b, s, 3, 0);
}

}  // namespace
}  // namespace vantor::dipui
