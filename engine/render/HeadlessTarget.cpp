#include "render/HeadlessTarget.h"

#include <cmath>
#include <utility>

namespace ko {

void HeadlessTarget::start(int columns, int rows, sf::Color clear) {
  drawing_cells = CellFrame(columns, rows, clear);
  shown_cells = drawing_cells;
}

void HeadlessTarget::stop() {
  drawing_cells = CellFrame();
  shown_cells = CellFrame();
}

const CellFrame& HeadlessTarget::shownFrame() const { return shown_cells; }

void HeadlessTarget::beginFrame(sf::Color clear) { drawing_cells.clear(clear); }

int HeadlessTarget::drawCell(const PlacedCell& cell) {
  // The nearest cell: the window draws the box mostly over it.
  drawing_cells.set(static_cast<int>(std::floor(cell.view_pos.x + 0.5f)),
                    static_cast<int>(std::floor(cell.view_pos.y + 0.5f)), cell.ch, cell.color,
                    cell.fill, cell.ink);
  return 0;
}

sf::RenderWindow* HeadlessTarget::drawDirectly() { return nullptr; }

// Cells are in the frame as soon as they are drawn.
void HeadlessTarget::flush() {}

void HeadlessTarget::present() { std::swap(shown_cells, drawing_cells); }

}  // namespace ko
