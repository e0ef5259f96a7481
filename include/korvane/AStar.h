// The cheapest path between two cells of a CostGrid, by A*. The game makes
// one per grid and keeps it for the searches to come, which reuse its
// memory; it reads the grid, which must outlive it, as the grid is when a
// search starts.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <korvane/CostGrid.h>
#include <korvane/GridPoint.h>

namespace ko {

class OpenList;

class AStar {
 public:
  // A step costs the cost of the cell it enters, times `diagonal_cost`
  // for a diagonal step (not above 0 is taken as 1).
  explicit AStar(const CostGrid& init_grid, Moves init_moves = Moves::EIGHT,
                 float diagonal_cost = 1.41f);
  ~AStar();
  AStar(AStar&&) noexcept;

  // Finds the cheapest path from `from` to `to` (to within a thousandth of
  // the cheapest cell's cost, which spares comparing sums that differ only
  // by rounding) and puts its cells in
  // *p_path (if given), from the first step to `to` included: empty when
  // the two are the same cell. FOUND, or NO_PATH, BLOCKED_START,
  // BLOCKED_GOAL, OUT_OF_RANGE (checked in that order from the last), and
  // then *p_path is empty.
  PathStatus find(GridPoint from, GridPoint to, std::vector<GridPoint>* p_path);
  // The cost of the path the last find found; 0 when it found none.
  float getPathCost() const;

 private:
  float estimate(int dx, int dy, float lowest) const;

  const CostGrid& grid;  // Non-owning.
  Moves moves;
  float diagonal;
  float path_cost;
  // Per cell: the cheapest cost found so far and where it came from,
  // valid only where the stamp is this search's, so that a search need
  // not clear them.
  // Side by side, so that a cell's are read in one go from memory.
  struct CellState {
    float best;
    int came_from;
    std::uint32_t stamp;
  };
  std::vector<CellState> states;
  std::uint32_t search;
  // Owning; kept between searches for the memory it has grown.
  std::unique_ptr<OpenList> p_open;
};

}  // namespace ko
