// Input from the window: its event queue, and the keyboard and mouse as
// the window library reports them.
#pragma once

#include <SFML/Graphics/RenderWindow.hpp>

#include "input/InputSource.h"

namespace ko {

class WindowInput : public InputSource {
 public:
  explicit WindowInput(sf::Window& window);

  bool nextEvent(sf::Event& event) override;
  // The window library reports what is held on the whole display, meant
  // for whichever window has the focus: only ours counts.
  bool hasFocus() const override;
  bool isHeld(sf::Keyboard::Key key) const override;
  bool isHeld(sf::Mouse::Button button) const override;
  sf::Vector2i pointer() const override;

 private:
  sf::Window& window;
};

}  // namespace ko
