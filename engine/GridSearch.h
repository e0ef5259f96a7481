// What the path finders share: the steps a move may take, and the open
// lists of cells still to expand, where stale entries are skipped rather
// than updated in place (cheaper than tracking their positions).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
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
  double priority;
  float value;  // The cell's value when queued: stale once it has dropped.
  int index;
};

class OpenList {
 public:
  void clear() { heap.clear(); }
  bool empty() const { return heap.empty(); }
  void push(OpenCell cell) {
    heap.push_back(cell);
    std::push_heap(heap.begin(), heap.end(), Later());
  }
  OpenCell pop() {
    std::pop_heap(heap.begin(), heap.end(), Later());
    const OpenCell cell = heap.back();
    heap.pop_back();
    return cell;
  }

 private:
  // Lowest priority first; among equals the higher value, which in a
  // search toward a goal is the cell nearer to it.
  // A type rather than a function, so that the heap's loops inline it.
  struct Later {
    bool operator()(const OpenCell& a, const OpenCell& b) const {
      return a.priority > b.priority || (a.priority == b.priority && a.value < b.value);
    }
  };
  std::vector<OpenCell> heap;
};

// An open list for searches whose values never drop below the last one
// taken out, as in Dijkstra's algorithm with steps of no negative cost: a
// radix heap, keyed by the bits of the float value mapped to keep their
// order. A cell is moved between buckets at most 32 times, against a
// binary heap's log n swaps on every push and pop; on a 400 x 400 map this
// made a Dijkstra map about twice as fast.
class MonotoneOpenList {
 public:
  bool empty() const { return count == 0; }
  void clear() {
    for (auto& bucket : buckets) bucket.clear();
    count = 0;
    last = 0;
  }
  // `value` must not be below the last popped one.
  void push(float value, int index) {
    const std::uint32_t key = keyOf(value);
    buckets[bucketOf(key)].push_back({key, index});
    count++;
  }
  // The index of a cell of the lowest value, and that value's key.
  std::pair<std::uint32_t, int> pop() {
    if (buckets[0].empty()) refill();
    const Entry entry = buckets[0].back();
    buckets[0].pop_back();
    count--;
    return {entry.key, entry.index};
  }
  static std::uint32_t keyOf(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return (bits & 0x80000000u) ? ~bits : bits | 0x80000000u;
  }

 private:
  struct Entry {
    std::uint32_t key;
    int index;
  };
  int bucketOf(std::uint32_t key) const { return key == last ? 0 : 32 - __builtin_clz(key ^ last); }
  // Takes the lowest non-empty bucket's least key as the new last one and
  // spreads that bucket over the lower ones, the least into bucket 0.
  void refill() {
    int i = 1;
    while (buckets[i].empty()) i++;
    std::uint32_t least = buckets[i][0].key;
    for (const Entry& e : buckets[i]) least = std::min(least, e.key);
    last = least;
    for (const Entry& e : buckets[i]) buckets[bucketOf(e.key)].push_back(e);
    buckets[i].clear();
  }

  std::vector<Entry> buckets[33];
  std::size_t count = 0;
  std::uint32_t last = 0;
};

// An open list for Dijkstra's algorithm when every step costs at least
// `width`: cells are kept in buckets `width` wide, and those of one bucket
// can be finished in any order, since none of them can lower another. Push
// and pop take constant time; the buckets are reused in a ring as wide as
// the dearest step. Values must not be negative.
class BucketOpenList {
 public:
  // Returns false, and is not to be used, when the ring would need more
  // buckets than is sensible (the costs too far apart), or a walk over
  // `cells` cells could count more buckets than a size_t holds exactly.
  bool setUp(float width, float dearest_step, std::size_t cells) {
    if (!(width > 0)) return false;
    const double needed = std::ceil(static_cast<double>(dearest_step) / width) + 2;
    if (!(needed <= MAX_BUCKETS)) return false;
    if (!(static_cast<double>(dearest_step) * static_cast<double>(cells) / width < 1e15)) {
      return false;
    }
    ring = static_cast<std::size_t>(needed);
    if (buckets.size() < ring) buckets.resize(ring);
    for (auto& bucket : buckets) bucket.clear();
    per_width = 1.0f / width;
    current = 0;
    count = 0;
    return true;
  }
  bool empty() const { return count == 0; }
  void push(float value, int index) {
    buckets[bucketOf(value) % ring].push_back(index);
    count++;
  }
  // Takes out a cell of the lowest bucket; false when its entry is stale
  // (its value has dropped into a bucket already finished).
  bool pop(const float* values, int* p_index) {
    while (buckets[current % ring].empty()) current++;
    std::vector<int>& bucket = buckets[current % ring];
    *p_index = bucket.back();
    bucket.pop_back();
    count--;
    return bucketOf(values[*p_index]) == current;
  }

 private:
  static constexpr double MAX_BUCKETS = 1 << 16;
  std::size_t bucketOf(float value) const { return static_cast<std::size_t>(value * per_width); }

  std::vector<std::vector<int>> buckets;
  std::size_t ring = 1;
  float per_width = 1;
  std::size_t current = 0;
  std::size_t count = 0;
};

}  // namespace ko
