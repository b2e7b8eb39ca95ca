// DIP screen wiring: the machine reset, the screen's callbacks, and the
// keyboard, mouse, touch and gamepad input that opens and drives it.
#include "app/app.h"
#include "game/dips.h"

namespace vantor::app {

using platform::Key;

// Replaces the machine with a newly booted one that keeps the DIP switches. They are copied before
// Boot() and before the move into g, which destroys the old machine.
void App::resetMachine() {
  auto fresh = std::make_unique<game::Game>();
  fresh->SetROM(roms->Main);
  fresh->In0 = fresh->In1 = fresh->In2 = 0xFF;
  fresh->Dsw0 = 0xFF;
  fresh->Dsw1 = 0x4B;
  fresh->Dsw0 = g->Dsw0;
  fresh->Dsw1 = g->Dsw1;
  fresh->Boot();
  g = std::move(fresh);
  // tr was bound to the old machine, now gone, so it must be pointed at the new one before
  // anything uses it.
  tr->Rebind(g.get());
  bindEvents();
  sndIRQ = g->SoundIRQ;
  if (synth) synth->Command(g->SoundLatch);
  booted(true);
}

// The callbacks capture this, so the screen must not outlive the App. Bank 0 is Dsw0 and any other
// number Dsw1.
std::unique_ptr<dipui::Screen> App::newDIPScreen() {
  // Get and Set always go through g, so they follow a reset machine.
  auto s = std::make_unique<dipui::Screen>(dipui::Screen::New(
      &game::DIPSpec, [this](int bank) { return bank == 0 ? g->Dsw0 : g->Dsw1; },
      [this](int bank, std::uint8_t v) { (bank == 0 ? g->Dsw0 : g->Dsw1) = v; }));
  s->OnReset = [this] { resetMachine(); };
  s->Changed = [this] { saveDips(); };
  s->OnControls = [this] { controls.openScreen(input.pad()); };
  s->OnOptions = [this] { openOptions(); };
  s->Say = [this](const std::string& msg) {
    say(msg);
  };
  return s;
}

void App::openDips(bool selectFirst) {
  dip->Open = true;
  dip->Focus = selectFirst ? 0 : -1;
  // Gamepad buttons already held must not act on the screen.
  const padState& l = input.pad();
  // The order must match updateDips, which tests these by index: left, right, up, down, a.
  prevNav = {l.left, l.right, l.up, l.down, l.a};
}

void App::dipOpenInput(const padState& s) {
  if (input(Action::Dips)) {
    openDips(s.dips);
    return;
  }
  hoverBtn = false;
  if (!landscape || tr->Playing) return;
  const platform::Cursor c = host_.CursorPosition();
  const int x = platform::Pixel(c.x), y = platform::Pixel(c.y);
  hoverBtn = x >= kDipBtnX && x < kDipBtnX + kDipBtnW && y >= kDipBtnY && y < kDipBtnY + kDipBtnH;
  if (hoverBtn && host_.MouseLeftPressDuration() == 1) openDips(false);
  for (const platform::Touch& t : host_.JustPressedTouches()) {
    const int tx = platform::Pixel(t.x), ty = platform::Pixel(t.y);
    if (tx >= kDipBtnX && tx < kDipBtnX + kDipBtnW && ty >= kDipBtnY && ty < kDipBtnY + kDipBtnH)
      openDips(false);
  }
}

void App::updateDips(const padState& s) {
  if (justPressed(Key::Escape) || input(Action::Dips) || s.b) {
    dip->Open = false;
    return;
  }
  const platform::Cursor c = host_.CursorPosition();
  const int x = platform::Pixel(c.x), y = platform::Pixel(c.y);
  // Focus follows the pointer only when it moves; a mouse at rest would otherwise take the focus
  // back each tick from the arrow keys. A negative At() leaves the focus where it was.
  if (x != dipMX || y != dipMY) {
    dipMX = x;
    dipMY = y;
    if (const int i = dip->At(x, y); i >= 0) dip->Focus = i;
  }
  if (host_.MouseLeftPressDuration() == 1) dip->ClickAt(x, y);
  for (const platform::Touch& t : host_.JustPressedTouches())
    dip->ClickAt(platform::Pixel(t.x), platform::Pixel(t.y));
  // Left and up both step back, and win over right and down in the same tick. Pad directions count
  // only if prevNav shows them released the tick before, so a held one steps once.
  if (justPressed(Key::ArrowLeft) || justPressed(Key::ArrowUp) || (s.left && !prevNav[0]) ||
      (s.up && !prevNav[2])) {
    dip->Move(-1);
  } else if (justPressed(Key::ArrowRight) || justPressed(Key::ArrowDown) ||
             (s.right && !prevNav[1]) || (s.down && !prevNav[3])) {
    dip->Move(+1);
  }
  if (justPressed(Key::Enter) || justPressed(Key::Space) || (s.a && !prevNav[4])) dip->Activate();
  prevNav = {s.left, s.right, s.up, s.down, s.a};
}

}  // namespace vantor::app
