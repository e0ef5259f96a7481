// For every cell of a CostGrid, the cost of the cheapest walk from it to
// the nearest of some sources: what monsters roll down to approach the
// player, or, turned into a flee map, to run from them. The game makes one
// per grid and computes it again when the sources move; it reads the grid,
// which must outlive it, as the grid is when computed.
#pragma once

#include <limits>
#include <memory>
#include <vector>

#include <korvane/CostGrid.h>
#include <korvane/GridPoint.h>

namespace ko {

class MonotoneOpenList;
class BucketOpenList;

class DijkstraMap {
 public:
  static constexpr float UNREACHABLE = std::numeric_limits<float>::infinity();

  // Steps cost as AStar's do: the cost of the cell entered, times
  // `diagonal_cost` for a diagonal step (not above 0 is taken as 1).
  explicit DijkstraMap(const CostGrid& init_grid, Moves init_moves = Moves::EIGHT,
                       float diagonal_cost = 1.41f);
  ~DijkstraMap();
  DijkstraMap(DijkstraMap&&) noexcept;

  // Computes every cell's value from the sources, each 0. FOUND, or
  // OUT_OF_RANGE if there is no source or one is outside the grid,
  // BLOCKED_GOAL if one is a blocked cell; every cell is UNREACHABLE then.
  PathStatus compute(const std::vector<GridPoint>& sources);
  PathStatus compute(GridPoint source);

  // Turns the values into a flee map: each reached cell's value times
  // `factor` (below 0; -1.2 is usual), then lowered wherever a walk to a
  // cheaper cell pays. Rolling down it leads away from the sources, yet
  // around them rather than into a dead end. Does nothing when factor is
  // not below 0.
  void makeFleeMap(float factor = -1.2f);

  // UNREACHABLE outside the grid and where no walk reaches a source.
  float getValue(int x, int y) const;
  // The neighbour to step onto to go down the map: the one with the least
  // value plus cost of the step, if its value is below this cell's; else
  // the cell itself (a source, a bottom, or a cell outside or unreached).
  GridPoint stepDownhill(GridPoint from) const;
  // The cells of the walk down the map from `from` to where it stops (a
  // source on a map as computed), `from` left out. FOUND, or OUT_OF_RANGE,
  // BLOCKED_START if `from` is blocked, NO_PATH if it is unreached.
  PathStatus walkDownhill(GridPoint from, std::vector<GridPoint>* p_path) const;

 private:
  void spread(bool from_sources);
  int paddedIndex(int x, int y) const;

  const CostGrid& grid;  // Non-owning.
  Moves moves;
  float diagonal;
  // Per cell, in a grid one cell wider on every side than the game's.
  int padded_width = 0;
  std::vector<float> values;
  std::vector<float> costs;  // As the game's grid was when computed.
  std::vector<int> queued;   // Cells whose values spread() spreads from.
  // Owning; kept between computes for the memory they have grown.
  std::unique_ptr<MonotoneOpenList> p_open;
  std::unique_ptr<BucketOpenList> p_buckets;
};

}  // namespace ko
