// Turns the window's keyboard, text and mouse activity into engine events
// once per loop iteration, and translates between the window library's key and
// button codes and the engine's. While started, SIGTERM, SIGINT, SIGHUP and
// SIGXCPU ask the game to end as closing the window does; one that the
// loop has not acted on within 5 s (it is stuck) ends the process with
// status 1 and a log line, unsaved. It uses alarm() and SIGALRM for that.
#pragma once

#include <SFML/Window.hpp>

#include <korvane/EventKeyboard.h>
#include <korvane/EventMouse.h>
#include <korvane/EventText.h>
#include <korvane/Manager.h>
#include <korvane/Vector.h>

namespace ko {

const std::string INPUT_MANAGER = "ko::input_manager";

class InputSource;

class InputManager : public Manager {
 public:
  static InputManager& getInstance();
  InputManager(const InputManager&) = delete;
  void operator=(const InputManager&) = delete;

  // -1 unless the graphics manager has started (it owns the window; a
  // headless one has none, and input then comes from queueWindowEvent).
  // Installs the close-signal handlers (a signal ignored at start stays
  // ignored); shutDown puts the previous ones back.
  int startUp() override;
  void shutDown() override;

  // True exactly for the keyboard, mouse and text event types.
  bool isValid(std::string event_type) const;

  // Delivers the pending window events (a key that types a character
  // gives its keyboard event, then its text event), then one event per
  // held key and held mouse button while the window has the input focus.
  // A window close, or a close signal, sets game over and ends the call
  // at once.
  void getInput();

  // True from a close signal's arrival until getInput acts on it: for code
  // that waits on the window outside the loop (the pause) and must let go.
  bool isCloseRequested() const;

  // Mouse position relative to the window, in cells.
  Vector getMousePosition() const;

  // Headless (the graphics manager started without a window), events come
  // from here instead of a window: each as the window would report it,
  // delivered by the next getInput in the order queued. The keys and
  // buttons held, and the pointer, are as the queued events left them.
  // Ignored with a window.
  void queueWindowEvent(const sf::Event& event);

  // Off by default: games get the first 73 keys (up to BACKSPACE; others
  // arrive as UNDEFINED_KEY) and the mouse's releases, moves and held
  // buttons. On: the keys after BACKSPACE too (Home, End, the keypad,
  // Alt...), and mouse BUTTON_PRESSED and WHEEL_SCROLLED events; the key
  // conversions below follow. Modifiers come on keyboard events either way.
  // Kept across startUp and shutDown.
  void setExtendedInput(bool on);
  bool isExtendedInput() const;

 private:
  InputManager();
  // Delivers what the source has pending, then what it holds.
  void getInput(InputSource& source);
};

// Through the keys in use (see setExtendedInput): a key outside them is
// UNDEFINED_KEY one way and sf::Keyboard::Unknown the other.
Keyboard::Key sfkeyboardToKoKeyboard(sf::Keyboard::Key sf_key);
sf::Keyboard::Key kokeyboardToSfKeyboard(Keyboard::Key ko_key);
// The window library's key for any engine key, extended input on or off:
// for code that makes window events (the test kit); Unknown outside.
sf::Keyboard::Key windowKey(Keyboard::Key ko_key);
Mouse::EventMouseButton sfmouseToKoMouse(sf::Mouse::Button sf_button);
sf::Mouse::Button komouseToSfMouse(Mouse::EventMouseButton ko_button);

}  // namespace ko
