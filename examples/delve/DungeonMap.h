// The map of one level of Delve, made from a seed: rooms joined by
// corridors, the hero's start, the stairs down and where monsters wait.
// Plain data, made by value; the same seed makes the same map everywhere.
#pragma once

#include <cstdint>
#include <vector>

#include <korvane/GridPoint.h>

class DungeonMap {
 public:
  static const int WIDTH = 100;
  static const int HEIGHT = 40;

  enum Cell : char { WALL = '#', FLOOR = '.', STAIRS = '>' };

  explicit DungeonMap(std::uint64_t seed);

  // A wall outside the map.
  Cell at(int x, int y) const;
  ko::GridPoint getStart() const;
  ko::GridPoint getStairs() const;
  const std::vector<ko::GridPoint>& getMonsterSpots() const;

 private:
  struct Room {
    int x, y, width, height;
    ko::GridPoint centre() const { return {x + width / 2, y + height / 2}; }
  };
  void carve(int x, int y);
  void carveCorridor(ko::GridPoint from, ko::GridPoint to, bool across_first);

  std::vector<Cell> cells;
  ko::GridPoint start;
  ko::GridPoint stairs;
  std::vector<ko::GridPoint> monster_spots;
};
