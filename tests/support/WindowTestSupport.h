// Helpers for tests that open the engine's window on an X display: reading
// back what was drawn, cell by cell, and injecting real input.
#pragma once

#include <SFML/Graphics.hpp>
#include <functional>
#include <string>
#include <vector>

#include <korvane/Letterbox.h>
#include <korvane/Vector.h>

namespace ko_test {

class InputRecorder;

// Moves the pointer to the middle of cell of the letterboxed grid in the
// window and returns where the input manager, polled until recorder sees
// the move, says it went ((-1, -1) if never); expects that within cell.
ko::Vector mouseMovedToCell(sf::WindowHandle window, const ko::Letterbox& letterbox,
                            InputRecorder& recorder, sf::Vector2i cell);

// Starts an X server of the test's own with a screen of this size, and
// points DISPLAY at it, before the engine is started; it is stopped when
// the process ends. Returns false, after adding a failure, if it does not
// answer.
bool useOwnDisplay(unsigned width, unsigned height);

// Starts the engine's managers (window included) and turns log flushing
// on. Returns false, after adding a test failure, when that fails.
bool startEngine();
// Stops the engine again; the world deletes the objects the test made.
void stopEngine();

// What has been drawn since the last buffer swap (pending characters are
// flushed into the window first).
sf::Image grabWindow();

// The reference a batched frame is held to: after a swap, draw() run with
// batching off, read back; then swapped again, with batching back on.
sf::Image perCharacterFrame(const std::function<void()>& draw);

// What the X server shows in the window now: the last frame displayed, not
// the one being drawn. It only talks to the X server, so another thread may
// call it while the engine's thread is held (in a pause, say); take the
// handle on the engine's thread.
sf::Image grabShownWindow(sf::WindowHandle window);

// The window's _NET_WM_NAME (UTF-8), WM_CLASS (instance and class joined by a space)
// and _NET_WM_ICON (width, height, then ARGB pixels; empty without one),
// as the X server has them.
std::string windowName(sf::WindowHandle window);
std::string windowClass(sf::WindowHandle window);
std::vector<unsigned long> windowIcon(sf::WindowHandle window);

// Takes what the window shows off the screen, as another program or the
// user can, and waits until the X server has done it: covers it with a
// white window that then goes away, or unmaps and maps it again. Without
// a compositor either leaves the window to be drawn again (X sends it
// Expose).
void coverWindow(sf::WindowHandle window);
void unmapAndMapWindow(sf::WindowHandle window);
// Both, named, for tests that go through them.
struct ScreenLoss {
  const char* name;
  void (*lose)(sf::WindowHandle);
};
const ScreenLoss SCREEN_LOSSES[] = {
    {"covered by another window", coverWindow},
    {"unmapped and mapped again", unmapAndMapWindow},
};

// Where the window lies on its screen, in the screen's pixels.
sf::IntRect windowOnScreen(sf::WindowHandle window);

// Pixel rectangle of the box drawn for cell (col, row) with the default
// grid, shrunk so that neither rounding at its edges nor the bold glyphs of
// the neighbouring cells, which overhang their boxes by a pixel or two,
// reach into it.
sf::IntRect cellBoxArea(int col, int row);

// Number of pixels that differ between two pictures of the same size.
int differingPixels(const sf::Image& a, const sf::Image& b);

// Number of pixels of exactly this colour in the area.
int countColor(const sf::Image& image, const sf::IntRect& area, sf::Color color);

// A text picture of the cells in [col0, col0 + cols) x [row0, row0 + rows):
// '#' where the cell's box area is mostly box_color, '.' where it is wholly
// background, '?' for anything else; rows are separated by '\n'.
std::string cellMap(const sf::Image& image, int col0, int row0, int cols, int rows,
                    sf::Color box_color, sf::Color background);

// Gives the engine's window the keyboard focus (there is no window manager
// to do it) once the server shows it.
void focusWindow();
// Runs xdotool with the arguments (keys and buttons go to the focused
// window through the X test extension).
void xdotool(const std::string& args);
// Asks the window to close, as a window manager's close button does.
void requestClose();
// Resizes the window as a window manager that ignores its fixed-size hint
// would, and waits until the X server has done it. The engine learns of it
// when it next takes the window's events. Safe from another thread, as
// grabShownWindow, given the handle.
void resizeWindow(sf::WindowHandle window, unsigned width, unsigned height);

// Process CPU time in seconds.
double cpuSeconds();
// Sleeps for the given milliseconds.
void sleepMs(int milliseconds);

}  // namespace ko_test
