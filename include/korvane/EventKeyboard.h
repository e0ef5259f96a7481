// Keyboard events from the input manager, and the engine's own key codes.
#pragma once

#include <korvane/Event.h>

namespace ko {

const std::string KEYBOARD_EVENT = "ko::keyboard";

enum EventKeyboardAction : int {
  UNDEFINED_KEYBOARD_ACTION = -1,
  KEY_PRESSED,
  KEY_RELEASED,
  KEY_DOWN,
};

namespace Keyboard {
// Values are fixed: each names exactly one window-library key (see the
// input manager's tables).
// Of a fixed type, so that a value outside the table is one the key
// conversions can refuse rather than undefined.
enum Key : int {
  UNDEFINED_KEY = -1,
  SPACE,
  RETURN,
  ESCAPE,
  TAB,
  Left,
  Right,
  Up,
  Down,
  PAUSE,
  DASH,
  PLUS,
  TILDE,
  PERIOD,
  COMMA,
  SLASH,
  EQUAL,
  BACKSLASH,
  MULTIPLY,
  QUOTE,
  SEMICOLON,
  LEFTCONTROL,
  RIGHTCONTROL,
  LEFTSHIFT,
  RIGHTSHIFT,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Num1,
  Num2,
  Num3,
  Num4,
  Num5,
  Num6,
  Num7,
  Num8,
  Num9,
  Num0,
  BACKSPACE,
  // Delivered only with extended input on (InputManager::setExtendedInput);
  // otherwise these keys arrive as UNDEFINED_KEY. SFML does not tell the
  // keypad's Enter from the main one: both are RETURN. The keypad's + and *
  // are PLUS and MULTIPLY above.
  HOME,
  END,
  PAGEUP,
  PAGEDOWN,
  INSERT,
  DELETE,
  Numpad0,
  Numpad1,
  Numpad2,
  Numpad3,
  Numpad4,
  Numpad5,
  Numpad6,
  Numpad7,
  Numpad8,
  Numpad9,
  SUBTRACT,
  DIVIDE,
  LEFTALT,
  RIGHTALT,
};

// Modifier keys held with a key, as a set of bits.
enum Modifier : int {
  NO_MODIFIER = 0,
  SHIFT_MODIFIER = 1,
  CONTROL_MODIFIER = 2,
  ALT_MODIFIER = 4,
  // The Windows, Command or Super key.
  SYSTEM_MODIFIER = 8,
};
}  // namespace Keyboard

class EventKeyboard : public Event {
 public:
  EventKeyboard();

  void setKey(Keyboard::Key new_key);
  Keyboard::Key getKey() const;
  void setKeyboardAction(EventKeyboardAction new_action);
  EventKeyboardAction getKeyboardAction() const;

  // The modifier keys held as the key was pressed, released or found
  // held: Keyboard::Modifier bits, either side's key counting.
  void setModifiers(int new_modifiers);
  int getModifiers() const;
  bool isShiftHeld() const;
  bool isControlHeld() const;
  bool isAltHeld() const;
  bool isSystemHeld() const;

 private:
  Keyboard::Key key_val;
  EventKeyboardAction keyboard_action;
  int modifiers;
};

}  // namespace ko
