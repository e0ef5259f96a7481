// Dijkstra's algorithm run from the sources outward: a cell's value is the
// cheapest of its neighbours' values plus the cost of stepping from it onto
// that neighbour, which is what a walker there pays to go down the map.
#include <korvane/DijkstraMap.h>

#include <algorithm>

#include "GridSearch.h"

namespace ko {

DijkstraMap::DijkstraMap(const CostGrid& init_grid, Moves init_moves, float diagonal_cost)
    : grid(init_grid),
      moves(init_moves),
      diagonal(usableDiagonal(diagonal_cost)),
      p_open(std::make_unique<MonotoneOpenList>()) {}

DijkstraMap::~DijkstraMap() = default;
DijkstraMap::DijkstraMap(DijkstraMap&&) noexcept = default;

PathStatus DijkstraMap::compute(GridPoint source) {
  return compute(std::vector<GridPoint>{source});
}

PathStatus DijkstraMap::compute(const std::vector<GridPoint>& sources) {
  const int width = grid.getWidth(), height = grid.getHeight();
  padded_width = width + 2;
  const std::size_t cells = static_cast<std::size_t>(padded_width) * (height + 2);
  values.assign(cells, UNREACHABLE);
  queued.clear();
  if (sources.empty()) return PathStatus::OUT_OF_RANGE;
  for (GridPoint source : sources) {
    if (!grid.contains(source)) return PathStatus::OUT_OF_RANGE;
    if (grid.getCost(source.x, source.y) == 0) return PathStatus::BLOCKED_GOAL;
  }
  // The costs as they are now, framed by blocked cells so that no step
  // needs a bounds check.
  costs.assign(cells, 0.0f);
  for (int y = 0; y < height; y++) {
    std::copy(grid.data() + static_cast<std::size_t>(y) * width,
              grid.data() + static_cast<std::size_t>(y + 1) * width,
              costs.begin() + paddedIndex(0, y));
  }
  for (GridPoint source : sources) {
    values[paddedIndex(source.x, source.y)] = 0;
    queued.push_back(paddedIndex(source.x, source.y));
  }
  spread(true);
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
  spread(false);
}

int DijkstraMap::paddedIndex(int x, int y) const { return (y + 1) * padded_width + x + 1; }

namespace {

// The steps as moves within the framed grid.
struct FramedSteps {
  int count;
  int offsets[8];
  float factors[8];
};

// Dijkstra's algorithm proper, from whatever `open` holds.
template <typename Queue, typename Pop>
void spreadFrom(Queue& open, Pop pop, const FramedSteps& steps, float* value_of,
                const float* cost_of) {
  while (!open.empty()) {
    int index;
    if (!pop(&index)) continue;
    // A walker steps from the neighbour onto this cell, paying its cost.
    const float here = value_of[index], step_cost = cost_of[index];
    for (int s = 0; s < steps.count; s++) {
      const int next = index + steps.offsets[s];
      if (cost_of[next] == 0) continue;
      const float value = here + step_cost * steps.factors[s];
      if (value_of[next] <= value) continue;
      value_of[next] = value;
      open.push(value, next);
    }
  }
}

}  // namespace

void DijkstraMap::spread(bool from_sources) {
  GridStep grid_steps[8];
  FramedSteps steps;
  steps.count = gridSteps(moves, diagonal, grid_steps);
  for (int s = 0; s < steps.count; s++) {
    steps.offsets[s] = grid_steps[s].dy * padded_width + grid_steps[s].dx;
    steps.factors[s] = grid_steps[s].factor;
  }
  float* value_of = values.data();
  const float* cost_of = costs.data();
  // From sources, all at 0, the buckets serve when the costs allow; a flee
  // map starts from values spread far apart, which the radix heap takes.
  const float cheapest_step = moves == Moves::EIGHT ? std::min(1.0f, diagonal) : 1.0f;
  const float dearest_step = moves == Moves::EIGHT ? std::max(1.0f, diagonal) : 1.0f;
  if (!p_buckets) p_buckets = std::make_unique<BucketOpenList>();
  const float widest = *std::max_element(costs.begin(), costs.end()) * dearest_step;
  if (from_sources &&
      p_buckets->setUp(grid.getLowestCost() * cheapest_step, widest, values.size())) {
    BucketOpenList& open = *p_buckets;
    for (int index : queued) open.push(value_of[index], index);
    queued.clear();
    spreadFrom(
        open, [&](int* p_index) { return open.pop(value_of, p_index); }, steps, value_of, cost_of);
    return;
  }
  if (!p_open) p_open = std::make_unique<MonotoneOpenList>();
  MonotoneOpenList& open = *p_open;
  open.clear();
  for (int index : queued) open.push(value_of[index], index);
  queued.clear();
  spreadFrom(
      open,
      [&](int* p_index) {
        const std::pair<std::uint32_t, int> cell = open.pop();
        *p_index = cell.second;
        return cell.first == MonotoneOpenList::keyOf(value_of[cell.second]);
      },
      steps, value_of, cost_of);
}

float DijkstraMap::getValue(int x, int y) const {
  if (!grid.contains(x, y) || values.empty()) return UNREACHABLE;
  return values[paddedIndex(x, y)];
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
    const float total = value + costs[paddedIndex(next.x, next.y)] * steps[s].factor;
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
