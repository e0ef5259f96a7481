/*
 * Holds one keyboard event: a key, an action and a bitmask of modifiers. It starts with an
 * undefined key and action, no modifiers, and the KEYBOARD_EVENT type. Each getter returns what
 * the matching setter stored.
 */
#include <korvane/EventKeyboard.h>

namespace ko {

EventKeyboard::EventKeyboard()
    : key_val(Keyboard::UNDEFINED_KEY),
      keyboard_action(UNDEFINED_KEYBOARD_ACTION),
      modifiers(Keyboard::NO_MODIFIER) {
  setType(KEYBOARD_EVENT);
}

void EventKeyboard::setKey(Keyboard::Key new_key) { key_val = new_key; }
Keyboard::Key EventKeyboard::getKey() const { return key_val; }

void EventKeyboard::setKeyboardAction(EventKeyboardAction new_action) {
  keyboard_action = new_action;
}
EventKeyboardAction EventKeyboard::getKeyboardAction() const { return keyboard_action; }

// Replaces the whole mask rather than adding a flag, so callers combining modifiers must OR them
// before this call.
void EventKeyboard::setModifiers(int new_modifiers) { modifiers = new_modifiers; }
int EventKeyboard::getModifiers() const { return modifiers; }
// Each query tests only its own flag with a bitwise AND, so other set bits do not affect it.
bool EventKeyboard::isShiftHeld() const { return (modifiers & Keyboard::SHIFT_MODIFIER) != 0; }
bool EventKeyboard::isControlHeld() const { return (modifiers & Keyboard::CONTROL_MODIFIER) != 0; }
bool EventKeyboard::isAltHeld() const { return (modifiers & Keyboard::ALT_MODIFIER) != 0; }
bool EventKeyboard::isSystemHeld() const { return (modifiers & Keyboard::SYSTEM_MODIFIER) != 0; }

}  // namespace ko
