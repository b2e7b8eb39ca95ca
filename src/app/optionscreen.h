// The OPTIONS screen: a 384 x 216 page in the DIP screen's style with a
// row per member of options.json that a player sets (its label and value,
// from kOptionFields) in two columns, and DEFAULTS and CLOSE buttons.
// Up and down walk the items; left and right step the focused value;
// Enter, A, a click or a touch steps it forward (wrapping), a click on its
// "-" back. It edits the Options it is handed; the application applies
// and saves after every change.
#pragma once

#include <array>
#include <vector>

#include "app/input/padlogic.h"
#include "app/options.h"
#include "platform/platform.h"
#include "dipui/draw.h"

namespace vantor::app {

class OptionsScreen {
 public:
  OptionsScreen();

  enum Outcome { Nothing, Changed, Closed };

  bool Open = false;
  int Focus = 0;
  // Pad buttons held at the screen's last tick (a button acts on its
  // press), and whether A or B is still held from a close.
  std::array<bool, platform::kPadButtons> Held{};
  bool HeldPad = false;
  // On the DIP screen after this one closed: A or B held since must not
  // act there too. Returns s with them released while they are.
  padState afterClose(const padState& s);

  // Rows, then the two buttons.
  int rows() const { return static_cast<int>(rows_.size()); }
  int defaultsItem() const { return rows(); }
  int closeItem() const { return rows() + 1; }
  int items() const { return rows() + 2; }
  // The member of row i.
  const OptionField& field(int row) const { return kOptionFields[rows_[row]]; }
  // The row of the member named, or -1.
  int rowOf(std::string_view name) const;

  void open();
  // Up and down: dy walks the items.
  void move(int dy);
  // Left and right on a row: one step back or on, stopping at the ends.
  Outcome step(int dir, Options& o);
  // Enter or A on the focused item.
  Outcome activate(Options& o);
  // Escape or B.
  Outcome back();
  // The item at a logical point, or -1; a click acts on it.
  int at(int x, int y) const;
  Outcome click(int x, int y, Options& o);

  dipui::Rect rect(int item) const;
  // The "-" of a row's value: a click there steps back.
  dipui::Rect lessRect(int row) const;
  void Draw(dipui::Image img, const Options& o) const;

 private:
  std::vector<int> rows_;  // indexes into kOptionFields of the labelled members
};

}  // namespace vantor::app
