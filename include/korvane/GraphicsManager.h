// Owns the game window and draws everything as coloured characters on a
// grid of cells, each on a box of the background text colour or of a
// colour of its own.
#pragma once

#include <SFML/Graphics.hpp>
#include <memory>
#include <string>
#include <utility>

#include <korvane/CellFrame.h>
#include <korvane/Color.h>
#include <korvane/Frame.h>
#include <korvane/Ink.h>
#include <korvane/Letterbox.h>
#include <korvane/Manager.h>
#include <korvane/Vector.h>

namespace ko {

class BadTextLog;
class CellText;
class DisplayProbe;
class FrameTarget;
class HeadlessTarget;
class ReferenceTarget;
class WindowTarget;

enum Justification : int {
  LEFT_JUSTIFIED,
  CENTER_JUSTIFIED,
  RIGHT_JUSTIFIED,
};

const int WINDOW_HORIZONTAL_PIXELS_DEFAULT = 1024;
const int WINDOW_VERTICAL_PIXELS_DEFAULT = 768;
const int WINDOW_HORIZONTAL_CHARS_DEFAULT = 80;
const int WINDOW_VERTICAL_CHARS_DEFAULT = 24;
const int WINDOW_STYLE_DEFAULT = sf::Style::Titlebar | sf::Style::Close;
const sf::Color WINDOW_BACKGROUND_COLOR_DEFAULT = sf::Color::Black;
const std::string WINDOW_TITLE_DEFAULT = "Korvane";
const std::string FONT_FILE_DEFAULT = "ko-font.ttf";
const std::string GRAPHICS_MANAGER = "ko::graphics_manager";
// The most vertices one draw call of the batch holds: a cell takes at most
// twelve, so a full 80 x 24 screen (23040) is one call, while a frame of
// any size stays far below what a driver's buffer offsets can address.
const int BATCH_VERTICES_MAX = 12 * 4096;

class GraphicsManager : public Manager {
 public:
  static GraphicsManager& getInstance();
  GraphicsManager(const GraphicsManager&) = delete;
  void operator=(const GraphicsManager&) = delete;
  ~GraphicsManager() override;

  // Loads the font and opens the window; -1, with a log line, if the font
  // cannot be loaded or no display answers.
  int startUp() override;
  void shutDown() override;

  // Each drawing call returns 0, or -1 when there is no window (and the
  // manager is not started headless). Memory running out while a frame is
  // drawn drops that frame (logged once per run): its drawing calls return
  // -1 and swapBuffers leaves the last frame shown.
  int drawCh(Vector world_pos, char ch, Color color) const;
  int drawWCh(Vector world_pos, wchar_t ch, Color color) const;
  // Characters equal to transparent are skipped (0 draws them all).
  int drawString(Vector world_pos, std::string str, Justification just, Color color,
                 char transparent = 0) const;
  // Also -1 for a frame with an empty string.
  int drawFrame(Vector world_pos, Frame frame, bool centered, Color color,
                char transparent = 0) const;
  // The same in any colour: an Ink is a named or an RGB colour, and the
  // colour of the cell's box if it gives one (the background text colour
  // otherwise). A frame's own cell colours (Frame::setColors) win over
  // the one given here. Strings and frames are UTF-8, with either kind of
  // colour: each code point takes one cell, and justification counts code
  // points. Bytes that are not UTF-8 draw U+FFFD each; the first few
  // distinct such strings of a run are logged, each once.
  int drawCh(Vector world_pos, char ch, Ink ink) const;
  int drawWCh(Vector world_pos, wchar_t ch, Ink ink) const;
  int drawString(Vector world_pos, const std::string& str, Justification just, Ink ink,
                 char transparent = 0) const;
  int drawFrame(Vector world_pos, const Frame& frame, bool centered, Ink ink,
                char transparent = 0) const;

  int getHorizontal() const;
  int getVertical() const;
  int getHorizontalPixels() const;
  int getVerticalPixels() const;

  // Shows the frame drawn so far, then clears to the background colour;
  // -1 when there is no window.
  int swapBuffers();
  // Draws into the window what was drawn since the last flush, without
  // showing it, so that the frame can be read back; -1 with no window.
  int flush();

  // Characters are collected into one vertex array per frame and drawn in
  // one call (on by default). Off, each character is drawn at once as a box
  // and a one-character text, two draw calls: the reference the batch is
  // checked against, pixel for pixel. Either way a character whose box and
  // glyph both lie wholly outside the window is left out, since it would
  // draw nothing.
  void setBatching(bool on);
  // Vertices collected and not yet drawn into the window; never more than
  // BATCH_VERTICES_MAX (a bigger frame is drawn in parts, in order).
  int getPendingVertexCount() const;

  // The window, or null. Characters collected so far are drawn into it
  // first, so that SFML drawing through it layers in call order and reading
  // it back sees every character drawn before. Ask again for each use: a
  // pointer kept from earlier does not do this.
  // What it costs: the frame is not kept, so the next one is drawn whole
  // instead of redrawing only what changed, and the rest of this frame
  // goes straight into the window, not over the kept frame, each call of
  // this drawing what was collected since the last. A draw call per call
  // of this: ask for it only in frames that draw through it.
  sf::RenderWindow* getWindow() const;

  // Headless, set before startUp: no window and no display or font are
  // needed, and each frame is kept as cells instead, placed as the window
  // would place them (a character between cells lands in the nearest).
  // Drawing returns 0 as with a window. For tests; off by default.
  void setHeadless(bool on);
  bool isHeadless() const;
  // Headless: the frame shown by the last swapBuffers. Empty otherwise.
  const CellFrame& getCellFrame() const;

  // Fullscreen at the desktop's resolution, or the designed window: the
  // window is opened anew, the same object at the same address. Before
  // startUp it only chooses how the window opens. The grid keeps its
  // designed size in pixels for everything the world sees (charWidth,
  // spacesToPixels, getHorizontalPixels); on screen it is scaled to the
  // largest size that fits, centred, with bars in the background colour,
  // and characters are rasterised at that size. Characters of a frame not
  // yet shown are dropped. Returns 0, or -1 (with a log line) if the new
  // window does not open.
  int setFullscreen(bool on);
  bool isFullscreen() const;
  // A window the person can resize (off by default: the designed window
  // keeps its size). Its grid is letterboxed into any size as in
  // fullscreen, mouse positions mapped to cells the same way; kept across
  // setFullscreen. Returns 0, or -1 (with a log line) once the window is
  // open: set it before startUp.
  int setResizable(bool on);
  bool isResizable() const;
  // Where the grid lies in the window: the whole of the designed window,
  // the centred scaled grid in fullscreen. The window's view is this
  // letterbox's view, so SFML drawing through getWindow() stays in grid
  // pixels (spacesToPixels) and lands scaled on the grid in either mode.
  Letterbox getLetterbox() const;

  // The window's title in UTF-8, WINDOW_TITLE_DEFAULT unless set. Kept across the
  // window being opened anew (setFullscreen), and shown at once if there
  // is a window. The window's X class takes the title the window opens
  // with: set it before startUp for the class too.
  void setWindowTitle(const std::string& title);
  std::string getWindowTitle() const;
  // The window's icon (none by default), kept across the window being
  // opened anew and shown at once if there is a window. From an image, or
  // from an image file (PNG and the other formats sf::Image reads).
  // Return 0, or -1 if the image is empty or the file cannot be read (with
  // a log line); the icon is then left as it was.
  int setWindowIcon(const sf::Image& icon);
  int setWindowIcon(const std::string& image_file);
  // The icon set, or an empty image.
  const sf::Image& getWindowIcon() const;

  void setBackgroundColor(sf::Color new_color);
  sf::Color getBackgroundColor() const;
  void setBackgroundTextColor(sf::Color new_color);
  sf::Color getBackgroundTextColor() const;

 private:
  // Engine parts that only poll, read the mouse or ask whether the window
  // is open use it as it is, without splitting the frame's batch.
  friend class GameManager;
  friend class InputManager;
  friend class Pause;
  sf::RenderWindow* getWindowAsIs() const;
  // A window, or headless and started.
  bool canDraw() const;
  // Whether the window may no longer show the last frame shown (uncovered,
  // or mapped again, since): a pause, which shows no new frames, shows it
  // again then.
  bool frameLostFromWindow();

  // Kept across the window being opened anew, which resets it.
  void setKeyRepeat(bool on);
  // Called by those who take the window's events when one says the window
  // has a new size: the grid is fitted to it at once if nothing of this
  // frame is drawn yet, otherwise when the next frame starts.
  void followWindowSize();

  GraphicsManager();
  int startHeadless();
  // (Re)creates p_window in the current mode with the window settings.
  void openWindow();
  // The designed window, or one scaled down to fit a smaller screen.
  sf::VideoMode windowedMode() const;
  void applyWindowIcon();
  sf::String windowTitle() const;
  // Letterboxes the grid into the window's size as the window library
  // last reported it.
  void fitGridToWindow();
  // Window pixels per grid pixel: 1 in the designed window.
  float scale() const;
  int drawCell(Vector world_pos, sf::Uint32 ch, const Ink& ink, sf::Color box) const;
  sf::Color boxOf(const Ink& ink) const;
  // The code points of text, valid until the next call; text that is not
  // UTF-8 is reported to the log by caller's name.
  CellText cellsOf(const std::string& text, const char* caller) const;
  // The target for the way the manager was started and batching is set.
  void chooseTarget();
  // Fits the grid to a window resized from outside, then begins the frame.
  void startFrame();
  // Indices [first, last) of a row of count cells, one cell apart from
  // world_pos rightwards, that may reach into the window.
  std::pair<int, int> rowInWindow(Vector world_pos, int count) const;

  sf::Font font;
  sf::RenderWindow* p_window;
  std::string window_title;
  // Empty: no icon set.
  sf::Image window_icon;
  int window_horizontal_pixels;
  int window_vertical_pixels;
  int window_horizontal_chars;
  int window_vertical_chars;
  sf::Color background_color;
  sf::Color background_text_color;
  bool batching;
  bool fullscreen;
  bool resizable;
  bool key_repeat;
  Letterbox letterbox;
  // The window size the letterbox was made for: the back buffer's, as
  // far as the window library knows.
  sf::Vector2u fitted_size;
  bool headless;
  std::unique_ptr<HeadlessTarget> p_headless_target;
  std::unique_ptr<WindowTarget> p_window_target;
  std::unique_ptr<ReferenceTarget> p_reference_target;
  // One of the three while started; null otherwise.
  FrameTarget* p_target;
  // Connected from start-up until the window is closed.
  std::unique_ptr<DisplayProbe> p_display_probe;
  std::unique_ptr<BadTextLog> p_bad_text_log;
  // The code points cellsOf() decoded last.
  mutable std::u32string text_cells;
};

// Cell size in pixels and conversions; valid once the graphics manager has
// started.
float charHeight();
float charWidth();
Vector spacesToPixels(Vector spaces);
Vector pixelsToSpaces(Vector pixels);

}  // namespace ko
