#include "DisplayProbe.h"

#include <chrono>
#include <cstdlib>
#include <thread>

// Last: Xlib defines macros (None, Bool, ...) that clash with C++ names.
#include <X11/Xlib.h>

namespace ko {

namespace {

// A server resetting after its last client left drops new connections for
// some tens of milliseconds; a display where no server runs fails every
// try at once. About a second of tries tells the two apart on a busy
// machine and delays the refusal of a dead display by no more than that.
const int CONNECT_TRIES = 20;
const std::chrono::milliseconds CONNECT_RETRY_DELAY(50);

Display* openDisplay(const char* p_name) {
  for (int i = 0; i < CONNECT_TRIES; i++) {
    if (i > 0) std::this_thread::sleep_for(CONNECT_RETRY_DELAY);
    Display* p_display = XOpenDisplay(p_name);
    if (p_display != nullptr) return p_display;
  }
  return nullptr;
}

}  // namespace

DisplayProbe::~DisplayProbe() { release(); }

std::string DisplayProbe::connect() {
  if (p_display != nullptr) return "";
  const char* p_name = std::getenv("DISPLAY");
  if (p_name == nullptr || *p_name == '\0') {
    return "unable to open a window: no display, DISPLAY is not set";
  }
  p_display = openDisplay(p_name);
  if (p_display == nullptr) {
    return std::string("unable to open a window: no display answers at ") + p_name;
  }
  return "";
}

void DisplayProbe::release() {
  watched = 0;
  if (p_display == nullptr) return;
  XCloseDisplay(p_display);
  p_display = nullptr;
}

void DisplayProbe::watch(unsigned long window) {
  watched = 0;
  lost = true;
  if (p_display == nullptr || window == 0) return;
  // A window may have any number of clients listening for these besides
  // the one that made it.
  XSelectInput(p_display, window,
               ExposureMask | VisibilityChangeMask | StructureNotifyMask | FocusChangeMask);
  // Whatever happens from here on is heard of.
  XSync(p_display, False);
  watched = window;
}

bool DisplayProbe::contentsLost() {
  if (watched == 0) return true;
  // Every event selected is a reason: exposure, (un)mapping, a change of
  // size or visibility, a change of focus, the window's end.
  while (XPending(p_display) > 0) {
    XEvent event;
    XNextEvent(p_display, &event);
    lost = true;
  }
  const bool was_lost = lost;
  lost = false;
  return was_lost;
}

}  // namespace ko
