// The maps of the grid bench, made the same way by the engine's side and
// by libtcod's (a program of its own), from nothing but their size and
// density: a walled rectangle with rock scattered over it (one cell in five
// blocked, as in a cave, where sight ends within some twenty cells; or one
// in thirty, where it reaches the walls), and the cells the searches start
// from and go to kept open.
#pragma once

#include <cstdint>

namespace grid_bench {

struct MapCase {
  const char* name;  // As both programs print it.
  int width, height;
  int blocked_percent;
  int repeats;  // Calls timed per round.
};

const MapCase MAPS[] = {{"80x50", 80, 50, 20, 400},
                        {"400x400", 400, 400, 20, 30},
                        {"80x50-open", 80, 50, 3, 400},
                        {"400x400-open", 400, 400, 3, 30}};

inline bool blocked(const MapCase& map, int x, int y) {
  const int width = map.width, height = map.height;
  if (x == 0 || y == 0 || x == width - 1 || y == height - 1) return true;
  if ((x == width / 2 && y == height / 2) || (x == 1 && y == 1) ||
      (x == width - 2 && y == height - 2)) {
    return false;
  }
  // A fixed integer hash of the cell, the same everywhere.
  std::uint32_t h =
      static_cast<std::uint32_t>(x) * 0x9e3779b1u ^ static_cast<std::uint32_t>(y) * 0x85ebca77u;
  h ^= h >> 15;
  h *= 0x2c1b3c6du;
  h ^= h >> 12;
  return static_cast<int>(h % 100) < map.blocked_percent;
}

}  // namespace grid_bench
