/*
 * Shows the DIP switch banks with their settings and lets pointer or focus input change them. The
 * switch values live behind Get and Set; Boot keeps a copy from the last reset, so that Pending
 * can tell what has changed since. HitsInto lists the clickable areas in a fixed order: switches,
 * fields, reset, defaults, close, then the optional options and controls. Focus is an index into
 * that list, and Draw counts through it in step, so a change of order must be made in both.
 */
#include "dipui/screen.h"

#include "dipui/style.h"

#include <algorithm>
#include <cstdio>

namespace vantor::dipui {

namespace {

constexpr std::string_view kInstructions =
    "CLICK A SWITCH OR A SETTING. THE GAME READS THEM AT START UP, SO PRESS RESET.";
constexpr std::string_view kKeysNote =
    "TAB OR ESC CLOSES. ARROWS / D-PAD MOVE, ENTER / A CHANGES.";

}  // namespace

// Spec is kept as a pointer and must outlive the Screen. Get has to be in place before Snapshot,
// which calls it for each bank.
Screen Screen::New(const game::Spec* spec, std::function<std::uint8_t(int)> get,
                   std::function<void(int, std::uint8_t)> set) {
  Screen s;
  s.Spec = spec;
  s.Get = std::move(get);
  s.Set = std::move(set);
  s.Snapshot();
  return s;
}

void Screen::Snapshot() {
  Boot.assign(Spec->Banks.size(), 0);
  for (int i = 0; i < bankCount(); ++i) Boot[i] = Get(i);
}

bool Screen::AtDefaults() const {
  for (int i = 0; i < bankCount(); ++i) {
    if (Get(i) != Spec->Banks[i].Default) return false;
  }
  return true;
}

bool Screen::Pending() const {
  for (int i = 0; i < bankCount(); ++i) {
    // A bank beyond the end of the snapshot is compared with 0; Draw uses the same rule for its
    // "CHANGED" label.
    const std::uint8_t boot = i < static_cast<int>(Boot.size()) ? Boot[i] : 0;
    if (Get(i) != boot) return true;
  }
  return false;
}

// Up to two banks start at 34 and 112; with more they move closer, to 34, 79, 124 and so on.
int Screen::bankY(int i) const { return bankCount() <= 2 ? 34 + 78 * i : 34 + 45 * i; }
int Screen::bankBodyH() const { return bankCount() <= 2 ? 30 : 26; }
int Screen::resetY() const { return bankCount() <= 2 ? 164 : 172; }

int Screen::rowH() const {
  const int n = static_cast<int>(Spec->Fields.size());
  // Rows shrink from 15 pixels until they fit in 150, but not below 11: 12 fields need 180, 168,
  // 156, then 144, so they get 12.
  int h = 15;
  while (n * h > 150 && h > 11) --h;
  return h;
}

std::vector<Hit> Screen::Hits() const {
  std::vector<Hit> hits;
  HitsInto(hits);
  return hits;
}

void Screen::HitsInto(std::vector<Hit>& hits) const {
  hits.clear();
  for (int i = 0; i < bankCount(); ++i) {
    const game::Bank& b = Spec->Banks[i];
    for (int j = 1; j <= 8; ++j) {
      const int k = b.bitFor(j);
      // A switch without a bit gets no area, and Draw must skip it in the same way.
      if (k < 0) continue;
      Hit h;
      // The end switches are wider so that the areas cover the whole body without gaps: switch 1
      // spans 14 to 31, switch 2 spans 31 to 43, and switch 8 spans 103 to 120, where the body
      // ends.
      h.R = {j == 1 ? 14 : 12 * j + 7, bankY(i) + 4, (j == 1 || j == 8) ? 17 : 12,
             bankBodyH() + 10};
      h.kind = HitSwitch;
      h.bank = i;
      h.bit = k;
      hits.push_back(h);
    }
  }
  const int rh = rowH();
  for (int m = 0; m < static_cast<int>(Spec->Fields.size()); ++m) {
    Hit h;
    h.R = {136, 34 + m * rh, 236, rh - 2};
    h.kind = HitField;
    h.fld = m;
    hits.push_back(h);
  }
  const int ry = resetY();
  hits.push_back({{14, ry, 112, 18}, HitReset});
  hits.push_back({{14, ry + 24, 54, 14}, HitDefaults});
  hits.push_back({{72, ry + 24, 54, 14}, HitClose});
  // An optional button exists only while its callback is set, so setting one changes the length of
  // the list.
  if (OnOptions) hits.push_back({{260, ry + 24, 54, 14}, HitOptions});
  if (OnControls) hits.push_back({{318, ry + 24, 54, 14}, HitControls});
}

int Screen::At(int x, int y) const {
  // The list is left in scratch_, and ClickAt relies on finding it there under the returned index.
  HitsInto(scratch_);
  const std::vector<Hit>& hits = scratch_;
  for (std::size_t i = 0; i < hits.size(); ++i) {
    const Rect& r = hits[i].R;
    if (r.X <= x && x < r.X + r.W && r.Y <= y && y < r.Y + r.H) return static_cast<int>(i);
  }
  return -1;
}

void Screen::set(int bank, std::uint8_t value) {
  Set(bank, value);
  // Changed runs after Set, so a listener that reads the switches sees the new value.
  if (Changed) Changed();
}

void Screen::Click(const Hit& h) {
  switch (h.kind) {
    // The exclusive or flips this switch's bit and leaves the other seven alone.
    case HitSwitch:
      set(h.bank, static_cast<std::uint8_t>(Get(h.bank) ^ (1u << h.bit)));
      break;
    case HitField: {
      if (h.fld < 0 || h.fld >= static_cast<int>(Spec->Fields.size())) break;
      const game::Field& f = Spec->Fields[h.fld];
      if (f.Settings.empty()) break;  // nothing to cycle through
      const std::uint8_t v = Get(f.Bank);
      // The setting after the matching one, wrapping; the first when none
      // matches.
      std::size_t next = 0;
      // Values are compared unshifted, within the mask, and the bits outside it are kept. With
      // mask 0x0C, a bank at 0xF4 and settings 0x04 and 0x08, the first matches and the bank
      // becomes 0xF0 | 0x08 = 0xF8.
      for (std::size_t i = 0; i < f.Settings.size(); ++i) {
        if (f.Settings[i].Value == (v & f.Mask)) {
          next = (i + 1) % f.Settings.size();
          break;
        }
      }
      set(f.Bank, static_cast<std::uint8_t>((v & ~f.Mask) | f.Settings[next].Value));
      break;
    }
    case HitReset:
      Reset();
      break;
    case HitDefaults:
      // Calls Set directly, not the set wrapper, so Changed runs once for all banks together.
      for (int i = 0; i < bankCount(); ++i) Set(i, Spec->Banks[i].Default);
      if (Changed) Changed();
      if (Say) Say("FACTORY SETTINGS");
      break;
    case HitClose:
      Open = false;
      break;
    case HitControls:
      if (OnControls) OnControls();
      break;
    case HitOptions:
      if (OnOptions) OnOptions();
      break;
    default:
      break;
  }
}

bool Screen::ClickAt(int x, int y) {
  const int i = At(x, y);
  if (i < 0) return false;
  // Focus follows the click, so later moves continue from the clicked area.
  Focus = i;
  const Hit h = scratch_[i];  // filled by At; copied, as a click may redraw
  Click(h);
  return true;
}

void Screen::Activate() {
  HitsInto(scratch_);
  // Focus may be negative, meaning none, or lie past the end if the list has become shorter.
  if (Focus < 0 || Focus >= static_cast<int>(scratch_.size())) return;
  const Hit h = scratch_[Focus];
  Click(h);
}

void Screen::Move(int d) {
  // With nothing focused, the first move only selects the first area, whatever d is.
  if (Focus < 0) {
    Focus = 0;
    return;
  }
  HitsInto(scratch_);
  const int n = static_cast<int>(scratch_.size());
  if (n == 0) return;
  // Adding n makes a negative remainder positive: with 10 areas, -1 from area 0 gives (10 - 1) %
  // 10 = 9.
  Focus = (n + (d + Focus) % n) % n;  // % keeps the dividend's sign
}

void Screen::Hover(int x, int y) {
  const int i = At(x, y);
  // Off every area the old focus stays, so it is not lost when the pointer wanders away.
  if (i >= 0) Focus = i;
}

void Screen::Reset() {
  // The callback comes before the snapshot, so Boot holds the values as they stand after the
  // reset.
  if (OnReset) OnReset();
  Snapshot();
  if (Say) Say("MACHINE RESET");
}

std::string Screen::switchRange(const game::Field& f) const {
  const game::Bank& b = Spec->Banks[f.Bank];
  // Both start outside the switch numbers 1 to 8, so the first switch found replaces them.
  // Switches 3 and 4 print as "3,4", and 3 to 5 as "3..5".
  int lo = 9, hi = 0;
  for (int k = 0; k < 8; ++k) {
    if (!(f.Mask & (1u << k))) continue;
    lo = std::min(lo, b.Switch[k]);
    hi = std::max(hi, b.Switch[k]);
  }
  const std::string name(b.Name);
  char buf[64];
  if (lo == hi) {
    std::snprintf(buf, sizeof buf, "%s-%d", name.c_str(), lo);
  } else if (hi - lo == 1) {
    std::snprintf(buf, sizeof buf, "%s-%d,%d", name.c_str(), lo, hi);
  } else {
    std::snprintf(buf, sizeof buf, "%s-%d..%d", name.c_str(), lo, hi);
  }
  return buf;
}

void Screen::Draw(Image img) const {
  if (img.empty()) return;
  HitsInto(scratch_);
  const std::vector<Hit>& hits = scratch_;
  const int n = static_cast<int>(hits.size());
  // An index outside the list becomes -1, so nothing is highlighted.
  const int focus = (Focus >= 0 && Focus < n) ? Focus : -1;

  Fill(img, {0, 0, img.w, img.h}, kBackground);
  DrawText(img, 14, 8, Spec->Title, kFocus, 2);
  DrawText(img, 14, 22, kInstructions, kGrey);

  // Switch banks. Hit indices of the switches run bank by bank.
  int hit = 0;
  const int z = bankBodyH();
  for (int k = 0; k < bankCount(); ++k) {
    const game::Bank& b = Spec->Banks[k];
    const int r = bankY(k);
    const std::uint8_t s = Get(k);
    Box(img, {14, r + 4, 106, z}, kSwitchBody, kSwitchEdge);
    DrawText(img, 124, r + 6, "ON", kLever);
    DrawText(img, 124, r + z - 3, "OFF", kGrey);
    const std::string name(b.Name), port(b.Port);
    char label[96];
    std::snprintf(label, sizeof label, "%s  (%s %02X)", name.c_str(), port.c_str(), s);
    DrawText(img, 14, r - 4, label, kWhite);
    const std::uint8_t boot = k < static_cast<int>(Boot.size()) ? Boot[k] : 0;
    if (s != boot) {
      char wide[100];
      // The label with two spaces added is built only to measure where "CHANGED" should start.
      std::snprintf(wide, sizeof wide, "%s  ", label);
      DrawText(img, 14 + TextWidth(wide), r - 4, "CHANGED", kWarning);
    }
    const int y0 = bankCount() <= 2 ? r + 8 : r + 6;
    for (int m = 1; m <= 8; ++m) {
      const int bit = b.bitFor(m);
      Fill(img, {12 * m + 8, y0, 10, 22}, kSlot);
      if (bit < 0) {
        DrawText(img, 12 * m + 12, r + z + 6, "-", kGrey);
        // Leaves hit as it is, because this switch has no entry in the list.
        continue;
      }
      if (s & (1u << bit)) {
        Fill(img, {12 * m + 10, y0 + 11, 6, 9}, kLever);  // bit 1: OFF, lever down
      } else {
        Fill(img, {12 * m + 10, y0 + 2, 6, 9}, kLever);  // bit 0: ON, lever up
      }
      char num[4];
      std::snprintf(num, sizeof num, "%d", m);
      DrawText(img, 12 * m + 12, r + z + 6, num, kWhite);
      if (hit == focus) Outline(img, {12 * m + 7, y0 - 1, 12, 24}, kFocus);
      ++hit;
    }
  }

  // Field rows; the switch ranges line up in one column.
  int p = 76;
  for (const game::Field& f : Spec->Fields) p = std::max(p, 14 + TextWidth(f.Name));
  for (int m = 0; m < static_cast<int>(Spec->Fields.size()); ++m, ++hit) {
    const game::Field& f = Spec->Fields[m];
    // After the banks, hit stands at the first field's entry, just past the switches.
    const Rect& rc = hits[hit].R;
    const std::uint8_t v = Get(f.Bank);
    Box(img, rc, kPanel, hit == focus ? kFocus : kPanelEdge);
    const int ty = rc.Y + (rc.H - 5) / 2;
    DrawText(img, rc.X + 4, ty, f.Name, kFieldName);
    DrawText(img, rc.X + p, ty, switchRange(f), kGrey);
    const std::string_view d = f.Describe(v);
    const game::Setting* s = f.Match(v);
    DrawText(img, rc.X + rc.W - TextWidth(d) - 4, ty, d, (s && s->Warn) ? kWarning : kWhite);
  }

  // Notes, wrapped to the field column, while they fit above the bottom.
  int y = static_cast<int>(Spec->Fields.size()) * rowH() + 38;
  auto note = [&](std::string_view text) {
    forEachLine(text, 244, [&](std::string_view line) {
      // y grows even for a line that is not drawn, so once one is dropped all later ones are too.
      if (y < 209) DrawText(img, 136, y, line, kGrey);
      y += 8;
    });
  };
  for (std::string_view t : Spec->Notes) note(t);
  note(kKeysNote);

  // Counted back from the end: with 20 areas and both optional buttons, reset is 15, defaults 16,
  // close 17, options 18 and controls 19.
  const int b = n - 3 - (OnControls ? 1 : 0) - (OnOptions ? 1 : 0);  // the first button after the fields
  const Rect reset = hits[b].R;
  Box(img, reset, kResetBody, b == focus ? kFocus : kResetEdge);
  Centred(img, reset, "RESET", 2, kLever.packed());
  // Blinks in step with Frames: shown for counts 0 to 19, hidden for 20 to 39.
  if (Pending() && (Frames / 20) % 2 == 0) {
    DrawText(img, reset.X, reset.Y - 8, "RESET TO APPLY CHANGES", kWarning);
  }
  const Rect defaults = hits[b + 1].R;
  Box(img, defaults, kPanel, b + 1 == focus ? kFocus : kPanelEdge);
  Centred(img, defaults, "DEFAULTS", 1, kWhite.packed());
  const Rect close = hits[b + 2].R;
  Box(img, close, kPanel, b + 2 == focus ? kFocus : kPanelEdge);
  Centred(img, close, "CLOSE", 1, kWhite.packed());
  if (OnOptions) {
    const int i = b + 3;
    Box(img, hits[i].R, kPanel, i == focus ? kFocus : kPanelEdge);
    Centred(img, hits[i].R, "OPTIONS", 1, kWhite.packed());
  }
  if (OnControls) {
    // Controls moves up one place when the options button comes before it.
    const int i = b + 3 + (OnOptions ? 1 : 0);
    Box(img, hits[i].R, kPanel, i == focus ? kFocus : kPanelEdge);
    Centred(img, hits[i].R, "CONTROLS", 1, kWhite.packed());
  }
}

void Screen::DrawButton(Image img, Rect r, bool hover, bool disabled) const {
  // The star means the switches differ from the factory settings, which is a separate matter from
  // changes still waiting for a reset.
  const std::string_view caption = AtDefaults() ? "DIP SWITCHES" : "DIP SWITCHES *";
  if (disabled) {
    Box(img, r, kOffFill, kOffEdge);
    Centred(img, r, caption, 1, kOffText.packed());
    return;
  }
  Box(img, r, kPanel, hover ? kFocus : kPanelEdge);
  Centred(img, r, caption, 1, kWhite.packed());
}

}  // namespace vantor::dipui
