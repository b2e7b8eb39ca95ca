// Pause: the Pause action (Pause, F6, the pad's home button) holds the
// machine, the sound board and the statistics; so does the window losing
// the input focus, while "pauseOnFocusLoss" is on. A held tick runs no
// frame and plays silence; the picture stays as it is.
#include "app/app.h"

namespace vantor::app {

void App::pauseInput() {
  if (input(Action::Pause) && !ctl.Open) paused = !paused;  // the CONTROLS screen may be binding it
  focusHeld = options.pauseOnFocusLoss && !host_.HasFocus();
}

}  // namespace vantor::app
