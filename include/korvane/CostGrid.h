// The cost of stepping onto each cell of a grid, for the path finders
// (AStar, DijkstraMap), which read it where the game keeps it: the grid
// must outlive them. A cost of 0 blocks the cell.
#pragma once

#include <vector>

#include <korvane/GridPoint.h>

namespace ko {

// Which neighbours a step reaches: the four that share a side, or also the
// four that share a corner.
enum class Moves { FOUR, EIGHT };

// What a path search found. The finders refuse bad arguments with a value
// of their own rather than a path that is wrong.
enum class PathStatus {
  FOUND,
  NO_PATH,        // Every route is blocked.
  BLOCKED_START,  // The start (or a source) is a blocked cell.
  BLOCKED_GOAL,
  OUT_OF_RANGE,  // A cell outside the grid, or no cell at all.
};

class CostGrid {
 public:
  // Every cell costs `cost` (1 unless given); a size below 1 makes an
  // empty grid.
  CostGrid(int init_width, int init_height, float cost = 1.0f);

  int getWidth() const;
  int getHeight() const;
  bool contains(int x, int y) const;
  bool contains(GridPoint cell) const;

  // Returns 0 on success, -1 if the cell is outside the grid or the cost
  // is negative or not a finite number.
  int setCost(int x, int y, float cost);
  // 0 (blocked) outside the grid.
  float getCost(int x, int y) const;
  // The lowest cost above 0 of any cell, 0 when every cell is blocked; for
  // the estimates that steer a search.
  float getLowestCost() const;

  // The costs row after row, for the finders' inner loops.
  const float* data() const;

 private:
  int width, height;
  std::vector<float> costs;
  // The lowest cost, found again only after the cell that had it rose.
  mutable float lowest_cost;
  mutable bool lowest_known;
};

}  // namespace ko
