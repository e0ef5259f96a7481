#include <korvane/GraphicsManager.h>

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>

#include <korvane/LogManager.h>
#include <korvane/utility.h>
#include "BadTextLog.h"
#include "CellText.h"
#include "StderrDiversion.h"
#include "render/CellQuads.h"
#include "render/HeadlessTarget.h"
#include "render/ReferenceTarget.h"
#include "render/WindowTarget.h"
#include "render/platform/DisplayProbe.h"
#include "render/platform/FrameMemory.h"

namespace ko {

namespace {

// How far, in pixels, a cell's box or glyph may reach from the cell's
// corner: the box is offset by less than a cell, and no glyph of a text
// font reaches several character sizes from its origin. Only used to skip
// long runs of cells far outside the window cheaply; cells nearer are
// culled by their real extents.
float cellReach(float scale) {
  return 2 * std::max(charWidth(), charHeight()) * scale + 4.f * glyphSize(scale);
}

}  // namespace

GraphicsManager::GraphicsManager()
    : p_window(nullptr),
      window_title(WINDOW_TITLE_DEFAULT),
      window_horizontal_pixels(0),
      window_vertical_pixels(0),
      window_horizontal_chars(0),
      window_vertical_chars(0),
      background_color(WINDOW_BACKGROUND_COLOR_DEFAULT),
      background_text_color(WINDOW_BACKGROUND_COLOR_DEFAULT),
      batching(true),
      fullscreen(false),
      resizable(false),
      key_repeat(true),
      headless(false),
      p_headless_target(std::make_unique<HeadlessTarget>()),
      p_window_target(std::make_unique<WindowTarget>(font, letterbox)),
      p_reference_target(std::make_unique<ReferenceTarget>(*p_window_target)),
      p_target(nullptr),
      p_display_probe(std::make_unique<DisplayProbe>()),
      p_bad_text_log(std::make_unique<BadTextLog>()) {
  setType(GRAPHICS_MANAGER);
}

GraphicsManager::~GraphicsManager() {
  if (p_window != nullptr) {
    p_window->close();
    delete p_window;
    p_window = nullptr;
  }
}

GraphicsManager& GraphicsManager::getInstance() {
  static GraphicsManager graphics_manager;
  return graphics_manager;
}

int GraphicsManager::startUp() {
  if (p_window != nullptr || (headless && isStarted())) {
    return 0;
  }
  if (headless) return startHeadless();
  // Only a regular file: the font reader would wait for ever on a FIFO.
  if (!isRegularFile(FONT_FILE_DEFAULT)) {
    LogManager::getInstance().writeLog("unable to load font %s: missing or not a regular file",
                                       FONT_FILE_DEFAULT.c_str());
    return -1;
  }
  if (!font.loadFromFile(FONT_FILE_DEFAULT)) {
    LogManager::getInstance().writeLog("unable to load font %s: not a font it can read",
                                       FONT_FILE_DEFAULT.c_str());
    return -1;
  }
  // Held until the window is closed: see DisplayProbe.
  const std::string display_problem = p_display_probe->connect();
  if (!display_problem.empty()) {
    LogManager::getInstance().writeLog("%s", display_problem.c_str());
    return -1;
  }
  keepFreedMemoryForFrames();
  window_horizontal_chars = WINDOW_HORIZONTAL_CHARS_DEFAULT;
  window_vertical_chars = WINDOW_VERTICAL_CHARS_DEFAULT;
  window_horizontal_pixels = WINDOW_HORIZONTAL_PIXELS_DEFAULT;
  window_vertical_pixels = WINDOW_VERTICAL_PIXELS_DEFAULT;
  p_window = new sf::RenderWindow();
  chooseTarget();
  openWindow();
  return Manager::startUp();
}

void GraphicsManager::openWindow() {
  // Where the OpenGL offers no swap control the window library says so on
  // standard error at every window opened (and sets vertical sync as it
  // opens one); the log is the place for it.
  ErrStreamCapture remarks;
  // No depth or stencil buffer: without them the software renderer takes
  // its fast paths for upright rectangles, which every cell is, and a
  // frame of every cell changing takes a quarter less.
  const sf::ContextSettings settings(0, 0);
  if (fullscreen) {
    p_window->create(sf::VideoMode::getDesktopMode(), windowTitle(), sf::Style::Fullscreen,
                     settings);
  } else {
    p_window->create(windowedMode(), windowTitle(),
                     WINDOW_STYLE_DEFAULT | (resizable ? sf::Style::Resize : 0), settings);
  }
  applyWindowIcon();
  p_window->setMouseCursorVisible(false);
  p_window->setVerticalSyncEnabled(true);
  p_window->setKeyRepeatEnabled(key_repeat);
  StderrDiversion::logEachLine("window: ", remarks.end());
  const sf::Vector2u size = p_window->getSize();
  if (!fullscreen) {
    // The library centres the window vertically by the screen's width, which
    // on a wide screen puts its bottom off screen; a window manager, if
    // any, places it anyway.
    const sf::VideoMode desktop = sf::VideoMode::getDesktopMode();
    p_window->setPosition(
        sf::Vector2i(std::max(0, static_cast<int>(desktop.width) - static_cast<int>(size.x)) / 2,
                     std::max(0, static_cast<int>(desktop.height) - static_cast<int>(size.y)) / 2));
  }
  fitGridToWindow();
  p_window_target->attach(*p_window, *p_display_probe);
  startFrame();
}

sf::VideoMode GraphicsManager::windowedMode() const {
  const sf::VideoMode desktop = sf::VideoMode::getDesktopMode();
  const float width = static_cast<float>(window_horizontal_pixels);
  const float height = static_cast<float>(window_vertical_pixels);
  // On a screen smaller than the designed window, part of it would lie off
  // screen: the window shrinks to fit, keeping the grid's shape, and the
  // grid is scaled down into it. A screen that reports no size is taken
  // as large enough.
  float fit = 1;
  if (desktop.width > 0 && desktop.height > 0) {
    fit = std::min({1.f, static_cast<float>(desktop.width) / width,
                    static_cast<float>(desktop.height) / height});
  }
  const auto side = [fit](float designed) {
    return static_cast<unsigned int>(std::max(1L, std::lround(designed * fit)));
  };
  return sf::VideoMode(std::min(side(width), std::max(1u, desktop.width)),
                       std::min(side(height), std::max(1u, desktop.height)), 32);
}

void GraphicsManager::fitGridToWindow() {
  fitted_size = p_window->getSize();
  letterbox = Letterbox(static_cast<int>(fitted_size.x), static_cast<int>(fitted_size.y),
                        window_horizontal_pixels, window_vertical_pixels);
  p_window->setView(letterbox.getView());
  // A one-character text fetches these two glyphs before its own; fetching
  // them first here gives the glyph page the same layout either way.
  font.getGlyph(U'x', glyphSize(scale()), true);
  font.getGlyph(U' ', glyphSize(scale()), true);
}

void GraphicsManager::followWindowSize() {
  if (p_window == nullptr || p_window->getSize() == fitted_size) return;
  // Characters collected or composed so far are laid out for the old size.
  if (p_window_target->frameBegun()) return;
  startFrame();
}

int GraphicsManager::setFullscreen(bool on) {
  if (p_window == nullptr) {
    fullscreen = on;
    return 0;
  }
  if (on == fullscreen) return 0;
  fullscreen = on;
  openWindow();
  if (!p_window->isOpen()) {
    LogManager::getInstance().writeLog(
        "GraphicsManager::setFullscreen(): cannot open the %s window",
        on ? "fullscreen" : "designed");
    return -1;
  }
  const sf::Vector2u size = p_window->getSize();
  p_window->clear(background_color);
  LogManager::getInstance().writeLog("GraphicsManager::setFullscreen(): %s, %u x %u pixels",
                                     on ? "fullscreen" : "windowed", size.x, size.y);
  return 0;
}

bool GraphicsManager::isFullscreen() const { return fullscreen; }

int GraphicsManager::setResizable(bool on) {
  if (p_window != nullptr) {
    LogManager::getInstance().writeLog(
        "GraphicsManager::setResizable(): the window is open; set it before startUp");
    return -1;
  }
  resizable = on;
  return 0;
}

bool GraphicsManager::isResizable() const { return resizable; }

Letterbox GraphicsManager::getLetterbox() const { return letterbox; }

float GraphicsManager::scale() const { return letterbox.getScale(); }

void GraphicsManager::setKeyRepeat(bool on) {
  key_repeat = on;
  if (p_window != nullptr) p_window->setKeyRepeatEnabled(on);
}

void GraphicsManager::shutDown() {
  if (p_window != nullptr) {
    p_window->close();
  }
  Manager::shutDown();
  delete p_window;
  p_window = nullptr;
  p_display_probe->release();
  p_window_target->detach();
  p_headless_target->stop();
  p_target = nullptr;
}

int GraphicsManager::startHeadless() {
  // The window's grid and pixel size, so that every conversion between
  // cells and pixels comes out as with a window.
  window_horizontal_chars = WINDOW_HORIZONTAL_CHARS_DEFAULT;
  window_vertical_chars = WINDOW_VERTICAL_CHARS_DEFAULT;
  window_horizontal_pixels = WINDOW_HORIZONTAL_PIXELS_DEFAULT;
  window_vertical_pixels = WINDOW_VERTICAL_PIXELS_DEFAULT;
  p_headless_target->start(window_horizontal_chars, window_vertical_chars, background_color);
  chooseTarget();
  return Manager::startUp();
}

int GraphicsManager::drawCh(Vector world_pos, char ch, Color color) const {
  return drawCh(world_pos, ch, Ink(color));
}

int GraphicsManager::drawWCh(Vector world_pos, wchar_t ch, Color color) const {
  return drawWCh(world_pos, ch, Ink(color));
}

int GraphicsManager::drawCh(Vector world_pos, char ch, Ink ink) const {
  // Through the default locale, as a one-character text would convert it.
  return drawCell(world_pos, sf::String(ch)[0], ink, boxOf(ink));
}

int GraphicsManager::drawWCh(Vector world_pos, wchar_t ch, Ink ink) const {
  return drawCell(world_pos, sf::String(ch)[0], ink, boxOf(ink));
}

sf::Color GraphicsManager::boxOf(const Ink& ink) const {
  return ink.hasBox() ? ink.getBox() : background_text_color;
}

int GraphicsManager::drawCell(Vector world_pos, sf::Uint32 ch, const Ink& ink,
                              sf::Color box) const {
  if (p_target == nullptr) return -1;
  return p_target->drawCell({worldToView(world_pos), ch, ink.getNamed(), box, ink.getRgb()});
}

CellText GraphicsManager::cellsOf(const std::string& text, const char* caller) const {
  // ASCII, nearly all text, is its own code points: read in place.
  if (isAscii(text)) return CellText(text);
  if (!decodeUtf8(text, &text_cells)) p_bad_text_log->report(caller, text);
  return CellText(text_cells);
}

std::pair<int, int> GraphicsManager::rowInWindow(Vector world_pos, int count) const {
  // The cell grid drops what falls outside it by itself.
  if (p_window == nullptr) return {0, count};
  // Cell i's corner is first + i * step in pixels, and clip coordinates are
  // affine in pixels, so on each axis the cells that may reach the window
  // are those whose corner's clip coordinate lies within the window widened
  // by the reach: an interval of i.
  const Vector first_grid = spacesToPixels(worldToView(world_pos));
  const Vector first(first_grid.x * scale(), first_grid.y * scale());
  // From the cell size, not as the difference of two far-off corners,
  // which floats hold too coarsely.
  const Vector step_pixels(charWidth() * scale(), 0);
  const sf::View view = windowPixelView(p_window->getView(), scale());
  const float* m = view.getTransform().getMatrix();
  const double reach = cellReach(scale());
  double lo = 0, hi = count;
  for (int k = 0; k < 2; ++k) {
    const double start = double{m[k]} * first.x + double{m[4 + k]} * first.y + m[12 + k];
    const double step = double{m[k]} * step_pixels.x + double{m[4 + k]} * step_pixels.y;
    const double widen = 1 + reach * (std::fabs(m[k]) + std::fabs(m[4 + k]));
    if (step == 0) {
      if (std::fabs(start) > widen) return {0, 0};
      continue;
    }
    const double a = (-widen - start) / step, b = (widen - start) / step;
    lo = std::max(lo, std::floor(std::min(a, b)) - 1);
    hi = std::min(hi, std::ceil(std::max(a, b)) + 2);
  }
  // Positions too large for the arithmetic: leave every cell to the exact
  // test.
  if (!std::isfinite(lo) || !std::isfinite(hi)) return {0, count};
  if (lo >= hi) return {0, 0};
  return {static_cast<int>(lo), static_cast<int>(hi)};
}

int GraphicsManager::drawString(Vector world_pos, std::string str, Justification just, Color color,
                                char transparent) const {
  return drawString(world_pos, str, just, Ink(color), transparent);
}

int GraphicsManager::drawString(Vector world_pos, const std::string& str, Justification just,
                                Ink ink, char transparent) const {
  if (!canDraw()) {
    return -1;
  }
  const CellText cells = cellsOf(str, "GraphicsManager::drawString()");
  const int length = static_cast<int>(cells.size());
  Vector start = world_pos;
  if (just == CENTER_JUSTIFIED) {
    start.x = world_pos.x - static_cast<float>(length / 2);
  } else if (just == RIGHT_JUSTIFIED) {
    start.x = world_pos.x - static_cast<float>(length);
  }
  const char32_t skipped = static_cast<unsigned char>(transparent);
  const sf::Color box = boxOf(ink);
  const std::pair<int, int> shown = rowInWindow(start, length);
  for (int i = shown.first; i < shown.second; i++) {
    const char32_t ch = cells[static_cast<std::size_t>(i)];
    if (ch != skipped) {
      drawCell(Vector(start.x + static_cast<float>(i), start.y), ch, ink, box);
    }
  }
  return 0;
}

int GraphicsManager::drawFrame(Vector world_pos, Frame frame, bool centered, Color color,
                               char transparent) const {
  return drawFrame(world_pos, frame, centered, Ink(color), transparent);
}

int GraphicsManager::drawFrame(Vector world_pos, const Frame& frame, bool centered, Ink ink,
                               char transparent) const {
  const std::string frame_str = frame.getString();
  if (!canDraw() || frame_str.empty()) {
    return -1;
  }
  const CellText cells = cellsOf(frame_str, "GraphicsManager::drawFrame()");
  const std::vector<Ink>& own_colors = frame.getColors();
  const char32_t skipped = static_cast<unsigned char>(transparent);
  const int width = frame.getWidth();
  const int height = frame.getHeight();
  const int x_offset = centered ? width / 2 : 0;
  const int y_offset = centered ? height / 2 : 0;
  for (int y = 0; y < height; y++) {
    const Vector row_start(world_pos.x - static_cast<float>(x_offset),
                           world_pos.y - static_cast<float>(y_offset) + static_cast<float>(y));
    const std::pair<int, int> shown = rowInWindow(row_start, width);
    for (int x = shown.first; x < shown.second; x++) {
      // A hand-built frame may hold fewer characters than its size claims;
      // its missing cells are left undrawn.
      const std::size_t index = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                static_cast<std::size_t>(x);
      if (index >= cells.size()) {
        return 0;
      }
      const char32_t ch = cells[index];
      if (transparent != 0 && ch == skipped) continue;
      const bool own = index < own_colors.size() && own_colors[index].isSet();
      const Ink& cell_ink = own ? own_colors[index] : ink;
      // A cell colour without a box of its own keeps the box asked for.
      const sf::Color box = cell_ink.hasBox() ? cell_ink.getBox() : boxOf(ink);
      drawCell(Vector(row_start.x + static_cast<float>(x), row_start.y), ch, cell_ink, box);
    }
  }
  return 0;
}

int GraphicsManager::getHorizontal() const { return window_horizontal_chars; }
int GraphicsManager::getVertical() const { return window_vertical_chars; }
int GraphicsManager::getHorizontalPixels() const { return window_horizontal_pixels; }
int GraphicsManager::getVerticalPixels() const { return window_vertical_pixels; }

bool GraphicsManager::frameLostFromWindow() { return p_window_target->frameLost(); }

int GraphicsManager::swapBuffers() {
  // Not flush(): a frame shown needs nothing that reading it back does.
  if (p_target == nullptr) return -1;
  p_target->present();
  try {
    startFrame();
  } catch (const std::bad_alloc&) {
    p_window_target->dropFrame();
  }
  return 0;
}

int GraphicsManager::flush() {
  if (p_target == nullptr) return -1;
  p_target->flush();
  return 0;
}

void GraphicsManager::startFrame() {
  if (p_window != nullptr && p_window->getSize() != fitted_size) {
    // Resized from outside (a window manager, the user): the grid follows,
    // letterboxed as in fullscreen, and the next frame is drawn whole.
    fitGridToWindow();
    p_window_target->windowResized();
  }
  p_target->beginFrame(background_color);
}

void GraphicsManager::chooseTarget() {
  if (p_window == nullptr) {
    p_target = p_headless_target.get();
  } else if (batching) {
    p_target = p_window_target.get();
  } else {
    p_target = p_reference_target.get();
  }
}

void GraphicsManager::setBatching(bool on) {
  batching = on;
  if (p_target != nullptr) chooseTarget();
}

int GraphicsManager::getPendingVertexCount() const { return p_window_target->pendingVertexCount(); }

sf::RenderWindow* GraphicsManager::getWindow() const {
  if (p_target != nullptr) p_target->drawDirectly();
  return p_window;
}

sf::RenderWindow* GraphicsManager::getWindowAsIs() const { return p_window; }

bool GraphicsManager::canDraw() const { return p_target != nullptr; }

void GraphicsManager::setHeadless(bool on) { headless = on; }
bool GraphicsManager::isHeadless() const { return headless; }
const CellFrame& GraphicsManager::getCellFrame() const { return p_headless_target->shownFrame(); }

void GraphicsManager::setWindowTitle(const std::string& title) {
  window_title = title;
  if (p_window != nullptr) p_window->setTitle(windowTitle());
}

sf::String GraphicsManager::windowTitle() const {
  return sf::String::fromUtf8(window_title.begin(), window_title.end());
}

std::string GraphicsManager::getWindowTitle() const { return window_title; }

int GraphicsManager::setWindowIcon(const sf::Image& icon) {
  if (icon.getSize().x == 0 || icon.getSize().y == 0) return -1;
  window_icon = icon;
  applyWindowIcon();
  return 0;
}

int GraphicsManager::setWindowIcon(const std::string& image_file) {
  sf::Image icon;
  // Only a regular file: the image reader would wait for ever on a FIFO.
  if (!isRegularFile(image_file) || !icon.loadFromFile(image_file)) {
    LogManager::getInstance().writeLog("GraphicsManager::setWindowIcon(): cannot read icon %s",
                                       image_file.c_str());
    return -1;
  }
  return setWindowIcon(icon);
}

const sf::Image& GraphicsManager::getWindowIcon() const { return window_icon; }

void GraphicsManager::applyWindowIcon() {
  if (p_window == nullptr || window_icon.getSize().x == 0) return;
  p_window->setIcon(window_icon.getSize().x, window_icon.getSize().y, window_icon.getPixelsPtr());
}

void GraphicsManager::setBackgroundColor(sf::Color new_color) { background_color = new_color; }
sf::Color GraphicsManager::getBackgroundColor() const { return background_color; }
void GraphicsManager::setBackgroundTextColor(sf::Color new_color) {
  background_text_color = new_color;
}
sf::Color GraphicsManager::getBackgroundTextColor() const { return background_text_color; }

float charHeight() {
  const GraphicsManager& graphics_manager = GraphicsManager::getInstance();
  return static_cast<float>(graphics_manager.getVerticalPixels()) /
         static_cast<float>(graphics_manager.getVertical());
}

float charWidth() {
  const GraphicsManager& graphics_manager = GraphicsManager::getInstance();
  return static_cast<float>(graphics_manager.getHorizontalPixels()) /
         static_cast<float>(graphics_manager.getHorizontal());
}

Vector spacesToPixels(Vector spaces) {
  return Vector(spaces.x * charWidth(), spaces.y * charHeight());
}

Vector pixelsToSpaces(Vector pixels) {
  return Vector(pixels.x / charWidth(), pixels.y / charHeight());
}

}  // namespace ko
