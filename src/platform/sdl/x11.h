// What the SDL backend asks the X server itself, through the X library SDL
// loaded: a handler for a lost connection, and the window's real size when
// SDL's idea of it went wrong (a full-screen request that no window
// manager carried out). Every function does nothing and returns false
// off X11.
#pragma once

#include <SDL.h>

namespace vantor::platform::sdl::x11 {

// Installs handler for a broken display connection (it must not return).
bool WatchConnection(int (*handler)(void* display));

// The window's size as the X server has it.
bool RealSize(SDL_Window* w, int& width, int& height);

// Moves and resizes the window at the X server, past SDL.
bool MoveResize(SDL_Window* w, int x, int y, int width, int height);

}  // namespace vantor::platform::sdl::x11
