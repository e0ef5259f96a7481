// What can be seen from a cell of a grid whose cells block sight or not.
// The game makes one per map, by value, marks the cells that block sight,
// and computes from the viewer's cell whenever it moves.
//
// Sight is symmetric: from a see-through cell, another see-through cell is
// visible exactly when the first is visible from the second. A see-through
// cell is visible when some line from the centre of the viewer's cell to
// its centre, or one as close to that line as you like, passes no cell
// that blocks sight (a blocking cell spans its whole width or height across
// the line). Cells outside the grid block sight.
#pragma once

#include <cstdint>
#include <vector>

#include <korvane/GridPoint.h>

namespace ko {

class FieldOfView {
 public:
  // Every cell see-through and nothing visible; a size below 1 makes an
  // empty grid.
  FieldOfView(int init_width, int init_height);

  int getWidth() const;
  int getHeight() const;
  bool contains(int x, int y) const;

  // Returns 0 on success, -1 if the cell is outside the grid.
  int setTransparent(int x, int y, bool see_through);
  // False outside the grid.
  bool isTransparent(int x, int y) const;

  // Computes what is visible from (x, y): cells within `radius` cells of
  // it (by straight-line distance; 0 for no limit), the viewer's own cell
  // always; cells that block sight only when `light_walls` is true, and
  // then when any part of their face toward the viewer can be seen.
  // Returns 0 on success, -1 if the cell is outside the grid or the radius
  // is negative (nothing is visible then).
  int compute(int x, int y, int radius = 0, bool light_walls = true);
  // As the last compute left it; false outside the grid.
  bool isVisible(int x, int y) const;

 private:
  // A row of a quadrant still to be scanned, with the slopes (column over
  // depth, as fractions) that bound what reaches it.
  struct Row {
    int depth;
    std::int64_t start_num, start_den, end_num, end_den;
  };
  struct Quadrant;

  void scanQuadrant(const Quadrant& quadrant, int max_depth, int radius, bool light_walls);

  int width, height;
  std::vector<std::uint8_t> transparent;
  std::vector<std::uint8_t> visible;
  std::vector<Row> pending;  // Kept between computes for its capacity.
};

}  // namespace ko
