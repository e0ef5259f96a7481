// What the path finders share: the steps a move may take, and the open
// list of cells still to expand, a binary heap with stale entries skipped
// rather than updated in place (cheaper than tracking heap positions).
#pragma once

#include <algorithm>
#include <vector>

#include <korvane/CostGrid.h>

namespace ko {

struct GridStep {
  int dx, dy;
  float factor;  // Times the cost of the cell stepped onto.
};

// The steps for `moves`, orthogonal ones first; returns how many.
inline int gridSteps(Moves moves, float diagonal_cost, GridStep steps[8]) {
  const GridStep all[8] = {{0, -1, 1},
                           {1, 0, 1},
                           {0, 1, 1},
                           {-1, 0, 1},
                           {1, -1, diagonal_cost},
                           {1, 1, diagonal_cost},
                           {-1, 1, diagonal_cost},
                           {-1, -1, diagonal_cost}};
  const int count = moves == Moves::EIGHT ? 8 : 4;
  std::copy(all, all + count, steps);
  return count;
}

// A diagonal cost that is not above 0, or not a number, is taken as 1.
inline float usableDiagonal(float diagonal_cost) {
  return diagonal_cost > 0 && diagonal_cost < 1e30f ? diagonal_cost : 1.0f;
}

struct OpenCell {
  float priority;
  float value;  // The cell's value when queued: stale once it has dropped.
  int index;
};

class OpenList {
 public:
  void clear() { heap.clear(); }
  bool empty() const { return heap.empty(); }
  void push(OpenCell cell) {
    heap.push_back(cell);
    std::push_heap(heap.begin(), heap.end(), later);
  }
  OpenCell pop() {
    std::pop_heap(heap.begin(), heap.end(), later);
    const OpenCell cell = heap.back();
    heap.pop_back();
    return cell;
  }

 private:
  // Lowest priority first; among equals the higher value, which in a
  // search toward a goal is the cell nearer to it.
  static bool later(const OpenCell& a, const OpenCell& b) {
    return a.priority > b.priority || (a.priority == b.priority && a.value < b.value);
  }
  std::vector<OpenCell> heap;
};

}  // namespace ko
