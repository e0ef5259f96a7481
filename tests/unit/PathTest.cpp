// Paths over a cost grid: A* and Dijkstra maps against a plain reference
// that relaxes every cell until nothing changes, on random grids in both
// kinds of move and several diagonal costs; and the refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <korvane/AStar.h>
#include <korvane/CostGrid.h>
#include <korvane/DijkstraMap.h>
#include <korvane/Random.h>

namespace {

// FAR is the DijkstraMap's value for cells it cannot reach. The reference below starts every
// non-source cell at FAR and never relaxes through a FAR neighbour, so a cell ends at FAR exactly
// when no chain of open cells links it to a source.
const float FAR = ko::DijkstraMap::UNREACHABLE;

// Multiplier on the cost of entering b. A move that changes both x and y is diagonal. For example,
// stepping from (0, 0) onto (1, 1), a cell of cost 2, with diagonal 1.41 adds 2.82.
float stepFactor(ko::GridPoint a, ko::GridPoint b, float diagonal) {
  return a.x != b.x && a.y != b.y ? diagonal : 1.0f;
}

// b must lie within one step of a. Four-way moves allow only dx + dy == 1, eight-way moves also
// allow the corners, and a cell is never its own neighbour.
bool neighbours(ko::GridPoint a, ko::GridPoint b, ko::Moves moves) {
  const int dx = std::abs(a.x - b.x), dy = std::abs(a.y - b.y);
  if (dx > 1 || dy > 1 || dx + dy == 0) return false;
  return moves == ko::Moves::EIGHT || dx + dy == 1;
}

// Each cell's cheapest cost to walk to a cell of value 0 (or down from the
// given start values), relaxed over every pair of neighbours until stable.
std::vector<float> reference(const ko::CostGrid& grid, ko::Moves moves, float diagonal,
                             std::vector<float> values) {
  // Sweeps all cells in row order and repeats until a sweep lowers nothing. A cell's value is the
  // cheapest neighbour's value plus the cost of entering that neighbour. So the cost of a walk
  // counts every cell entered, the goal included, and leaves out the cell it starts on.
  const int width = grid.getWidth(), height = grid.getHeight();
  for (bool changed = true; changed;) {
    changed = false;
    for (int i = 0; i < width * height; i++) {
      const ko::GridPoint at{i % width, i / width};
      // Walls keep their start value: FAR, or whatever the caller passed in.
      if (grid.getCost(at.x, at.y) == 0) continue;
      for (int dy = -1; dy <= 1; dy++) {
        for (int dx = -1; dx <= 1; dx++) {
          const ko::GridPoint next{at.x + dx, at.y + dy};
          if (!grid.contains(next) || !neighbours(at, next, moves)) continue;
          const float cost = grid.getCost(next.x, next.y);
          // A wall cannot be entered, and a FAR neighbour has no route yet, so a sum through it
          // would mean nothing.
          if (cost == 0 || values[next.y * width + next.x] == FAR) continue;
          const float through =
              values[next.y * width + next.x] + cost * stepFactor(at, next, diagonal);
          // A value drops only by more than a relative 1e-4 plus 1e-5. This keeps float rounding
          // on near-equal sums from restarting the sweeps. With through = 100, the old value must
          // exceed 100.01001.
          if (through < values[i] - 1e-4f * std::fabs(through) - 1e-5f) {
            values[i] = through;
            changed = true;
          }
        }
      }
    }
  }
  return values;
}

// Start values for the reference: 0 on each source and FAR elsewhere, laid out y * width + x as
// reference reads them. A repeated source just writes 0 twice.
std::vector<float> fromSources(const ko::CostGrid& grid,
                               const std::vector<ko::GridPoint>& sources) {
  std::vector<float> values(grid.getWidth() * grid.getHeight(), FAR);
  for (ko::GridPoint s : sources) values[s.y * grid.getWidth() + s.x] = 0;
  return values;
}

ko::CostGrid randomGrid(ko::Random& random, int width, int height) {
  ko::CostGrid grid(width, height);
  // Each grid draws its own wall share, from none up to 45 % of cells.
  const double walls = random.real(0.0, 0.45);
  // Even ground, costs a few steps apart, or costs a million times apart.
  const int weighting = random.integer(0, 2);
  for (int y = 0; y < height; y++) {
    for (int x = 0; x < width; x++) {
      float cost = 1.0f;
      // Halves of 1..9 give costs 0.5, 1, 1.5, ... 4.5.
      if (weighting == 1) cost = static_cast<float>(random.integer(1, 9)) / 2;
      if (weighting == 2) cost = random.chance(0.5) ? 0.001f : 1000.0f;
      grid.setCost(x, y, random.chance(walls) ? 0.0f : cost);
    }
  }
  return grid;
}

// Draws until it hits an open cell, so it never returns on a grid with none open. Each test skips
// grids whose getLowestCost() is 0, and the all-wall grid is among them.
ko::GridPoint randomOpenCell(ko::Random& random, const ko::CostGrid& grid) {
  for (;;) {
    const ko::GridPoint cell{random.integer(0, grid.getWidth() - 1),
                             random.integer(0, grid.getHeight() - 1)};
    if (grid.getCost(cell.x, cell.y) > 0) return cell;
  }
}

// The path steps between neighbours onto open cells, ends at the goal, and
// costs what the finder says.
void expectWalkable(const ko::CostGrid& grid, ko::Moves moves, float diagonal, ko::GridPoint from,
                    ko::GridPoint to, const std::vector<ko::GridPoint>& path, float cost) {
  // The path leaves out the start cell, and each point in it is entered in turn. Its cost sums the
  // entered cells' costs times the diagonal factor, as the reference does. An empty path passes
  // only when from equals to.
  ko::GridPoint at = from;
  float total = 0;
  for (ko::GridPoint next : path) {
    // An ASSERT inside a void helper returns only from the helper. The calling test goes on to its
    // next trial.
    ASSERT_TRUE(neighbours(at, next, moves));
    ASSERT_GT(grid.getCost(next.x, next.y), 0);
    total += grid.getCost(next.x, next.y) * stepFactor(at, next, diagonal);
    at = next;
  }
  EXPECT_EQ(at, to);
  // The tolerance grows with the cost: a cost of 1000 may be off by 1.001.
  EXPECT_NEAR(total, cost, 1e-3f * (1 + cost));
}

struct Kind {
  ko::Moves moves;
  float diagonal;
};
// Four-way moves never step diagonally, so 1.0 is a placeholder there. Among the eight-way kinds,
// 0.6 makes a diagonal cheaper than a straight step. With 3.5, going round by two straight steps
// is cheaper on even ground.
const Kind KINDS[] = {{ko::Moves::FOUR, 1.0f},  {ko::Moves::EIGHT, 1.0f}, {ko::Moves::EIGHT, 1.41f},
                      {ko::Moves::EIGHT, 2.0f}, {ko::Moves::EIGHT, 3.5f}, {ko::Moves::EIGHT, 0.6f}};

TEST(AStar, FindsPathsAsCheapAsTheReferenceOnRandomGrids) {
  ko::Random random(77);
  // trial % 6 cycles through KINDS, and the fixed seed gives the same grids on every run.
  for (int trial = 0; trial < 300; trial++) {
    const Kind& kind = KINDS[trial % 6];
    // Sizes from 1 x 1 up to 20 x 15 include single rows, single columns and one-cell grids.
    ko::CostGrid grid = randomGrid(random, random.integer(1, 20), random.integer(1, 15));
    if (grid.getLowestCost() == 0) continue;
    const ko::GridPoint from = randomOpenCell(random, grid), to = randomOpenCell(random, grid);
    SCOPED_TRACE("trial " + std::to_string(trial));
    // The reference runs from the goal, so its value at the start cell is the cheapest cost of
    // walking from there to the goal.
    const float expected = reference(grid, kind.moves, kind.diagonal,
                                     fromSources(grid, {to}))[from.y * grid.getWidth() + from.x];
    ko::AStar astar(grid, kind.moves, kind.diagonal);
    std::vector<ko::GridPoint> path;
    const ko::PathStatus status = astar.find(from, to, &path);
    // FAR means no route exists. A* must then say NO_PATH, leave the path empty and report a cost
    // of 0.
    if (expected == FAR) {
      EXPECT_EQ(status, ko::PathStatus::NO_PATH);
      EXPECT_TRUE(path.empty());
      EXPECT_EQ(astar.getPathCost(), 0);
      continue;
    }
    ASSERT_EQ(status, ko::PathStatus::FOUND);
    EXPECT_NEAR(astar.getPathCost(), expected, 1e-3f * (1 + expected));
    // The cost A* reports must also be what its own path costs when walked.
    expectWalkable(grid, kind.moves, kind.diagonal, from, to, path, astar.getPathCost());
  }
}

TEST(DijkstraMap, ValuesMatchTheReferenceAndWalksDownReachASource) {
  ko::Random random(78);
  for (int trial = 0; trial < 150; trial++) {
    const Kind& kind = KINDS[trial % 6];
    ko::CostGrid grid = randomGrid(random, random.integer(1, 20), random.integer(1, 15));
    if (grid.getLowestCost() == 0) continue;
    std::vector<ko::GridPoint> sources;
    // Between one and three sources, possibly the same cell twice.
    for (int i = random.integer(1, 3); i > 0; i--) sources.push_back(randomOpenCell(random, grid));
    SCOPED_TRACE("trial " + std::to_string(trial));
    ko::DijkstraMap map(grid, kind.moves, kind.diagonal);
    ASSERT_EQ(map.compute(sources), ko::PathStatus::FOUND);
    const std::vector<float> expected =
        reference(grid, kind.moves, kind.diagonal, fromSources(grid, sources));
    for (int y = 0; y < grid.getHeight(); y++) {
      for (int x = 0; x < grid.getWidth(); x++) {
        const float want = expected[y * grid.getWidth() + x], got = map.getValue(x, y);
        if (want == FAR) {
          ASSERT_EQ(got, FAR) << x << "," << y;
          continue;
        }
        ASSERT_NEAR(got, want, 1e-3f * (1 + want)) << x << "," << y;
        std::vector<ko::GridPoint> walk;
        // A downhill walk from any reachable cell must end on a source (value 0). It is empty when
        // the cell is itself a source. Its cost must equal the cell's value, so it is a cheapest
        // walk.
        ASSERT_EQ(map.walkDownhill({x, y}, &walk), ko::PathStatus::FOUND);
        const ko::GridPoint end = walk.empty() ? ko::GridPoint{x, y} : walk.back();
        EXPECT_EQ(map.getValue(end.x, end.y), 0) << "from " << x << "," << y;
        expectWalkable(grid, kind.moves, kind.diagonal, {x, y}, end, walk, got);
      }
    }
  }
}

// Flee values are the scaled distances lowered wherever walking on pays,
// which is what the reference computes when started from them.
TEST(DijkstraMap, FleeMapsLeadAwayFromTheSources) {
  ko::Random random(79);
  for (int trial = 0; trial < 100; trial++) {
    const Kind& kind = KINDS[trial % 6];
    ko::CostGrid grid = randomGrid(random, random.integer(2, 20), random.integer(2, 15));
    if (grid.getLowestCost() == 0) continue;
    const ko::GridPoint source = randomOpenCell(random, grid);
    SCOPED_TRACE("trial " + std::to_string(trial));
    ko::DijkstraMap map(grid, kind.moves, kind.diagonal);
    ASSERT_EQ(map.compute(source), ko::PathStatus::FOUND);
    // Reads the plain distances before makeFleeMap, since afterwards getValue gives the flee
    // values.
    std::vector<float> scaled(grid.getWidth() * grid.getHeight());
    for (std::size_t i = 0; i < scaled.size(); i++) {
      const float value = map.getValue(static_cast<int>(i) % grid.getWidth(),
                                       static_cast<int>(i) / grid.getWidth());
      // The distances are multiplied by -1.2, so the farthest cells are lowest. For example, with
      // a neighbour of cost 1, distances 5 and 6 become -6 and -7.2. The reference then lowers -6
      // to -7.2 + 1 = -6.2, because walking on pays.
      scaled[i] = value == FAR ? FAR : value * -1.2f;
    }
    map.makeFleeMap(-1.2f);
    const std::vector<float> expected = reference(grid, kind.moves, kind.diagonal, scaled);
    for (int y = 0; y < grid.getHeight(); y++) {
      for (int x = 0; x < grid.getWidth(); x++) {
        const float want = expected[y * grid.getWidth() + x];
        if (want == FAR) {
          ASSERT_EQ(map.getValue(x, y), FAR);
        } else {
          ASSERT_NEAR(map.getValue(x, y), want, 1e-3f * (1 + std::fabs(want))) << x << "," << y;
        }
      }
    }
    // The source itself is the top of the hill: a walker there moves off.
    if (map.getValue(source.x, source.y) == 0 && map.stepDownhill(source) == source) {
      for (int d = 0; d < 8; d++) {
        const int x = source.x + (d % 3) - 1, y = source.y + (d / 3) - 1;
        EXPECT_GE(map.getValue(x, y), 0) << "a lower neighbour was not taken";
      }
    }
  }
}

TEST(AStar, RefusesWhatCannotBeWalked) {
  // A wall splits the grid; (0, 0) and (4, 0) lie on either side of it.
  ko::CostGrid grid(5, 3);
  // Column x = 2 is all wall, leaving columns 0-1 and 3-4 apart.
  for (int y = 0; y < 3; y++) grid.setCost(2, y, 0);
  const struct {
    const char* name;
    ko::GridPoint from, to;
    ko::PathStatus status;
  } cases[] = {
      {"walled off", {0, 0}, {4, 0}, ko::PathStatus::NO_PATH},
      {"blocked start", {2, 1}, {0, 0}, ko::PathStatus::BLOCKED_START},
      {"blocked goal", {0, 0}, {2, 2}, ko::PathStatus::BLOCKED_GOAL},
      {"start outside", {-1, 0}, {0, 0}, ko::PathStatus::OUT_OF_RANGE},
      {"goal outside", {0, 0}, {5, 0}, ko::PathStatus::OUT_OF_RANGE},
      {"goal below", {0, 0}, {0, 3}, ko::PathStatus::OUT_OF_RANGE},
      {"the same cell", {1, 1}, {1, 1}, ko::PathStatus::FOUND},
  };
  ko::AStar astar(grid);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The path starts with a junk point so that each case proves it was cleared. This includes the
    // same-cell case, which is FOUND with an empty path and cost 0.
    std::vector<ko::GridPoint> path{{9, 9}};
    EXPECT_EQ(astar.find(c.from, c.to, &path), c.status);
    EXPECT_TRUE(path.empty());
    EXPECT_EQ(astar.getPathCost(), 0);
  }
  // A null path pointer is accepted when only the status is wanted.
  EXPECT_EQ(astar.find({0, 0}, {1, 2}, nullptr), ko::PathStatus::FOUND);
}

TEST(DijkstraMap, RefusesBadSourcesAndWalks) {
  ko::CostGrid grid(5, 3);
  for (int y = 0; y < 3; y++) grid.setCost(2, y, 0);
  ko::DijkstraMap map(grid, ko::Moves::FOUR);
  // Before any compute, every cell reads FAR and a step downhill stays where it is.
  EXPECT_EQ(map.getValue(0, 0), FAR) << "nothing computed yet";
  EXPECT_EQ(map.stepDownhill({0, 0}), (ko::GridPoint{0, 0}));
  const struct {
    const char* name;
    std::vector<ko::GridPoint> sources;
    ko::PathStatus status;
  } cases[] = {
      {"no source", {}, ko::PathStatus::OUT_OF_RANGE},
      {"one outside", {{0, 0}, {0, -1}}, ko::PathStatus::OUT_OF_RANGE},
      {"one blocked", {{0, 0}, {2, 0}}, ko::PathStatus::BLOCKED_GOAL},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each refused list leaves the map uncomputed. (0, 0) stays FAR even in lists that also name
    // it, so one bad source refuses the whole list.
    EXPECT_EQ(map.compute(c.sources), c.status);
    EXPECT_EQ(map.getValue(0, 0), FAR);
  }
  ASSERT_EQ(map.compute({0, 0}), ko::PathStatus::FOUND);
  // (1, 1) is two four-way steps from (0, 0), each entering a cell of cost 1.
  EXPECT_EQ(map.getValue(1, 1), 2);
  EXPECT_EQ(map.getValue(4, 0), FAR);
  // A cell off the grid, like one behind the wall, reads FAR.
  EXPECT_EQ(map.getValue(5, 0), FAR);
  std::vector<ko::GridPoint> walk{{9, 9}};
  EXPECT_EQ(map.walkDownhill({4, 0}, &walk), ko::PathStatus::NO_PATH);
  EXPECT_EQ(map.walkDownhill({2, 0}, &walk), ko::PathStatus::BLOCKED_START);
  EXPECT_EQ(map.walkDownhill({0, 3}, &walk), ko::PathStatus::OUT_OF_RANGE);
  // The junk point is gone after the three refused walks.
  EXPECT_TRUE(walk.empty());
  EXPECT_EQ(map.walkDownhill({1, 2}, &walk), ko::PathStatus::FOUND);
  // (1, 2) lies three four-way steps from (0, 0), and the walk lists each cell entered, the source
  // last.
  EXPECT_EQ(walk.size(), 3u);
}

// Costs near the top of float: sums past it read as unreachable, and
// nothing overflows on the way (the sanitized build checks).
TEST(DijkstraMap, CostsNearTheLimitOfAFloat) {
  // Every cell costs 3e38 except the source at (3, 0), at 1e-30. On a single row, eight-way moves
  // have no diagonals, so both move kinds give the same values.
  ko::CostGrid grid(4, 1, 3e38f);
  grid.setCost(3, 0, 1e-30f);
  for (ko::Moves moves : {ko::Moves::FOUR, ko::Moves::EIGHT}) {
    ko::DijkstraMap map(grid, moves);
    ASSERT_EQ(map.compute({3, 0}), ko::PathStatus::FOUND);
    EXPECT_EQ(map.getValue(2, 0), 1e-30f);
    // 3e38 + 1e-30 rounds back to 3e38 in float, which is the value expected here.
    EXPECT_EQ(map.getValue(1, 0), 3e38f + 1e-30f);
    // Reaching (0, 0) would need two cells of 3e38, a sum past the largest float, so it reads FAR.
    EXPECT_EQ(map.getValue(0, 0), FAR);
    ko::AStar astar(grid, moves);
    EXPECT_EQ(astar.find({0, 0}, {3, 0}, nullptr), ko::PathStatus::FOUND);
  }
}

TEST(CostGrid, RefusesBadCostsAndKeepsItsLowestCost) {
  ko::CostGrid grid(3, 2, 4.0f);
  EXPECT_EQ(grid.getLowestCost(), 4.0f);
  const struct {
    int x, y;
    float cost;
  } refused[] = {{-1, 0, 1}, {3, 0, 1}, {0, 2, 1}, {0, 0, -1}, {0, 0, NAN}, {0, 0, INFINITY}};
  for (const auto& c : refused) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y) + " " + std::to_string(c.cost));
    EXPECT_EQ(grid.setCost(c.x, c.y, c.cost), -1);
  }
  // The refused writes left the cell at its start cost.
  EXPECT_EQ(grid.getCost(0, 0), 4.0f);
  // A cell off the grid reads 0, as a wall does.
  EXPECT_EQ(grid.getCost(-1, 0), 0.0f);
  ASSERT_EQ(grid.setCost(1, 1, 0.5f), 0);
  EXPECT_EQ(grid.getLowestCost(), 0.5f);
  ASSERT_EQ(grid.setCost(1, 1, 9.0f), 0);
  EXPECT_EQ(grid.getLowestCost(), 4.0f) << "found again once the cheapest cell rose";
  for (int i = 0; i < 6; i++) grid.setCost(i % 3, i / 3, 0);
  EXPECT_EQ(grid.getLowestCost(), 0.0f);
  // A grid of zero width is accepted and reports that width.
  EXPECT_EQ(ko::CostGrid(0, 5).getWidth(), 0);
}

}  // namespace
