// The target of a graphics manager started headless: no window, no
// display, no font. Each frame is kept as cells instead, each character in
// the cell nearest to where the window would draw it, for tests to read.
#pragma once

#include <korvane/CellFrame.h>
#include "render/FrameTarget.h"

namespace ko {

class HeadlessTarget : public FrameTarget {
 public:
  // A frame of the grid's size; the first one shown is empty.
  void start(int columns, int rows, sf::Color clear);
  // Forgets both frames.
  void stop();
  // The frame shown by the last present().
  const CellFrame& shownFrame() const;

  void beginFrame(sf::Color clear) override;
  int drawCell(const PlacedCell& cell) override;
  sf::RenderWindow* drawDirectly() override;
  void flush() override;
  void present() override;

 private:
  CellFrame drawing_cells, shown_cells;
};

}  // namespace ko
