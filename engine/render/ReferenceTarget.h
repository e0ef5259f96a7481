// The per-character reference: each character drawn into the window at
// once, as a box shape and a one-character bold text, two draw calls. It
// is what the batch is checked against, pixel for pixel, and is slow by
// design. Its frames are the window target's (begun, flushed and shown
// there), every character drawn directly through the window, so the two
// can be switched between at any time.
#pragma once

#include "render/FrameTarget.h"
#include "render/WindowTarget.h"

namespace ko {

class ReferenceTarget : public FrameTarget {
 public:
  explicit ReferenceTarget(WindowTarget& window_target);

  void beginFrame(sf::Color clear) override;
  int drawCell(const PlacedCell& cell) override;
  sf::RenderWindow* drawDirectly() override;
  void flush() override;
  void present() override;

 private:
  int drawAtOnce(const PlacedCell& cell);

  WindowTarget& window;
  sf::RectangleShape rectangle;
  sf::Text text;
};

}  // namespace ko
