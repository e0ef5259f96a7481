/*
 * Drives the engine from a test by turning calls into window events. Each input method builds an
 * sf::Event with key codes, modifier flags or pixel positions as a window would report them, and
 * queues it on the input manager for the next iteration that runSteps runs. The read-back methods
 * all go through the graphics manager's cell frame, and getLogLines reads the log file again.
 * runSteps runs nothing until startUp has succeeded.
 */
#include <korvane/TestKit.h>

#include <SFML/Window/Event.hpp>
#include <cmath>
#include <cstdlib>
#include <fstream>

#include <korvane/GameManager.h>
#include <korvane/GraphicsManager.h>
#include <korvane/InputManager.h>
#include <korvane/LogManager.h>
#include <korvane/Random.h>
#include <korvane/WorldManager.h>
#include <korvane/utility.h>

namespace ko {

namespace {

void queueKey(Keyboard::Key key, bool pressed, int modifiers) {
  // Value-initialised so every field not set below is zero or false. Each modifier bit sets only
  // its own flag: SHIFT_MODIFIER | CONTROL_MODIFIER sets shift and control and leaves alt and
  // system false.
  sf::Event event{};
  event.type = pressed ? sf::Event::KeyPressed : sf::Event::KeyReleased;
  // The real key whether or not the game takes it: the input manager
  // decides, as with a window.
  event.key.code = windowKey(key);
  event.key.shift = (modifiers & Keyboard::SHIFT_MODIFIER) != 0;
  event.key.control = (modifiers & Keyboard::CONTROL_MODIFIER) != 0;
  event.key.alt = (modifiers & Keyboard::ALT_MODIFIER) != 0;
  event.key.system = (modifiers & Keyboard::SYSTEM_MODIFIER) != 0;
  InputManager::getInstance().queueWindowEvent(event);
}

// The pixel where the pointer sits for the mouse's current position.
sf::Vector2i pointerPixel() {
  // Button and wheel events carry the mouse position the input manager holds when they are queued,
  // rounded to the nearest pixel.
  const Vector cell = InputManager::getInstance().getMousePosition();
  const Vector pixels = spacesToPixels(cell);
  return sf::Vector2i(static_cast<int>(std::lround(pixels.x)),
                      static_cast<int>(std::lround(pixels.y)));
}

}  // namespace

TestKit::TestKit(unsigned int new_seed) : seed(new_seed), started(false) {
  // The managers are destroyed in the reverse order of their first use:
  // the log first, so that it outlives the others as in a game's main.
  LogManager::getInstance();
  GraphicsManager::getInstance();
  WorldManager::getInstance();
}

TestKit::~TestKit() {
  // Runs even when startUp failed or was never called. Headless is then switched off, so the
  // graphics manager does not stay headless for whatever runs next in the process.
  GameManager::getInstance().shutDown();
  GraphicsManager::getInstance().setHeadless(false);
}

int TestKit::startUp() {
  // Before anything opens the audio device: tests stay silent, and need
  // no sound card.
  setenv("ALSOFT_DRIVERS", "null", 1);
  // Set before the game manager starts the other managers, so the graphics manager starts without
  // a window.
  GraphicsManager::getInstance().setHeadless(true);
  // Both generators are seeded before start-up, so anything drawn while the managers start already
  // follows the seed.
  srand(seed);
  Random::shared().setSeed(seed);
  if (GameManager::getInstance().startUp() != 0) return -1;
  // Set only once start-up has succeeded; from then on each line is in the file when getLogLines
  // reads it.
  LogManager::getInstance().setFlush(true);
  started = true;
  return 0;
}

int TestKit::runSteps(int n) {
  GameManager& game_manager = GameManager::getInstance();
  int run = 0;
  // Checked before each iteration. With n = 5 and a game that ends during the third iteration, 3
  // is returned. An n of 0 or less runs nothing.
  while (run < n && started && !game_manager.getGameOver()) {
    game_manager.runIteration();
    run++;
  }
  return run;
}

void TestKit::pressKey(Keyboard::Key key) { pressKey(key, Keyboard::NO_MODIFIER); }
void TestKit::releaseKey(Keyboard::Key key) { releaseKey(key, Keyboard::NO_MODIFIER); }
void TestKit::tapKey(Keyboard::Key key) { tapKey(key, Keyboard::NO_MODIFIER); }

void TestKit::pressKey(Keyboard::Key key, int modifiers) { queueKey(key, true, modifiers); }
void TestKit::releaseKey(Keyboard::Key key, int modifiers) { queueKey(key, false, modifiers); }

void TestKit::tapKey(Keyboard::Key key, int modifiers) {
  // The press is queued before the release, so both are delivered in one iteration.
  pressKey(key, modifiers);
  releaseKey(key, modifiers);
}

void TestKit::enterText(const std::string& text) {
  // One event per code point, so "é" (two bytes) queues a single event.
  for (char32_t c : utf8ToCodePoints(text)) {
    sf::Event event{};
    event.type = sf::Event::TextEntered;
    event.text.unicode = c;
    InputManager::getInstance().queueWindowEvent(event);
  }
}

void TestKit::moveMouse(Vector cell) {
  // The cell's top-left corner in pixels, which may be fractional.
  const Vector pixels = spacesToPixels(cell);
  sf::Event event{};
  event.type = sf::Event::MouseMoved;
  // Rounded up: the first whole pixel inside the cell.
  event.mouseMove.x = static_cast<int>(std::ceil(pixels.x));
  event.mouseMove.y = static_cast<int>(std::ceil(pixels.y));
  InputManager::getInstance().queueWindowEvent(event);
}

void TestKit::queueButton(Mouse::EventMouseButton button, bool pressed) {
  sf::Event event{};
  event.type = pressed ? sf::Event::MouseButtonPressed : sf::Event::MouseButtonReleased;
  event.mouseButton.button = komouseToSfMouse(button);
  const sf::Vector2i pixel = pointerPixel();
  event.mouseButton.x = pixel.x;
  event.mouseButton.y = pixel.y;
  InputManager::getInstance().queueWindowEvent(event);
}

void TestKit::pressButton(Mouse::EventMouseButton button) { queueButton(button, true); }
void TestKit::releaseButton(Mouse::EventMouseButton button) { queueButton(button, false); }

void TestKit::scrollWheel(float delta, Mouse::Wheel wheel) {
  sf::Event event{};
  event.type = sf::Event::MouseWheelScrolled;
  event.mouseWheelScroll.wheel =
      wheel == Mouse::HORIZONTAL_WHEEL ? sf::Mouse::HorizontalWheel : sf::Mouse::VerticalWheel;
  event.mouseWheelScroll.delta = delta;
  const sf::Vector2i pixel = pointerPixel();
  event.mouseWheelScroll.x = pixel.x;
  event.mouseWheelScroll.y = pixel.y;
  InputManager::getInstance().queueWindowEvent(event);
}

void TestKit::click(Vector cell, Mouse::EventMouseButton button) {
  moveMouse(cell);
  pressButton(button);
  releaseButton(button);
}

std::vector<std::string> TestKit::getRows() const { return getFrame().getRows(); }
std::string TestKit::getRow(int row) const { return getFrame().getRow(row); }
CellFrame::Cell TestKit::getCell(int col, int row) const { return getFrame().get(col, row); }
std::vector<std::string> TestKit::getRowsUtf8() const { return getFrame().getRowsUtf8(); }
std::string TestKit::getRowUtf8(int row) const { return getFrame().getRowUtf8(row); }
Color TestKit::getColor(int col, int row) const { return getCell(col, row).color; }
sf::Color TestKit::getInk(int col, int row) const { return getCell(col, row).ink; }
sf::Color TestKit::getBox(int col, int row) const { return getCell(col, row).box; }
// Every read-back reads whatever frame the graphics manager holds at the moment of the call.
const CellFrame& TestKit::getFrame() const { return GraphicsManager::getInstance().getCellFrame(); }

std::vector<std::string> TestKit::getLogLines() const {
  std::vector<std::string> lines;
  // The file is read from its start on each call. A missing file gives an empty vector.
  std::ifstream file(LOGFILE_DEFAULT);
  std::string line;
  while (std::getline(file, line)) lines.push_back(line);
  return lines;
}

}  // namespace ko
