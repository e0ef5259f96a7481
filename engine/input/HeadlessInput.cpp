/*
 * Replays queued window events: queue() copies each event, updates the held keys, buttons and
 * pointer at once, and appends it; nextEvent() hands events out first in, first out. Because state
 * changes when an event is queued, isHeld() and pointer() report the state after every queued
 * event, including those nextEvent() has not yet returned.
 */
#include "input/HeadlessInput.h"

namespace ko {

void HeadlessInput::queue(const sf::Event& window_event) {
  sf::Event event = window_event;
  switch (event.type) {
    case sf::Event::KeyPressed:
    case sf::Event::KeyReleased:
      // As X reports them: the modifier keys held before this event count.
      event.key.shift |= keys[sf::Keyboard::LShift] || keys[sf::Keyboard::RShift];
      event.key.control |= keys[sf::Keyboard::LControl] || keys[sf::Keyboard::RControl];
      event.key.alt |= keys[sf::Keyboard::LAlt] || keys[sf::Keyboard::RAlt];
      event.key.system |= keys[sf::Keyboard::LSystem] || keys[sf::Keyboard::RSystem];
      // Codes outside the array, such as sf::Keyboard::Unknown, are still queued but change no
      // held state.
      if (event.key.code >= 0 && event.key.code < sf::Keyboard::KeyCount) {
        keys[event.key.code] = event.type == sf::Event::KeyPressed;
      }
      break;
    case sf::Event::MouseButtonPressed:
    case sf::Event::MouseButtonReleased:
      if (event.mouseButton.button >= 0 && event.mouseButton.button < sf::Mouse::ButtonCount) {
        buttons[event.mouseButton.button] = event.type == sf::Event::MouseButtonPressed;
      }
      // Button events also move the pointer, to where they happened.
      pointer_pixel = sf::Vector2i(event.mouseButton.x, event.mouseButton.y);
      break;
    case sf::Event::MouseMoved:
      pointer_pixel = sf::Vector2i(event.mouseMove.x, event.mouseMove.y);
      break;
    case sf::Event::MouseWheelScrolled:
      pointer_pixel = sf::Vector2i(event.mouseWheelScroll.x, event.mouseWheelScroll.y);
      break;
    default:
      break;
  }
  events.push_back(event);
}

// Assigning a fresh object empties the queue, clears both arrays and puts the pointer at (0, 0).
void HeadlessInput::reset() { *this = HeadlessInput(); }

bool HeadlessInput::nextEvent(sf::Event& event) {
  if (events.empty()) return false;
  event = events.front();
  events.pop_front();
  return true;
}

bool HeadlessInput::hasFocus() const { return true; }

bool HeadlessInput::isHeld(sf::Keyboard::Key key) const {
  return key >= 0 && key < sf::Keyboard::KeyCount && keys[key];
}

bool HeadlessInput::isHeld(sf::Mouse::Button button) const {
  return button >= 0 && button < sf::Mouse::ButtonCount && buttons[button];
}

sf::Vector2i HeadlessInput::pointer() const { return pointer_pixel; }

}  // namespace ko
