// Where the input manager's events, and the state of the keyboard and the
// mouse, come from: the window (WindowInput), or, for a graphics manager
// started headless, the events queued for it (HeadlessInput).
#pragma once

#include <SFML/Window.hpp>

namespace ko {

class InputSource {
 public:
  virtual ~InputSource() = default;

  // Takes the next pending event, as the window would report it; false
  // when there is none.
  virtual bool nextEvent(sf::Event& event) = 0;
  // Whether what is held is meant for the game.
  virtual bool hasFocus() const = 0;
  virtual bool isHeld(sf::Keyboard::Key key) const = 0;
  virtual bool isHeld(sf::Mouse::Button button) const = 0;
  // Where the pointer is, in window pixels.
  virtual sf::Vector2i pointer() const = 0;
};

}  // namespace ko
