// Symmetric shadowcasting: each of the four quadrants around the viewer is
// scanned row by row outward, keeping the range of slopes that still
// reaches the row. Slopes are exact fractions, so the result does not
// depend on rounding; a see-through cell is revealed only when its centre
// lies within the range, which is what makes sight symmetric.
#include <korvane/FieldOfView.h>

#include <algorithm>

namespace ko {

// Maps (depth, column) of a quadrant to the grid: x = origin + depth * dx
// + column * cx, and likewise for y.
struct FieldOfView::Quadrant {
  int origin_x, origin_y;
  int depth_dx, depth_dy, col_dx, col_dy;
};

namespace {

std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
  const std::int64_t quotient = a / b;
  return (a % b != 0 && a < 0) ? quotient - 1 : quotient;
}

}  // namespace

FieldOfView::FieldOfView(int init_width, int init_height)
    : width(std::max(init_width, 0)), height(std::max(init_height, 0)) {
  if (width == 0 || height == 0) width = height = 0;
  transparent.assign(static_cast<std::size_t>(width) * height, 1);
  visible.assign(transparent.size(), 0);
}

int FieldOfView::getWidth() const { return width; }
int FieldOfView::getHeight() const { return height; }

bool FieldOfView::contains(int x, int y) const {
  return x >= 0 && y >= 0 && x < width && y < height;
}

int FieldOfView::setTransparent(int x, int y, bool see_through) {
  if (!contains(x, y)) return -1;
  transparent[static_cast<std::size_t>(y) * width + x] = see_through ? 1 : 0;
  return 0;
}

bool FieldOfView::isTransparent(int x, int y) const {
  return contains(x, y) && transparent[static_cast<std::size_t>(y) * width + x] != 0;
}

bool FieldOfView::isVisible(int x, int y) const {
  return contains(x, y) && visible[static_cast<std::size_t>(y) * width + x] != 0;
}

int FieldOfView::compute(int x, int y, int radius, bool light_walls) {
  std::fill(visible.begin(), visible.end(), 0);
  if (!contains(x, y) || radius < 0) return -1;
  visible[static_cast<std::size_t>(y) * width + x] = 1;
  const int max_depth = radius > 0 ? radius : std::max(width, height);
  const Quadrant quadrants[] = {
      {x, y, 0, -1, 1, 0}, {x, y, 0, 1, 1, 0}, {x, y, 1, 0, 0, 1}, {x, y, -1, 0, 0, 1}};
  for (const Quadrant& quadrant : quadrants) scanQuadrant(quadrant, max_depth, radius, light_walls);
  return 0;
}

void FieldOfView::scanQuadrant(const Quadrant& quadrant, int max_depth, int radius,
                               bool light_walls) {
  const std::int64_t radius_squared = static_cast<std::int64_t>(radius) * radius;
  pending.clear();
  pending.push_back(Row{1, -1, 1, 1, 1});
  while (!pending.empty()) {
    Row row = pending.back();
    pending.pop_back();
    const std::int64_t depth = row.depth;
    // The columns whose cells the slope range touches: depth * slope
    // rounded, ties toward the inside of the range.
    const int min_col =
        static_cast<int>(floorDiv(2 * depth * row.start_num + row.start_den, 2 * row.start_den));
    const int max_col =
        static_cast<int>(-floorDiv(row.end_den - 2 * depth * row.end_num, 2 * row.end_den));
    enum { NONE, WALL, FLOOR } previous = NONE;
    // The cell (x, y) of each column in turn, and the row's slope limits
    // at this depth, kept as they change.
    int x = quadrant.origin_x + row.depth * quadrant.depth_dx + min_col * quadrant.col_dx;
    int y = quadrant.origin_y + row.depth * quadrant.depth_dy + min_col * quadrant.col_dy;
    std::int64_t start_at_depth = depth * row.start_num;
    const std::int64_t end_at_depth = depth * row.end_num;
    for (int col = min_col; col <= max_col; col++, x += quadrant.col_dx, y += quadrant.col_dy) {
      // Outside the grid every cell blocks sight.
      const bool inside = static_cast<unsigned>(x) < static_cast<unsigned>(width) &&
                          static_cast<unsigned>(y) < static_cast<unsigned>(height);
      const std::size_t index = inside ? static_cast<std::size_t>(y) * width + x : 0;
      const bool wall = !inside || transparent[index] == 0;
      if (inside && (radius == 0 || depth * depth + std::int64_t{col} * col <= radius_squared)) {
        if (wall ? light_walls
                 : col * row.start_den >= start_at_depth && col * row.end_den <= end_at_depth) {
          visible[index] = 1;
        }
      }
      if (previous == WALL && !wall) {
        row.start_num = 2 * col - 1;
        row.start_den = 2 * depth;
        start_at_depth = depth * row.start_num;
      }
      if (previous == FLOOR && wall && row.depth < max_depth) {
        pending.push_back(Row{row.depth + 1, row.start_num, row.start_den, 2 * col - 1, 2 * depth});
      }
      previous = wall ? WALL : FLOOR;
    }
    if (previous == FLOOR && row.depth < max_depth) {
      pending.push_back(Row{row.depth + 1, row.start_num, row.start_den, row.end_num, row.end_den});
    }
  }
}

}  // namespace ko
