#include <korvane/InputManager.h>

#include <signal.h>
#include <unistd.h>

#include <cstring>

#include <korvane/GameManager.h>
#include <korvane/GraphicsManager.h>
#include <korvane/LogManager.h>
#include <korvane/utility.h>
#include "input/HeadlessInput.h"
#include "input/WindowInput.h"

namespace ko {

namespace {

// Indexed by engine key value; each names exactly one window-library key,
// so the table serves both directions. The first DESIGNED_KEY_COUNT are the
// keys every game gets; the rest only with extended input.
// clang-format off
const sf::Keyboard::Key KEY_TABLE[] = {
    sf::Keyboard::Space,     sf::Keyboard::Enter,     sf::Keyboard::Escape,
    sf::Keyboard::Tab,       sf::Keyboard::Left,      sf::Keyboard::Right,
    sf::Keyboard::Up,        sf::Keyboard::Down,      sf::Keyboard::Pause,
    sf::Keyboard::Hyphen,    sf::Keyboard::Add,       sf::Keyboard::Tilde,
    sf::Keyboard::Period,    sf::Keyboard::Comma,     sf::Keyboard::Slash,
    sf::Keyboard::Equal,     sf::Keyboard::Backslash, sf::Keyboard::Multiply,
    sf::Keyboard::Quote,     sf::Keyboard::Semicolon, sf::Keyboard::LControl,
    sf::Keyboard::RControl,  sf::Keyboard::LShift,    sf::Keyboard::RShift,
    sf::Keyboard::F1,        sf::Keyboard::F2,        sf::Keyboard::F3,
    sf::Keyboard::F4,        sf::Keyboard::F5,        sf::Keyboard::F6,
    sf::Keyboard::F7,        sf::Keyboard::F8,        sf::Keyboard::F9,
    sf::Keyboard::F10,       sf::Keyboard::F11,       sf::Keyboard::F12,
    sf::Keyboard::A,         sf::Keyboard::B,         sf::Keyboard::C,
    sf::Keyboard::D,         sf::Keyboard::E,         sf::Keyboard::F,
    sf::Keyboard::G,         sf::Keyboard::H,         sf::Keyboard::I,
    sf::Keyboard::J,         sf::Keyboard::K,         sf::Keyboard::L,
    sf::Keyboard::M,         sf::Keyboard::N,         sf::Keyboard::O,
    sf::Keyboard::P,         sf::Keyboard::Q,         sf::Keyboard::R,
    sf::Keyboard::S,         sf::Keyboard::T,         sf::Keyboard::U,
    sf::Keyboard::V,         sf::Keyboard::W,         sf::Keyboard::X,
    sf::Keyboard::Y,         sf::Keyboard::Z,         sf::Keyboard::Num1,
    sf::Keyboard::Num2,      sf::Keyboard::Num3,      sf::Keyboard::Num4,
    sf::Keyboard::Num5,      sf::Keyboard::Num6,      sf::Keyboard::Num7,
    sf::Keyboard::Num8,      sf::Keyboard::Num9,      sf::Keyboard::Num0,
    sf::Keyboard::Backspace,
    sf::Keyboard::Home,      sf::Keyboard::End,       sf::Keyboard::PageUp,
    sf::Keyboard::PageDown,  sf::Keyboard::Insert,    sf::Keyboard::Delete,
    sf::Keyboard::Numpad0,   sf::Keyboard::Numpad1,   sf::Keyboard::Numpad2,
    sf::Keyboard::Numpad3,   sf::Keyboard::Numpad4,   sf::Keyboard::Numpad5,
    sf::Keyboard::Numpad6,   sf::Keyboard::Numpad7,   sf::Keyboard::Numpad8,
    sf::Keyboard::Numpad9,   sf::Keyboard::Subtract,  sf::Keyboard::Divide,
    sf::Keyboard::LAlt,      sf::Keyboard::RAlt,
};
// clang-format on
const int KEY_COUNT = static_cast<int>(sizeof(KEY_TABLE) / sizeof(KEY_TABLE[0]));
const int DESIGNED_KEY_COUNT = Keyboard::BACKSPACE + 1;
static_assert(sizeof(KEY_TABLE) / sizeof(KEY_TABLE[0]) == Keyboard::RIGHTALT + 1,
              "one window-library key per engine key");

// Games written for the first keys and mouse actions only never see the
// others: they would read a new key or a press as one they know.
bool extended_input = false;

int keysInUse() { return extended_input ? KEY_COUNT : DESIGNED_KEY_COUNT; }

// The modifier bits a window key event carries.
int modifiersOf(const sf::Event::KeyEvent& key) {
  return (key.shift ? Keyboard::SHIFT_MODIFIER : 0) |
         (key.control ? Keyboard::CONTROL_MODIFIER : 0) | (key.alt ? Keyboard::ALT_MODIFIER : 0) |
         (key.system ? Keyboard::SYSTEM_MODIFIER : 0);
}

// The modifier bits for what the source holds, either side's key counting.
int heldModifiers(const InputSource& source) {
  sf::Event::KeyEvent held{};
  held.shift = source.isHeld(sf::Keyboard::LShift) || source.isHeld(sf::Keyboard::RShift);
  held.control = source.isHeld(sf::Keyboard::LControl) || source.isHeld(sf::Keyboard::RControl);
  held.alt = source.isHeld(sf::Keyboard::LAlt) || source.isHeld(sf::Keyboard::RAlt);
  held.system = source.isHeld(sf::Keyboard::LSystem) || source.isHeld(sf::Keyboard::RSystem);
  return modifiersOf(held);
}

// Window pixels to cells, through where the grid lies in the window.
Vector eventPixelsToSpaces(int x, int y) {
  const Letterbox letterbox = GraphicsManager::getInstance().getLetterbox();
  return pixelsToSpaces(letterbox.toGrid(Vector(static_cast<float>(x), static_cast<float>(y))));
}

// The ways a desktop or a terminal asks a program to end: logout or a
// closed terminal, Ctrl+C, kill; and a CPU time limit reached, which leaves
// time to end properly before the hard limit kills.
struct CloseSignal {
  int number;
  const char* name;
};
const CloseSignal CLOSE_SIGNALS[] = {
    {SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}, {SIGHUP, "SIGHUP"}, {SIGXCPU, "SIGXCPU"}};
const int CLOSE_SIGNAL_COUNT = static_cast<int>(sizeof(CLOSE_SIGNALS) / sizeof(CLOSE_SIGNALS[0]));

// The number of the close signal not yet acted on, 0 for none. The handler
// only records it; the game loop acts on it in its input poll.
volatile sig_atomic_t pending_close_signal = 0;
struct sigaction previous_actions[CLOSE_SIGNAL_COUNT];
bool close_handlers_installed = false;

// A loop stuck outside the input poll (inside a graphics driver waiting for
// ever, say) never acts on a close signal. The first signal it has not
// acted on arms an alarm; if the signal is still pending when it rings,
// the process ends from the alarm's handler.
const unsigned int CLOSE_WATCHDOG_SECONDS = 5;
struct sigaction previous_alarm_action;

const char* closeSignalName(int number) {
  for (const CloseSignal& close_signal : CLOSE_SIGNALS) {
    if (close_signal.number == number) return close_signal.name;
  }
  return "a signal";
}

void recordCloseSignal(int number) {
  // A later signal before the loop acted keeps the first one's deadline.
  if (pending_close_signal == 0) alarm(CLOSE_WATCHDOG_SECONDS);
  pending_close_signal = number;
}

// Only async-signal-safe calls: the stuck loop may hold any lock (the
// heap's, the log stream's, the driver's), so nothing that takes one can
// run here. That leaves the game unsaved; what is left is a line in the
// log, written past the stream's buffer, and an exit status that says the
// game did not end properly.
void closeUnanswered(int) {
  const int number = pending_close_signal;
  if (number == 0) return;
  static_assert(CLOSE_WATCHDOG_SECONDS < 10, "one digit in the line");
  const char seconds[] = {static_cast<char>('0' + CLOSE_WATCHDOG_SECONDS), '\0'};
  char line[160] = "InputManager: ";
  const char* const parts[] = {closeSignalName(number), " not acted on within ", seconds,
                               " s, the game is stuck; ending without saving"};
  for (const char* part : parts) std::strncat(line, part, sizeof line - std::strlen(line) - 1);
  LogManager::writeLogFromSignalHandler(line);
  _exit(1);
}

void installCloseHandlers() {
  pending_close_signal = 0;
  // Started twice: the saved actions are already the ones to put back.
  if (close_handlers_installed) return;
  struct sigaction action {};
  action.sa_handler = recordCloseSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  struct sigaction watchdog = action;
  watchdog.sa_handler = closeUnanswered;
  sigaction(SIGALRM, &watchdog, &previous_alarm_action);
  for (int i = 0; i < CLOSE_SIGNAL_COUNT; i++) {
    sigaction(CLOSE_SIGNALS[i].number, nullptr, &previous_actions[i]);
    // Started with the signal ignored (nohup, a background job): keep it so.
    if (previous_actions[i].sa_handler == SIG_IGN) continue;
    sigaction(CLOSE_SIGNALS[i].number, &action, nullptr);
  }
  close_handlers_installed = true;
}

void restoreCloseHandlers() {
  if (!close_handlers_installed) return;
  for (int i = 0; i < CLOSE_SIGNAL_COUNT; i++) {
    sigaction(CLOSE_SIGNALS[i].number, &previous_actions[i], nullptr);
  }
  alarm(0);
  sigaction(SIGALRM, &previous_alarm_action, nullptr);
  close_handlers_installed = false;
}

// Headless, the keyboard and mouse are what the queued window events made
// of them.
HeadlessInput headless_input;

// Started without a window (p_window, the graphics manager's), which only
// a headless graphics manager does.
bool runsHeadless(const sf::RenderWindow* p_window) {
  const GraphicsManager& graphics_manager = GraphicsManager::getInstance();
  return graphics_manager.isStarted() && p_window == nullptr && graphics_manager.isHeadless();
}

}  // namespace

InputManager::InputManager() { setType(INPUT_MANAGER); }

InputManager& InputManager::getInstance() {
  static InputManager input_manager;
  return input_manager;
}

int InputManager::startUp() {
  GraphicsManager& graphics_manager = GraphicsManager::getInstance();
  headless_input.reset();
  if (runsHeadless(graphics_manager.getWindowAsIs())) {
    installCloseHandlers();
    return Manager::startUp();
  }
  if (!graphics_manager.isStarted() || graphics_manager.getWindowAsIs() == nullptr) {
    return -1;
  }
  // Holding is reported by polling each iteration instead of by repeats.
  graphics_manager.setKeyRepeat(false);
  installCloseHandlers();
  return Manager::startUp();
}

void InputManager::shutDown() {
  Manager::shutDown();
  restoreCloseHandlers();
  headless_input.reset();
  GraphicsManager::getInstance().setKeyRepeat(true);
}

bool InputManager::isValid(std::string event_type) const {
  return event_type == KEYBOARD_EVENT || event_type == MOUSE_EVENT || event_type == TEXT_EVENT;
}

void InputManager::getInput() {
  GraphicsManager& graphics_manager = GraphicsManager::getInstance();
  sf::RenderWindow* p_window = graphics_manager.getWindowAsIs();
  if (!graphics_manager.isStarted()) return;
  if (p_window != nullptr) {
    WindowInput window_input(*p_window);
    getInput(window_input);
  } else if (runsHeadless(p_window)) {
    getInput(headless_input);
  }
}

void InputManager::getInput(InputSource& source) {
  // Reused for every event of this call: each branch sets only its fields.
  EventKeyboard keyboard_event;
  EventMouse mouse_event;
  EventText text_event;

  sf::Event event;
  for (;;) {
    // A close signal counts as a close event at this point of the queue.
    // Looked at before each event, since a handler may have waited for one
    // (the pause does).
    if (pending_close_signal != 0) {
      LogManager::getInstance().writeLog("InputManager::getInput(): received %s, closing",
                                         closeSignalName(pending_close_signal));
      pending_close_signal = 0;
      alarm(0);
      GameManager::getInstance().setGameOver(true);
      return;
    }
    if (!source.nextEvent(event)) break;
    switch (event.type) {
      case sf::Event::Closed:
        GameManager::getInstance().setGameOver(true);
        return;
      case sf::Event::KeyPressed:
        keyboard_event.setKey(sfkeyboardToKoKeyboard(event.key.code));
        keyboard_event.setKeyboardAction(KEY_PRESSED);
        keyboard_event.setModifiers(modifiersOf(event.key));
        onEvent(&keyboard_event);
        break;
      case sf::Event::KeyReleased:
        keyboard_event.setKeyboardAction(KEY_RELEASED);
        keyboard_event.setKey(sfkeyboardToKoKeyboard(event.key.code));
        keyboard_event.setModifiers(modifiersOf(event.key));
        onEvent(&keyboard_event);
        break;
      case sf::Event::TextEntered:
        // An input method may hand over anything; a value that is no
        // character would only reach a game as garbage.
        if (!isCodePoint(event.text.unicode)) break;
        text_event.setCodePoint(event.text.unicode);
        onEvent(&text_event);
        break;
      case sf::Event::MouseButtonReleased:
        mouse_event.setMouseAction(BUTTON_RELEASED);
        mouse_event.setMouseButton(sfmouseToKoMouse(event.mouseButton.button));
        mouse_event.setMousePosition(eventPixelsToSpaces(event.mouseButton.x, event.mouseButton.y));
        onEvent(&mouse_event);
        break;
      case sf::Event::MouseButtonPressed:
        if (!extended_input) break;
        mouse_event.setMouseAction(BUTTON_PRESSED);
        mouse_event.setMouseButton(sfmouseToKoMouse(event.mouseButton.button));
        mouse_event.setMousePosition(eventPixelsToSpaces(event.mouseButton.x, event.mouseButton.y));
        onEvent(&mouse_event);
        break;
      case sf::Event::MouseWheelScrolled:
        if (!extended_input) break;
        mouse_event.setMouseAction(WHEEL_SCROLLED);
        mouse_event.setMouseButton(Mouse::UNDEFINED_MOUSE_BUTTON);
        mouse_event.setWheel(event.mouseWheelScroll.wheel == sf::Mouse::HorizontalWheel
                                 ? Mouse::HORIZONTAL_WHEEL
                                 : Mouse::VERTICAL_WHEEL);
        mouse_event.setWheelDelta(event.mouseWheelScroll.delta);
        mouse_event.setMousePosition(
            eventPixelsToSpaces(event.mouseWheelScroll.x, event.mouseWheelScroll.y));
        onEvent(&mouse_event);
        break;
      case sf::Event::MouseMoved:
        mouse_event.setMouseAction(MOUSE_MOVED);
        mouse_event.setMousePosition(eventPixelsToSpaces(event.mouseMove.x, event.mouseMove.y));
        onEvent(&mouse_event);
        break;
      case sf::Event::Resized:
        // Before any later pointer event is mapped to cells.
        GraphicsManager::getInstance().followWindowSize();
        break;
      default:
        break;
    }
  }

  // Keys released while another window had the focus never reach ours:
  // they simply stop being held.
  if (!source.hasFocus()) return;

  const int held_modifiers = heldModifiers(source);
  for (int key = 0; key < keysInUse(); key++) {
    if (source.isHeld(KEY_TABLE[key])) {
      keyboard_event.setKey(static_cast<Keyboard::Key>(key));
      keyboard_event.setKeyboardAction(KEY_DOWN);
      keyboard_event.setModifiers(held_modifiers);
      onEvent(&keyboard_event);
    }
  }

  const Mouse::EventMouseButton buttons[] = {Mouse::LEFT_BUTTON, Mouse::RIGHT_BUTTON,
                                             Mouse::MIDDLE_BUTTON};
  for (Mouse::EventMouseButton button : buttons) {
    if (source.isHeld(komouseToSfMouse(button))) {
      const sf::Vector2i pixel_pos = source.pointer();
      mouse_event.setMouseButton(button);
      mouse_event.setMouseAction(BUTTON_DOWN);
      mouse_event.setMousePosition(eventPixelsToSpaces(pixel_pos.x, pixel_pos.y));
      onEvent(&mouse_event);
    }
  }
}

bool InputManager::isCloseRequested() const { return pending_close_signal != 0; }

void InputManager::queueWindowEvent(const sf::Event& event) {
  if (!runsHeadless(GraphicsManager::getInstance().getWindowAsIs())) return;
  headless_input.queue(event);
}

Vector InputManager::getMousePosition() const {
  sf::RenderWindow* p_window = GraphicsManager::getInstance().getWindowAsIs();
  if (p_window == nullptr && !runsHeadless(p_window)) {
    return Vector();
  }
  const sf::Vector2i pixel_pos =
      p_window != nullptr ? WindowInput(*p_window).pointer() : headless_input.pointer();
  return eventPixelsToSpaces(pixel_pos.x, pixel_pos.y);
}

void InputManager::setExtendedInput(bool on) { extended_input = on; }
bool InputManager::isExtendedInput() const { return extended_input; }

Keyboard::Key sfkeyboardToKoKeyboard(sf::Keyboard::Key sf_key) {
  for (int key = 0; key < keysInUse(); key++) {
    if (KEY_TABLE[key] == sf_key) {
      return static_cast<Keyboard::Key>(key);
    }
  }
  return Keyboard::UNDEFINED_KEY;
}

sf::Keyboard::Key kokeyboardToSfKeyboard(Keyboard::Key ko_key) {
  if (ko_key >= keysInUse()) return sf::Keyboard::Unknown;
  return windowKey(ko_key);
}

sf::Keyboard::Key windowKey(Keyboard::Key ko_key) {
  if (ko_key < 0 || ko_key >= KEY_COUNT) return sf::Keyboard::Unknown;
  return KEY_TABLE[ko_key];
}

Mouse::EventMouseButton sfmouseToKoMouse(sf::Mouse::Button sf_button) {
  switch (sf_button) {
    case sf::Mouse::Right:
      return Mouse::RIGHT_BUTTON;
    case sf::Mouse::Middle:
      return Mouse::MIDDLE_BUTTON;
    default:
      // Left, and the extra buttons the engine does not know.
      return Mouse::LEFT_BUTTON;
  }
}

sf::Mouse::Button komouseToSfMouse(Mouse::EventMouseButton ko_button) {
  switch (ko_button) {
    case Mouse::RIGHT_BUTTON:
      return sf::Mouse::Right;
    case Mouse::MIDDLE_BUTTON:
      return sf::Mouse::Middle;
    default:
      return sf::Mouse::Left;
  }
}

}  // namespace ko
