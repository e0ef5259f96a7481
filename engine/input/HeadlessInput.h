// Input without a window, for a graphics manager started headless: the
// events queued, delivered in order, and the keyboard and mouse as those
// events left them. Always has the focus.
#pragma once

#include <deque>

#include "input/InputSource.h"

namespace ko {

class HeadlessInput : public InputSource {
 public:
  // Queues an event, and holds or lets go of the key or button it names,
  // or moves the pointer, at once. A key event gets the modifiers of the
  // modifier keys held before it added, as from a window.
  void queue(const sf::Event& window_event);
  // Nothing queued, nothing held, the pointer at the origin.
  void reset();

  bool nextEvent(sf::Event& event) override;
  bool hasFocus() const override;
  bool isHeld(sf::Keyboard::Key key) const override;
  bool isHeld(sf::Mouse::Button button) const override;
  sf::Vector2i pointer() const override;

 private:
  std::deque<sf::Event> events;
  bool keys[sf::Keyboard::KeyCount] = {};
  bool buttons[sf::Mouse::ButtonCount] = {};
  sf::Vector2i pointer_pixel;
};

}  // namespace ko
