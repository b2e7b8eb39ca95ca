/*
 * Finds Xlib functions by name in the library already loaded in the process and calls them on the
 * display and window that SDL reports. Each call looks its functions up afresh and returns false
 * when the driver is not x11, the library is not loaded or a symbol is missing. Builds without X11
 * support get stubs that return false.
 */
#include "platform/sdl/x11.h"

#if defined(__unix__) && !defined(__APPLE__)
#include <SDL_syswm.h>
#include <dlfcn.h>

#include <cstring>
#endif

namespace vantor::platform::sdl::x11 {

#if defined(__unix__) && !defined(__APPLE__) && defined(SDL_VIDEO_DRIVER_X11)

namespace {

// A function of the X library SDL has loaded (nothing new is loaded).
template <typename Fn>
Fn symbol(const char* name) {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::strcmp(driver, "x11") != 0) return nullptr;
  // RTLD_NOLOAD gives a handle only if the library is already resident, yet still adds a
  // reference, which dlclose gives back.
  void* lib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (!lib) return nullptr;
  auto fn = reinterpret_cast<Fn>(dlsym(lib, name));
  dlclose(lib);  // SDL still holds it
  return fn;
}

bool windowOf(SDL_Window* w, ::Display*& d, ::Window& x) {
  SDL_SysWMinfo info;
  // SDL checks this version to know the struct's layout, so it must be set before the call.
  SDL_VERSION(&info.version);
  if (!w || !SDL_GetWindowWMInfo(w, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  d = info.info.x11.display;
  x = info.info.x11.window;
  return d != nullptr;
}

}  // namespace

bool WatchConnection(int (*handler)(void*)) {
  using Handler = int (*)(::Display*);
  auto set = symbol<Handler (*)(Handler)>("XSetIOErrorHandler");
  if (!set) return false;
  set(reinterpret_cast<Handler>(handler));
  return true;
}

bool RealSize(SDL_Window* w, int& width, int& height) {
  auto get = symbol<int (*)(::Display*, ::Window, XWindowAttributes*)>("XGetWindowAttributes");
  ::Display* d = nullptr;
  ::Window x = 0;
  if (!get || !windowOf(w, d, x)) return false;
  XWindowAttributes a{};
  // Zero means the query failed; width and height then keep the caller's values.
  if (get(d, x, &a) == 0) return false;
  width = a.width;
  height = a.height;
  return true;
}

bool MoveResize(SDL_Window* w, int x, int y, int width, int height) {
  auto move = symbol<int (*)(::Display*, ::Window, int, int, unsigned, unsigned)>("XMoveResizeWindow");
  auto flush = symbol<int (*)(::Display*)>("XFlush");
  ::Display* d = nullptr;
  ::Window xw = 0;
  if (!move || !flush || !windowOf(w, d, xw) || width <= 0 || height <= 0) return false;
  move(d, xw, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height));
  // Xlib buffers requests, so without the flush the move could wait for some later call. True
  // means the request was sent, not that it was carried out.
  flush(d);
  return true;
}

#else

bool WatchConnection(int (*)(void*)) { return false; }
bool RealSize(SDL_Window*, int&, int&) { return false; }
bool MoveResize(SDL_Window*, int, int, int, int) { return false; }

#endif

}  // namespace vantor::platform::sdl::x11
