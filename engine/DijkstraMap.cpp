// Dijkstra's algorithm run from the sources outward: a cell's value is the
// cheapest of its neighbours' values plus the cost of stepping from it onto
// that neighbour, which is what a walker there pays to go down the map.
#include <korvane/DijkstraMap.h>

#include <algorithm>

#include "GridSearch.h"

namespace ko {

DijkstraMap::DijkstraMap(const CostGrid& init_grid, Moves init_moves, float diagonal_cost)
    : grid(init_grid), moves(init_moves), diagonal(usableDiagonal(diagonal_cost)) {}

PathStatus DijkstraMap::compute(GridPoint source) {
  return compute(std::vector<GridPoint>{source});
}

PathStatus DijkstraMap::compute(const std::vector<GridPoint>& sources) {
  const std::size_t cells = static_cast<std::size_t>(grid.getWidth()) * grid.getHeight();
  values.assign(cells, UNREACHABLE);
  queued.clear();
  if (sources.empty()) return PathStatus::OUT_OF_RANGE;
  for (GridPoint source : sources) {
    if (!grid.contains(source)) return PathStatus::OUT_OF_RANGE;
    if (grid.getCost(source.x, source.y) == 0) return PathStatus::BLOCKED_GOAL;
  }
  for (GridPoint source : sources) {
    const int index = source.y * grid.getWidth() + source.x;
    values[index] = 0;
    queued.push_back(index);
  }
  spread();
  return PathStatus::FOUND;
}

void DijkstraMap::makeFleeMap(float factor) {
  if (!(factor < 0) || values.empty()) return;
  queued.clear();
  for (std::size_t i = 0; i < values.size(); i++) {
    if (values[i] == UNREACHABLE) continue;
    values[i] *= factor;
    queued.push_back(static_cast<int>(i));
  }
  spread();
}

void DijkstraMap::spread() {
  const int width = grid.getWidth(), height = grid.getHeight();
  GridStep steps[8];
  const int step_count = gridSteps(moves, diagonal, steps);
  const float* costs = grid.data();
  OpenList open;
  for (int index : queued) open.push({values[index], values[index], index});
  queued.clear();
  while (!open.empty()) {
    const OpenCell cell = open.pop();
    if (cell.value > values[cell.index]) continue;
    // A walker steps from the neighbour onto this cell, paying its cost.
    const float step_cost = costs[cell.index];
    const int x = cell.index % width, y = cell.index / width;
    for (int s = 0; s < step_count; s++) {
      const int nx = x + steps[s].dx, ny = y + steps[s].dy;
      if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
      const int next = ny * width + nx;
      if (costs[next] == 0) continue;
      const float value = cell.value + step_cost * steps[s].factor;
      if (values[next] <= value) continue;
      values[next] = value;
      open.push({value, value, next});
    }
  }
}

float DijkstraMap::getValue(int x, int y) const {
  if (!grid.contains(x, y) || values.empty()) return UNREACHABLE;
  return values[static_cast<std::size_t>(y) * grid.getWidth() + x];
}

GridPoint DijkstraMap::stepDownhill(GridPoint from) const {
  const float here = getValue(from.x, from.y);
  if (here == UNREACHABLE) return from;
  GridStep steps[8];
  const int step_count = gridSteps(moves, diagonal, steps);
  GridPoint chosen = from;
  float chosen_total = UNREACHABLE;
  for (int s = 0; s < step_count; s++) {
    const GridPoint next{from.x + steps[s].dx, from.y + steps[s].dy};
    const float value = getValue(next.x, next.y);
    if (value == UNREACHABLE || !(value < here)) continue;
    const float total = value + grid.getCost(next.x, next.y) * steps[s].factor;
    if (total < chosen_total) {
      chosen_total = total;
      chosen = next;
    }
  }
  return chosen;
}

PathStatus DijkstraMap::walkDownhill(GridPoint from, std::vector<GridPoint>* p_path) const {
  if (p_path) p_path->clear();
  if (!grid.contains(from)) return PathStatus::OUT_OF_RANGE;
  if (grid.getCost(from.x, from.y) == 0) return PathStatus::BLOCKED_START;
  if (getValue(from.x, from.y) == UNREACHABLE) return PathStatus::NO_PATH;
  // Each step goes strictly down, so the walk ends.
  for (GridPoint at = from, next = stepDownhill(at); next != at;
       at = next, next = stepDownhill(at)) {
    if (p_path) p_path->push_back(next);
  }
  return PathStatus::FOUND;
}

}  // namespace ko
