// libtcod's side of the grid bench: its default field of view (and its
// symmetric shadowcasting beside it), its A* and its Dijkstra maps, on the
// bench's maps. Prints one line per case: "<case> <map> <ms per call>".
#include <libtcod.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "../GridMaps.h"

namespace {

using Clock = std::chrono::steady_clock;

// The fastest of `repeats` calls: on a busy machine the others are slowed
// by whatever else runs, and the fastest is the one that shows the code.
template <typename Call>
double millisecondsPerCall(int repeats, Call call) {
  call();
  double fastest = 1e300;
  for (int i = 0; i < repeats; i++) {
    const auto start = Clock::now();
    call();
    fastest =
        std::min(fastest, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  return fastest;
}

}  // namespace

int main() {
  for (const grid_bench::MapCase& m : grid_bench::MAPS) {
    TCOD_Map* map = TCOD_map_new(m.width, m.height);
    for (int y = 0; y < m.height; y++) {
      for (int x = 0; x < m.width; x++) {
        const bool open = !grid_bench::blocked(m, x, y);
        TCOD_map_set_properties(map, x, y, open, open);
      }
    }
    const int cx = m.width / 2, cy = m.height / 2, repeats = m.repeats;
    std::printf("fov %s %f\n", m.name, millisecondsPerCall(repeats * 4, [&] {
                  TCOD_map_compute_fov(map, cx, cy, 0, true, FOV_BASIC);
                }));
    std::printf("fov-symmetric %s %f\n", m.name, millisecondsPerCall(repeats * 4, [&] {
                  TCOD_map_compute_fov(map, cx, cy, 0, true, FOV_SYMMETRIC_SHADOWCAST);
                }));
    TCOD_Path* path = TCOD_path_new_using_map(map, 1.41f);
    std::printf("astar %s %f\n", m.name, millisecondsPerCall(repeats, [&] {
                  TCOD_path_compute(path, 1, 1, m.width - 2, m.height - 2);
                }));
    TCOD_path_delete(path);
    TCOD_Dijkstra* dijkstra = TCOD_dijkstra_new(map, 1.41f);
    std::printf("dijkstra %s %f\n", m.name,
                millisecondsPerCall(repeats, [&] { TCOD_dijkstra_compute(dijkstra, cx, cy); }));
    TCOD_dijkstra_delete(dijkstra);
    TCOD_map_delete(map);
  }
  return 0;
}
