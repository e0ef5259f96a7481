/*
 * Helps window tests talk to X11 beside the engine. It can start a private Xvfb server and start
 * the engine against DISPLAY. It reads frames back either through SFML or straight from the X
 * server, and reads the window's name, class, icon and on-screen rectangle. It also acts on the
 * window from outside: focus, resize, close request, covering it, and mouse moves through xdotool.
 * All Xlib calls share the one connection testDisplay opens on first use. cellBoxArea, countColor
 * and cellMap together turn a grabbed frame into a text map of cells.
 */
#include "WindowTestSupport.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

#include <korvane/GameManager.h>
#include <korvane/GraphicsManager.h>
#include <korvane/InputManager.h>
#include <korvane/LogManager.h>
#include "InputRecorder.h"

// Last: Xlib defines macros (None, Bool, ...) that clash with C++ names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace ko_test {

namespace {

// Focus requests can race with the server mapping the window; an error
// here must not end the test process as Xlib's default handler would.
int ignoreXError(Display*, XErrorEvent*) { return 0; }

// Opened once, on the first call, from DISPLAY as it is at that moment, and kept for the whole
// process. So useOwnDisplay must run before the first call. If the open fails, the null result
// stays, because the static is never retried.
Display* testDisplay() {
  static Display* p_display = XOpenDisplay(nullptr);
  return p_display;
}

::Window engineWindow() {
  // Requires a started engine, whose SFML window's system handle is an X window id.
  return static_cast<::Window>(ko::GraphicsManager::getInstance().getWindow()->getSystemHandle());
}

// 0 means no server of our own, a positive value is the running Xvfb child, and -1 means fork
// failed.
pid_t own_server = 0;

void stopOwnDisplay() {
  // Terminates and reaps the child, then resets to 0, so a second call does nothing.
  if (own_server <= 0) return;
  kill(own_server, SIGTERM);
  waitpid(own_server, nullptr, 0);
  own_server = 0;
}

}  // namespace

bool useOwnDisplay(unsigned width, unsigned height) {
  int ready[2];
  if (pipe(ready) != 0) {
    ADD_FAILURE() << "no pipe for the X server";
    return false;
  }
  // For example, 640 and 400 give "640x400x24", a screen of depth 24.
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  const std::string fd = std::to_string(ready[1]);
  own_server = fork();
  if (own_server == 0) {
    close(ready[0]);
    // It picks a free display itself and writes its number to the pipe.
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten",
           "tcp", "-noreset", static_cast<char*>(nullptr));
    // Reached only when exec fails. _exit ends the child without running the atexit handlers and
    // stdio flushing it inherited from the test process.
    _exit(127);
  }
  // Once the parent closes its write end, the read below sees end-of-file if the child dies
  // without writing. This covers a failed fork too, which leaves the number empty.
  close(ready[1]);
  std::string number;
  char c;
  while (read(ready[0], &c, 1) == 1 && c != '\n') number += c;
  close(ready[0]);
  if (own_server < 0 || number.empty()) {
    ADD_FAILURE() << "Xvfb did not start with a " << screen << " screen";
    return false;
  }
  // Registered on each successful start, so the server is stopped when the process exits.
  std::atexit(stopOwnDisplay);
  setenv("DISPLAY", (":" + number).c_str(), 1);
  return true;
}

bool startEngine() {
  if (std::getenv("DISPLAY") == nullptr) {
    ADD_FAILURE() << "window tests need an X display (DISPLAY is not set)";
    return false;
  }
  if (ko::GameManager::getInstance().startUp() != 0) {
    ADD_FAILURE() << "the engine did not start (is ko-font.ttf in the working directory?)";
    return false;
  }
  // Flushing makes each log line reach the file as soon as it is written.
  ko::LogManager::getInstance().setFlush(true);
  return true;
}

void stopEngine() { ko::GameManager::getInstance().shutDown(); }

sf::Image grabWindow() {
  // Pending drawing is flushed first. The window's contents are then copied into a texture of the
  // same size and read back into memory.
  ko::GraphicsManager::getInstance().flush();
  sf::RenderWindow* p_window = ko::GraphicsManager::getInstance().getWindow();
  sf::Texture texture;
  texture.create(p_window->getSize().x, p_window->getSize().y);
  texture.update(*p_window);
  return texture.copyToImage();
}

sf::Image perCharacterFrame(const std::function<void()>& draw) {
  ko::GraphicsManager& graphics = ko::GraphicsManager::getInstance();
  // Batching is turned off only for the draw callback, so the grabbed frame shows characters drawn
  // one by one. Afterwards the buffers are swapped again and batching is set back on.
  graphics.swapBuffers();
  graphics.setBatching(false);
  draw();
  const sf::Image frame = grabWindow();
  graphics.swapBuffers();
  graphics.setBatching(true);
  return frame;
}

void coverWindow(sf::WindowHandle window) {
  Display* p_display = testDisplay();
  if (p_display == nullptr) {
    ADD_FAILURE() << "cannot open the X display";
    return;
  }
  XWindowAttributes attributes;
  XGetWindowAttributes(p_display, window, &attributes);
  Window child = 0;
  int x = 0, y = 0;
  XTranslateCoordinates(p_display, window, attributes.root, 0, 0, &x, &y, &child);
  XSetWindowAttributes cover_attributes{};
  // Override-redirect keeps any window manager from moving or decorating the cover, so it lies
  // exactly over the engine window.
  cover_attributes.override_redirect = True;
  cover_attributes.background_pixel = WhitePixel(p_display, DefaultScreen(p_display));
  const Window cover =
      XCreateWindow(p_display, attributes.root, x, y, static_cast<unsigned>(attributes.width),
                    static_cast<unsigned>(attributes.height), 0, CopyFromParent, InputOutput,
                    CopyFromParent, CWOverrideRedirect | CWBackPixel, &cover_attributes);
  // Each XSync makes the server handle the request before the next one. The engine window is
  // hidden under the white cover and exposed again when the cover is destroyed.
  XMapRaised(p_display, cover);
  XSync(p_display, False);
  XDestroyWindow(p_display, cover);
  XSync(p_display, False);
}

void unmapAndMapWindow(sf::WindowHandle window) {
  Display* p_display = testDisplay();
  if (p_display == nullptr) {
    ADD_FAILURE() << "cannot open the X display";
    return;
  }
  XUnmapWindow(p_display, window);
  // The unmap is synced before the map, so the server sees the window really go away and come
  // back.
  XSync(p_display, False);
  XMapWindow(p_display, window);
  XSync(p_display, False);
}

sf::Image grabShownWindow(sf::WindowHandle window) {
  sf::Image image;
  Display* p_display = testDisplay();
  if (p_display == nullptr) {
    ADD_FAILURE() << "cannot open the X display";
    return image;
  }
  XWindowAttributes attributes;
  XGetWindowAttributes(p_display, window, &attributes);
  XImage* p_ximage = XGetImage(p_display, window, 0, 0, static_cast<unsigned>(attributes.width),
                               static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  if (p_ximage == nullptr) {
    ADD_FAILURE() << "cannot read the window from the X server";
    return image;
  }
  // Each colour's mask says where its eight bits lie in the pixel.
  const auto channel = [](unsigned long pixel, unsigned long mask) {
    int shift = 0;
    while (mask != 0 && (mask & 1) == 0) {
      mask >>= 1;
      shift++;
    }
    return static_cast<sf::Uint8>((pixel >> shift) & mask);
  };
  image.create(static_cast<unsigned>(attributes.width), static_cast<unsigned>(attributes.height));
  for (int y = 0; y < attributes.height; y++) {
    for (int x = 0; x < attributes.width; x++) {
      const unsigned long pixel = XGetPixel(p_ximage, x, y);
      image.setPixel(
          static_cast<unsigned>(x), static_cast<unsigned>(y),
          sf::Color(channel(pixel, p_ximage->red_mask), channel(pixel, p_ximage->green_mask),
                    channel(pixel, p_ximage->blue_mask)));
    }
  }
  // Unlike grabWindow, this reads what the X server holds for the window, not what SFML rendered.
  XDestroyImage(p_ximage);
  return image;
}

std::string windowName(sf::WindowHandle window) {
  Display* p_display = testDisplay();
  if (p_display == nullptr) return "";
  Atom type;
  int format = 0;
  unsigned long count = 0, left = 0;
  unsigned char* p_data = nullptr;
  std::string name;
  // Asks for at most 1 << 16 units of 32 bits, typed UTF8_STRING. The name is kept only when the
  // property exists with 8-bit items. The data is freed in every case where Xlib returned some.
  if (XGetWindowProperty(p_display, window, XInternAtom(p_display, "_NET_WM_NAME", False), 0,
                         1L << 16, False, XInternAtom(p_display, "UTF8_STRING", False), &type,
                         &format, &count, &left, &p_data) == Success &&
      p_data != nullptr && format == 8) {
    name.assign(reinterpret_cast<const char*>(p_data), count);
  }
  if (p_data != nullptr) XFree(p_data);
  return name;
}

std::string windowClass(sf::WindowHandle window) {
  Display* p_display = testDisplay();
  XClassHint hint{};
  if (p_display == nullptr || !XGetClassHint(p_display, window, &hint)) return "";
  // Gives res_name and res_class joined by one space, or "" when there is no display or no class
  // hint.
  const std::string both = std::string(hint.res_name) + " " + hint.res_class;
  XFree(hint.res_name);
  XFree(hint.res_class);
  return both;
}

std::vector<unsigned long> windowIcon(sf::WindowHandle window) {
  std::vector<unsigned long> icon;
  Display* p_display = testDisplay();
  if (p_display == nullptr) return icon;
  Atom type;
  int format = 0;
  unsigned long count = 0, left = 0;
  unsigned char* p_data = nullptr;
  const Atom property = XInternAtom(p_display, "_NET_WM_ICON", False);
  if (XGetWindowProperty(p_display, window, property, 0, 1L << 20, False, AnyPropertyType, &type,
                         &format, &count, &left, &p_data) == Success &&
      p_data != nullptr && format == 32) {
    // Format 32 values come as longs, sign-extended where longs are wider.
    const unsigned long* p_values = reinterpret_cast<const unsigned long*>(p_data);
    // Where longs are 64 bits wide, a value such as 0xFFFFFFFF80000000 becomes 0x80000000.
    for (unsigned long i = 0; i < count; i++) icon.push_back(p_values[i] & 0xFFFFFFFFUL);
  }
  if (p_data != nullptr) XFree(p_data);
  return icon;
}

sf::IntRect windowOnScreen(sf::WindowHandle window) {
  Display* p_display = testDisplay();
  if (p_display == nullptr) {
    ADD_FAILURE() << "cannot open the X display";
    return sf::IntRect();
  }
  XWindowAttributes attributes;
  XGetWindowAttributes(p_display, window, &attributes);
  int x = 0, y = 0;
  ::Window child;
  // The window's top-left corner is translated into root coordinates, so the rectangle is where
  // the window sits on the screen.
  XTranslateCoordinates(p_display, window, attributes.root, 0, 0, &x, &y, &child);
  return sf::IntRect(x, y, attributes.width, attributes.height);
}

sf::IntRect cellBoxArea(int col, int row) {
  const float cell_w = ko::charWidth();
  const float cell_h = ko::charHeight();
  // For example, with cells 10 x 20 wide and high, cell (1, 1) gives left 10 + 5 - 5 = 10 and top
  // 20 + 10 - 12 = 18. That yields x0 = 12, y0 = 19, x1 = 17 and y1 = 37, a rectangle at (12, 19)
  // of 5 x 18.
  const float left = static_cast<float>(col) * cell_w + cell_w / 2 - 5;
  const float top = static_cast<float>(row) * cell_h + cell_h / 2 - 12;
  const int x0 = static_cast<int>(left) + 2;
  const int y0 = static_cast<int>(top) + 1;
  const int x1 = static_cast<int>(left + cell_w) - 3;
  const int y1 = static_cast<int>(top + cell_h) - 1;
  return sf::IntRect(x0, y0, x1 - x0, y1 - y0);
}

int differingPixels(const sf::Image& a, const sf::Image& b) {
  int differing = 0;
  for (unsigned y = 0; y < a.getSize().y; ++y) {
    // Only a's size is walked, so b must be at least as large. Each differing pixel adds 1.
    for (unsigned x = 0; x < a.getSize().x; ++x) differing += a.getPixel(x, y) != b.getPixel(x, y);
  }
  return differing;
}

int countColor(const sf::Image& image, const sf::IntRect& area, sf::Color color) {
  int count = 0;
  const sf::Vector2u size = image.getSize();
  for (int y = area.top; y < area.top + area.height; y++) {
    for (int x = area.left; x < area.left + area.width; x++) {
      // The area may reach past the image. Pixels outside it are skipped and count as not
      // matching.
      if (x >= 0 && y >= 0 && static_cast<unsigned>(x) < size.x &&
          static_cast<unsigned>(y) < size.y &&
          image.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y)) == color) {
        count++;
      }
    }
  }
  return count;
}

std::string cellMap(const sf::Image& image, int col0, int row0, int cols, int rows,
                    sf::Color box_color, sf::Color background) {
  std::string map;
  for (int row = row0; row < row0 + rows; row++) {
    for (int col = col0; col < col0 + cols; col++) {
      const sf::IntRect area = cellBoxArea(col, row);
      const int total = area.width * area.height;
      const int boxed = countColor(image, area, box_color);
      // A cell is '#' when more than half its area is box_color: 45 of 90 is not enough, 46 is. It
      // is '.' only when every pixel is background, and '?' otherwise. Cells partly off the image
      // therefore come out '#' or '?'.
      if (boxed * 2 > total) {
        map += '#';
      } else if (countColor(image, area, background) == total) {
        map += '.';
      } else {
        map += '?';
      }
    }
    map += '\n';
  }
  return map;
}

void focusWindow() {
  Display* p_display = testDisplay();
  ASSERT_NE(p_display, nullptr) << "cannot open the X display";
  const ::Window window = engineWindow();
  // The ignoring handler covers the attribute queries and the focus request. XSync runs before the
  // old handler is restored, so any error from those requests arrives while errors are still
  // ignored. The loop waits at most 200 times 10 ms for the window to become viewable, and focus
  // is requested either way.
  XErrorHandler previous = XSetErrorHandler(ignoreXError);
  for (int attempt = 0; attempt < 200; attempt++) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(p_display, window, &attributes) &&
        attributes.map_state == IsViewable) {
      break;
    }
    sleepMs(10);
  }
  XSetInputFocus(p_display, window, RevertToPointerRoot, CurrentTime);
  XSync(p_display, False);
  XSetErrorHandler(previous);
  // Let the focus change reach the window before any key does.
  for (int i = 0; i < 5; i++) {
    // The engine's event queue is drained five times, 10 ms apart. This way the events the focus
    // change causes are discarded here rather than reaching a later input poll.
    sf::Event ignored;
    while (ko::GraphicsManager::getInstance().getWindow()->pollEvent(ignored)) {
    }
    sleepMs(10);
  }
}

void xdotool(const std::string& args) {
  // Not under a sanitizer runtime that a sanitized test run preloads.
  const std::string command = "env -u LD_PRELOAD xdotool " + args;
  // std::system returns 0 only when the command exits with 0. The ASSERT returns from this helper
  // only.
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

void requestClose() {
  Display* p_display = testDisplay();
  ASSERT_NE(p_display, nullptr);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = engineWindow();
  // This is the WM_DELETE_WINDOW client message a window manager sends when a user closes a
  // window. With no event mask it goes to the client that owns the window, the engine.
  event.xclient.message_type = XInternAtom(p_display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(p_display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(p_display, engineWindow(), False, NoEventMask, &event);
  XSync(p_display, False);
}

void resizeWindow(sf::WindowHandle window, unsigned width, unsigned height) {
  Display* p_display = testDisplay();
  ASSERT_NE(p_display, nullptr) << "cannot open the X display";
  // At the screen's corner, so that it stays on screen to be read back.
  XMoveResizeWindow(p_display, window, 0, 0, width, height);
  XSync(p_display, False);
  // Waits at most 200 times 10 ms for the server to report exactly the requested size, and adds a
  // failure otherwise.
  for (int attempt = 0; attempt < 200; attempt++) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(p_display, window, &attributes) &&
        static_cast<unsigned>(attributes.width) == width &&
        static_cast<unsigned>(attributes.height) == height) {
      return;
    }
    sleepMs(10);
  }
  ADD_FAILURE() << "the X server did not resize the window to " << width << " x " << height;
}

double cpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // Adds user and system time of the whole process, all threads included. For example, 1 s 600000
  // µs plus 0 s 500000 µs gives 1 + 1.1 = 2.1 seconds.
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void sleepMs(int milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

ko::Vector mouseMovedToCell(sf::WindowHandle window, const ko::Letterbox& letterbox,
                            InputRecorder& recorder, sf::Vector2i cell) {
  SCOPED_TRACE(std::to_string(cell.x) + "," + std::to_string(cell.y));
  // The target is the cell's centre, converted from spaces to pixels and then through the
  // letterbox to window coordinates, so any margins around the scaled view are included.
  const ko::Vector at = letterbox.toWindow(ko::spacesToPixels(
      ko::Vector(static_cast<float>(cell.x) + 0.5f, static_cast<float>(cell.y) + 0.5f)));
  xdotool("mousemove --window " + std::to_string(window) + " " +
          std::to_string(static_cast<int>(at.x)) + " " + std::to_string(static_cast<int>(at.y)));
  ko::Vector moved(-1, -1);
  // Each poll clears the recorder and keeps the last MOUSE_MOVED position it sees. It tries at
  // most 100 times, 10 ms apart. If no move arrives, moved stays (-1, -1) and the checks below
  // fail for any cell on the grid.
  for (int attempt = 0; attempt < 100 && moved.x < 0; attempt++) {
    recorder.seen.clear();
    ko::InputManager::getInstance().getInput();
    for (const InputSeen& s : recorder.seen) {
      if (s.mouse_action == ko::MOUSE_MOVED) moved = s.position;
    }
    if (moved.x < 0) sleepMs(10);
  }
  EXPECT_EQ(std::floor(moved.x), cell.x);
  EXPECT_EQ(std::floor(moved.y), cell.y);
  return moved;
}

}  // namespace ko_test
