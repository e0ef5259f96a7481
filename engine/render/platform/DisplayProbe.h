// Asks the X server for a display before the window library is asked for a
// window, and holds that connection while the window lives. The library
// aborts the whole process when no display answers, while a start-up that
// knows can fail cleanly and say why. Owned by the graphics manager.
//
// Why hold it: a server that resets (the default, and every xvfb-run)
// drops all state once its last client leaves, and refuses connections for
// a moment meanwhile. A probe that closed its connection, when it was the
// only client, reset the server just as the library opened its own, and
// the library aborted. Held from before the library's first connection
// until the window is closed, it keeps the server up across the window
// being made anew (a switch of the screen mode) too.
#pragma once

#include <string>

// Xlib's display type, without its macros (None, Bool, ...) in every file.
struct _XDisplay;

namespace ko {

class DisplayProbe {
 public:
  DisplayProbe() = default;
  DisplayProbe(const DisplayProbe&) = delete;
  DisplayProbe& operator=(const DisplayProbe&) = delete;
  ~DisplayProbe();

  // Connects to the display DISPLAY names and keeps the connection (already
  // connected: nothing to do). Returns an empty string when a display
  // answers; otherwise a line for the log saying which display was tried
  // and that it did not answer.
  std::string connect();
  // Closes the connection, if any.
  void release();

  // Starts watching the window (an X window id) of the connected display;
  // its contents count as lost until the first contentsLost() call.
  void watch(unsigned long window);
  // Whether what the watched window shows may have been lost since the
  // last call (always, when nothing is watched). Reads what the server has
  // sent without waiting for more.
  bool contentsLost();

 private:
  // Owning; null when not connected.
  _XDisplay* p_display = nullptr;
  // The watched window, 0 for none.
  unsigned long watched = 0;
  bool lost = true;
};

}  // namespace ko
