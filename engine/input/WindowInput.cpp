/*
 * Forwards each InputSource query to the window or to SFML's global keyboard and mouse state; the
 * window is held by reference and must outlive this object.
 */
#include "input/WindowInput.h"

namespace ko {

WindowInput::WindowInput(sf::Window& input_window) : window(input_window) {}

bool WindowInput::nextEvent(sf::Event& event) { return window.pollEvent(event); }

bool WindowInput::hasFocus() const { return window.hasFocus(); }

bool WindowInput::isHeld(sf::Keyboard::Key key) const { return sf::Keyboard::isKeyPressed(key); }

bool WindowInput::isHeld(sf::Mouse::Button button) const {
  return sf::Mouse::isButtonPressed(button);
}

sf::Vector2i WindowInput::pointer() const { return sf::Mouse::getPosition(window); }

}  // namespace ko
