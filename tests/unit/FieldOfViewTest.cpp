// Field of view: pictures of a few rooms, the errors, and two properties on
// random maps: it equals a brute-force reference that tests sight line by
// line, and it is symmetric.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <korvane/FieldOfView.h>
#include <korvane/Random.h>

namespace {

// '#' blocks sight, '@' is the viewer.
ko::FieldOfView fromPicture(const std::vector<std::string>& picture, ko::GridPoint* p_viewer) {
  ko::FieldOfView fov(static_cast<int>(picture[0].size()), static_cast<int>(picture.size()));
  for (int y = 0; y < fov.getHeight(); y++) {
    for (int x = 0; x < fov.getWidth(); x++) {
      fov.setTransparent(x, y, picture[y][x] != '#');
      if (picture[y][x] == '@') *p_viewer = {x, y};
    }
  }
  return fov;
}

// What is visible, as the picture with hidden cells turned to spaces.
std::vector<std::string> seen(const std::vector<std::string>& picture, int radius,
                              bool light_walls) {
  ko::GridPoint viewer;
  ko::FieldOfView fov = fromPicture(picture, &viewer);
  EXPECT_EQ(fov.compute(viewer.x, viewer.y, radius, light_walls), 0);
  std::vector<std::string> result = picture;
  for (int y = 0; y < fov.getHeight(); y++) {
    for (int x = 0; x < fov.getWidth(); x++) {
      if (!fov.isVisible(x, y)) result[y][x] = ' ';
    }
  }
  return result;
}

TEST(FieldOfView, PillarsCastShadowsAndWallsLightOnlyWhenAsked) {
  const std::vector<std::string> room = {
      "###########",  //
      "#.........#",  //
      "#...#.....#",  //
      "#.........#",  //
      "#.@.......#",  //
      "#.......#.#",  //
      "###########",  //
  };
  EXPECT_EQ(seen(room, 0, true), (std::vector<std::string>{
                                     "###### ####",  //
                                     "#.... ....#",  //
                                     "#...#.....#",  //
                                     "#.........#",  //
                                     "#.@.......#",  //
                                     "#.......# #",  //
                                     "#########  ",  //
                                 }));
  EXPECT_EQ(seen(room, 0, false), (std::vector<std::string>{
                                      "           ",  //
                                      " .... .... ",  //
                                      " ... ..... ",  //
                                      " ......... ",  //
                                      " .@....... ",  //
                                      " .......   ",  //
                                      "           ",  //
                                  }));
  EXPECT_EQ(seen(room, 3, true), (std::vector<std::string>{
                                     "           ",  //
                                     "  .        ",  //
                                     "#...#      ",  //
                                     "#....      ",  //
                                     "#.@...     ",  //
                                     "#....      ",  //
                                     "#####      ",  //
                                 }));
}

TEST(FieldOfView, RefusesCellsOutsideTheGrid) {
  ko::FieldOfView fov(5, 4);
  const struct { int x, y; } outside[] = {{-1, 0}, {0, -1}, {5, 0}, {0, 4}};
  for (const auto& c : outside) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    EXPECT_EQ(fov.setTransparent(c.x, c.y, false), -1);
    EXPECT_FALSE(fov.isTransparent(c.x, c.y));
    EXPECT_EQ(fov.compute(c.x, c.y), -1);
    EXPECT_FALSE(fov.isVisible(c.x, c.y));
  }
  ASSERT_EQ(fov.compute(2, 2), 0);
  EXPECT_TRUE(fov.isVisible(0, 0));
  EXPECT_EQ(fov.compute(2, 2, -1), -1);
  EXPECT_FALSE(fov.isVisible(2, 2)) << "a failed compute leaves nothing visible";
  ko::FieldOfView empty(0, 3);
  EXPECT_EQ(empty.getWidth(), 0);
  EXPECT_EQ(empty.compute(0, 0), -1);
}

// The reference: the definition of sight, tested line by line with exact
// fractions. In a quadrant's frame a cell is (depth, col) with |col| <=
// depth, and a blocking cell at depth d' spans columns col - 1/2 to
// col + 1/2 across row d'. A see-through cell is visible when a line from
// the origin at its slope, or at a slope just beside it, crosses no
// blocking span before its row; a blocking cell, when some slope within
// its own span (and the quadrant) does.
class Reference {
 public:
  Reference(const ko::FieldOfView& init_fov, ko::GridPoint init_origin)
      : fov(init_fov), origin(init_origin) {}

  bool visible(int x, int y, int radius, bool light_walls) const {
    const int dx = x - origin.x, dy = y - origin.y;
    if (dx == 0 && dy == 0) return true;
    if (radius > 0 && dx * dx + dy * dy > radius * radius) return false;
    const bool wall = !fov.isTransparent(x, y);
    if (wall && !light_walls) return false;
    for (int q = 0; q < 4; q++) {
      const int depth = q < 2 ? (q == 0 ? -dy : dy) : (q == 2 ? dx : -dx);
      const int col = q < 2 ? dx : dy;
      if (depth < 1 || std::abs(col) > depth) continue;
      if (wall ? wallVisible(q, depth, col) : floorVisible(q, depth, col)) return true;
    }
    return false;
  }

 private:
  struct Fraction {
    std::int64_t num, den;  // den > 0
    bool operator<(const Fraction& o) const { return num * o.den < o.num * den; }
    bool operator==(const Fraction& o) const { return num * o.den == o.num * den; }
  };

  bool blocks(int q, int depth, int col) const {
    const int x = origin.x + (q < 2 ? col : (q == 2 ? depth : -depth));
    const int y = origin.y + (q < 2 ? (q == 0 ? -depth : depth) : col);
    return !fov.isTransparent(x, y);
  }

  // Whether the line of slope s, nudged by `side` (-1, +1, or 0 for a
  // slope that meets no span's edge), crosses a blocking span before row
  // `rows`.
  bool lineClear(int q, Fraction s, int side, int rows) const {
    for (int d = 1; d < rows; d++) {
      // The line crosses row d at column s * d; the cell whose span holds
      // that point is floor(s * d + 1/2).
      const std::int64_t num = 2 * s.num * d + s.den, den = 2 * s.den;
      std::int64_t cell = num / den;
      if (num % den != 0 && num < 0) cell--;
      const bool on_edge = num % den == 0;
      if (on_edge && side < 0) cell--;
      if (blocks(q, d, static_cast<int>(cell))) return false;
      if (on_edge && side == 0 && blocks(q, d, static_cast<int>(cell) - 1)) return false;
    }
    return true;
  }

  bool floorVisible(int q, int depth, int col) const {
    const Fraction s{col, depth};
    return (col < depth && lineClear(q, s, +1, depth)) ||
           (col > -depth && lineClear(q, s, -1, depth));
  }

  // Tries a slope between each pair of neighbouring span edges within the
  // cell's own span: between two edges nothing changes.
  bool wallVisible(int q, int depth, int col) const {
    const Fraction low = std::max(Fraction{2 * col - 1, 2 * depth}, Fraction{-1, 1});
    const Fraction high = std::min(Fraction{2 * col + 1, 2 * depth}, Fraction{1, 1});
    std::vector<Fraction> edges{low, high};
    for (int d = 1; d < depth; d++) {
      for (int c = -d; c <= d + 1; c++) {
        const Fraction edge{2 * c - 1, 2 * d};
        if (low < edge && edge < high) edges.push_back(edge);
      }
    }
    std::sort(edges.begin(), edges.end());
    for (std::size_t i = 0; i + 1 < edges.size(); i++) {
      if (edges[i] == edges[i + 1]) continue;
      const Fraction middle{edges[i].num * edges[i + 1].den + edges[i + 1].num * edges[i].den,
                            2 * edges[i].den * edges[i + 1].den};
      if (lineClear(q, middle, 0, depth)) return true;
    }
    return false;
  }

  const ko::FieldOfView& fov;
  ko::GridPoint origin;
};

ko::FieldOfView randomMap(ko::Random& random, int width, int height, double walls) {
  ko::FieldOfView fov(width, height);
  for (int y = 0; y < height; y++) {
    for (int x = 0; x < width; x++) fov.setTransparent(x, y, !random.chance(walls));
  }
  return fov;
}

TEST(FieldOfView, EqualsTheLineByLineReferenceOnRandomMaps) {
  ko::Random random(2026);
  for (int trial = 0; trial < 300; trial++) {
    const int width = random.integer(1, 24), height = random.integer(1, 18);
    ko::FieldOfView fov = randomMap(random, width, height, random.real(0.0, 0.6));
    const ko::GridPoint origin{random.integer(0, width - 1), random.integer(0, height - 1)};
    const int radius = random.integer(0, 2) == 0 ? random.integer(1, 12) : 0;
    const bool light_walls = random.chance(0.5);
    ASSERT_EQ(fov.compute(origin.x, origin.y, radius, light_walls), 0);
    const Reference reference(fov, origin);
    for (int y = 0; y < height; y++) {
      for (int x = 0; x < width; x++) {
        ASSERT_EQ(fov.isVisible(x, y), reference.visible(x, y, radius, light_walls))
            << "trial " << trial << ": cell " << x << "," << y << " from " << origin.x << ","
            << origin.y << " radius " << radius << (light_walls ? " walls lit" : "");
      }
    }
  }
}

TEST(FieldOfView, SightIsSymmetricBetweenSeeThroughCells) {
  ko::Random random(29);
  for (int trial = 0; trial < 40; trial++) {
    const int width = random.integer(2, 16), height = random.integer(2, 16);
    ko::FieldOfView fov = randomMap(random, width, height, random.real(0.1, 0.5));
    const int radius = random.chance(0.5) ? random.integer(2, 10) : 0;
    const int cells = width * height;
    std::vector<std::vector<bool>> sees(cells, std::vector<bool>(cells));
    for (int from = 0; from < cells; from++) {
      fov.compute(from % width, from / width, radius);
      for (int to = 0; to < cells; to++) sees[from][to] = fov.isVisible(to % width, to / width);
    }
    for (int a = 0; a < cells; a++) {
      for (int b = 0; b < cells; b++) {
        if (!fov.isTransparent(a % width, a / width) || !fov.isTransparent(b % width, b / width)) {
          continue;
        }
        ASSERT_EQ(sees[a][b], sees[b][a]) << "trial " << trial << ": cells " << a << " and " << b;
      }
    }
  }
}

}  // namespace
