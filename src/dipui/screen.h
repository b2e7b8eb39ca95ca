// The DIP switch screen: the model behind the 384 x 216 switch editor
// (hit regions, keyboard focus, clicks, factory settings, machine reset)
// and its drawing. It reaches the machine only through the callbacks the
// application supplies.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "dipui/draw.h"
#include "game/dips.h"

namespace vantor::dipui {

enum HitKind : int {
  HitSwitch = 0,    // one switch: bank, bit
  HitField = 1,     // one field row: fld
  HitReset = 2,     // RESET button
  HitDefaults = 3,  // DEFAULTS button (factory settings)
  HitClose = 4,     // CLOSE button
  HitControls = 5,  // CONTROLS button (only with OnControls)
  HitOptions = 6,   // OPTIONS button (only with OnOptions)
};

struct Hit {
  Rect R;
  int kind = 0;
  int bank = 0;
  int bit = 0;
  int fld = 0;
};

struct Screen {
  const game::Spec* Spec = nullptr;
  std::function<std::uint8_t(int bank)> Get;
  std::function<void(int bank, std::uint8_t value)> Set;
  std::function<void()> OnReset;                  // optional: resets the machine
  std::function<void()> Changed;                  // optional: after every change
  std::function<void(const std::string&)> Say;    // optional: shows a message
  std::function<void()> OnControls;               // optional: opens the controls screen
  std::function<void()> OnOptions;                // optional: opens the options screen
  bool Open = false;
  int Focus = -1;                  // index into Hits(), -1 for none
  std::vector<std::uint8_t> Boot;  // bank bytes as the running game read them
  int Frames = 0;                  // frame counter, for blinking

  static Screen New(const game::Spec* spec, std::function<std::uint8_t(int)> get,
                    std::function<void(int, std::uint8_t)> set);

  void Snapshot();
  bool AtDefaults() const;
  bool Pending() const;
  std::vector<Hit> Hits() const;
  // The same regions into out (its storage reused).
  void HitsInto(std::vector<Hit>& out) const;
  int At(int x, int y) const;
  void Click(const Hit& h);
  bool ClickAt(int x, int y);
  void Activate();
  void Move(int d);
  void Hover(int x, int y);
  void Reset();
  std::string switchRange(const game::Field& f) const;

  // The whole screen into a 384 x 216 image.
  void Draw(Image img) const;
  // The landscape layout's DIP SWITCHES button.
  void DrawButton(Image img, Rect r, bool hover, bool disabled) const;

 private:
  void set(int bank, std::uint8_t value);
  int bankCount() const { return static_cast<int>(Spec->Banks.size()); }
  int bankY(int i) const;
  int bankBodyH() const;
  int rowH() const;
  int resetY() const;
  // Hit regions of the last At or Draw: the storage is reused so that an
  // open screen does not allocate per frame.
  mutable std::vector<Hit> scratch_;
};

}  // namespace vantor::dipui
