/*
 * Holds a float cost per cell, row-major, where 0 means blocked, as the path searches treat it. It
 * also caches the lowest positive cost, which setCost keeps up to date where it can and
 * getLowestCost rescans when it cannot.
 */
#include <korvane/CostGrid.h>

#include <algorithm>
#include <cmath>

namespace ko {

CostGrid::CostGrid(int init_width, int init_height, float cost)
    : width(std::max(init_width, 0)),
      height(std::max(init_height, 0)),
      lowest_cost(0),
      lowest_known(false) {
  // A zero in either dimension collapses both, so an empty grid has no cells.
  if (width == 0 || height == 0) width = height = 0;
  // A non-finite or negative starting cost becomes 0, making every cell blocked.
  if (!std::isfinite(cost) || cost < 0) cost = 0;
  costs.assign(static_cast<std::size_t>(width) * height, cost);
}

int CostGrid::getWidth() const { return width; }
int CostGrid::getHeight() const { return height; }

bool CostGrid::contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
bool CostGrid::contains(GridPoint cell) const { return contains(cell.x, cell.y); }

int CostGrid::setCost(int x, int y, float cost) {
  // A rejected cost leaves the cell as it was.
  if (!contains(x, y) || !std::isfinite(cost) || cost < 0) return -1;
  float& cell = costs[static_cast<std::size_t>(y) * width + x];
  if (lowest_known) {
    if (cost > 0 && (lowest_cost == 0 || cost < lowest_cost)) {
      lowest_cost = cost;
    } else if (cell == lowest_cost && cost != cell) {
      lowest_known = false;
    }
  }
  cell = cost;
  return 0;
}

float CostGrid::getCost(int x, int y) const {
  return contains(x, y) ? costs[static_cast<std::size_t>(y) * width + x] : 0.0f;
}

float CostGrid::getLowestCost() const {
  if (!lowest_known) {
    lowest_cost = 0;
    for (float cost : costs) {
      // Blocked cells are skipped; a grid that is all 0 gives 0.
      if (cost > 0 && (lowest_cost == 0 || cost < lowest_cost)) lowest_cost = cost;
    }
    lowest_known = true;
  }
  return lowest_cost;
}

const float* CostGrid::data() const { return costs.data(); }

}  // namespace ko
