#include <korvane/AStar.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "GridSearch.h"

namespace ko {

AStar::AStar(const CostGrid& init_grid, Moves init_moves, float diagonal_cost)
    : grid(init_grid),
      moves(init_moves),
      diagonal(usableDiagonal(diagonal_cost)),
      path_cost(0),
      search(0),
      p_open(std::make_unique<OpenList>()) {}

AStar::~AStar() = default;
AStar::AStar(AStar&&) noexcept = default;

float AStar::getPathCost() const { return path_cost; }

// Never more than the true cost, or the path found would not be the
// cheapest: the fewest steps that reach `to`, each at the lowest cost.
float AStar::estimate(int dx, int dy, float lowest) const {
  dx = std::abs(dx);
  dy = std::abs(dy);
  if (moves == Moves::FOUR) return lowest * static_cast<float>(dx + dy);
  const int diagonals = std::min(dx, dy), straights = std::max(dx, dy) - diagonals;
  if (diagonal >= 1 && diagonal <= 2) {
    return lowest * (static_cast<float>(straights) + diagonal * static_cast<float>(diagonals));
  }
  if (diagonal > 2) return lowest * static_cast<float>(dx + dy);
  return lowest * diagonal * static_cast<float>(std::max(dx, dy));
}

PathStatus AStar::find(GridPoint from, GridPoint to, std::vector<GridPoint>* p_path) {
  path_cost = 0;
  if (p_path) p_path->clear();
  if (!grid.contains(from) || !grid.contains(to)) return PathStatus::OUT_OF_RANGE;
  if (grid.getCost(from.x, from.y) == 0) return PathStatus::BLOCKED_START;
  if (grid.getCost(to.x, to.y) == 0) return PathStatus::BLOCKED_GOAL;
  const int width = grid.getWidth(), height = grid.getHeight();
  const std::size_t cells = static_cast<std::size_t>(width) * height;
  if (states.size() != cells) {
    states.assign(cells, CellState{0, -1, 0});
    search = 0;
  }
  if (++search == 0) {
    for (CellState& state : states) state.stamp = 0;
    search = 1;
  }
  GridStep steps[8];
  const int step_count = gridSteps(moves, diagonal, steps);
  const float* costs = grid.data();
  const float lowest = grid.getLowestCost();
  const int start = from.y * width + from.x, goal = to.y * width + to.x;
  if (!p_open) p_open = std::make_unique<OpenList>();
  OpenList& open = *p_open;
  open.clear();
  states[start] = CellState{0, -1, search};
  // Estimates are compared in steps of a thousandth of the cheapest cell:
  // where many routes cost the same (any order of the same moves across
  // open ground) their sums differ only by rounding, and taking them in
  // that order of noise would expand most of them. Within a step the one
  // nearest the goal goes first, so the search runs along one of them. The
  // path found costs at most one such step more than the cheapest.
  const double quantum = lowest / 1024.0;
  auto priority = [quantum](float estimate_total) {
    return std::floor(static_cast<double>(estimate_total) / quantum);
  };
  open.push({priority(estimate(from.x - to.x, from.y - to.y, lowest)), 0, start});
  while (!open.empty()) {
    const OpenCell cell = open.pop();
    if (cell.value > states[cell.index].best) continue;
    if (cell.index == goal) break;
    const int x = cell.index % width, y = cell.index / width;
    for (int s = 0; s < step_count; s++) {
      const int nx = x + steps[s].dx, ny = y + steps[s].dy;
      if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
      const int next = ny * width + nx;
      const float cost = costs[next];
      if (cost == 0) continue;
      const float value = cell.value + cost * steps[s].factor;
      CellState& state = states[next];
      if (state.stamp == search && state.best <= value) continue;
      state = CellState{value, cell.index, search};
      open.push({priority(value + estimate(nx - to.x, ny - to.y, lowest)), value, next});
    }
  }
  if (states[goal].stamp != search) return PathStatus::NO_PATH;
  path_cost = states[goal].best;
  if (p_path) {
    for (int at = goal; at != start; at = states[at].came_from)
      p_path->push_back({at % width, at / width});
    std::reverse(p_path->begin(), p_path->end());
  }
  return PathStatus::FOUND;
}

}  // namespace ko
