// The grid toolkit against libtcod on the same maps (GridMaps.h): field of
// view from the middle with no radius limit, A* from corner to corner and
// a Dijkstra map from the middle, eight-way with diagonals at 1.41.
// libtcod's side is a program of its own (KO_TCOD_GRID_BENCH), run between
// the engine's rounds.
#include "GridBench.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include <korvane/AStar.h>
#include <korvane/CostGrid.h>
#include <korvane/DijkstraMap.h>
#include <korvane/FieldOfView.h>
#include "GridMaps.h"
#include "Table.h"

namespace {

using Clock = std::chrono::steady_clock;

template <typename Call>
double millisecondsPerCall(int repeats, Call call) {
  call();
  const auto start = Clock::now();
  for (int i = 0; i < repeats; i++) call();
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count() / repeats;
}

// "<case> <map>" to ms per call.
using Times = std::map<std::string, double>;

void measureKorvane(Times* p_times) {
  for (const grid_bench::MapCase& m : grid_bench::MAPS) {
    ko::FieldOfView fov(m.width, m.height);
    ko::CostGrid costs(m.width, m.height);
    for (int y = 0; y < m.height; y++) {
      for (int x = 0; x < m.width; x++) {
        const bool open = !grid_bench::blocked(m, x, y);
        fov.setTransparent(x, y, open);
        costs.setCost(x, y, open ? 1.0f : 0.0f);
      }
    }
    const int cx = m.width / 2, cy = m.height / 2;
    const std::string name = m.name;
    (*p_times)["fov " + name] =
        millisecondsPerCall(m.repeats * 4, [&] { fov.compute(cx, cy, 0, true); });
    ko::AStar astar(costs, ko::Moves::EIGHT, 1.41f);
    std::vector<ko::GridPoint> path;
    (*p_times)["astar " + name] = millisecondsPerCall(m.repeats, [&] {
      astar.find({1, 1}, {m.width - 2, m.height - 2}, &path);
    });
    ko::DijkstraMap dijkstra(costs, ko::Moves::EIGHT, 1.41f);
    (*p_times)["dijkstra " + name] = millisecondsPerCall(m.repeats, [&] {
      dijkstra.compute(ko::GridPoint{cx, cy});
    });
  }
}

void measureTcod(Times* p_times) {
  const char* program = std::getenv("KO_TCOD_GRID_BENCH");
  if (program == nullptr || *program == 0) return;
  FILE* p_out = popen(program, "r");
  if (p_out == nullptr) return;
  char which[32], map[32];
  double ms;
  while (std::fscanf(p_out, "%31s %31s %lf", which, map, &ms) == 3) {
    (*p_times)[std::string(which) + " " + map] = ms;
  }
  pclose(p_out);
}

void keepBest(const Times& round, Times* p_best) {
  for (const auto& t : round) {
    const auto it = p_best->find(t.first);
    if (it == p_best->end() || t.second < it->second) (*p_best)[t.first] = t.second;
  }
}

}  // namespace

void benchGrid() {
  Times korvane, tcod;
  for (int round = 0; round < 3; round++) {
    Times ours, theirs;
    measureKorvane(&ours);
    measureTcod(&theirs);
    keepBest(ours, &korvane);
    keepBest(theirs, &tcod);
  }
  printSection(
      "Grid toolkit against libtcod on the same maps: field of view from the middle, A* corner\n"
      "to corner, Dijkstra map from the middle (ms per call, best of 3 interleaved rounds)");
  const struct {
    const char* key;
    const char* label;
  } cases[] = {
      {"fov", "field of view"}, {"astar", "A*, corner to corner"}, {"dijkstra", "Dijkstra map"}};
  for (const grid_bench::MapCase& m : grid_bench::MAPS) {
    for (const auto& c : cases) {
      const std::string key = std::string(c.key) + " " + m.name;
      const std::string label = std::string(c.label) + ", " + m.name;
      printRow(label + ": Korvane", format("%.4f", korvane[key]));
      const auto theirs = tcod.find(key);
      if (theirs == tcod.end()) {
        printRow(label + ": libtcod", "not measured (KO_TCOD_GRID_BENCH unset?)");
        continue;
      }
      printRow(label + ": libtcod", format("%.4f", theirs->second));
      printRow(label + ": ratio Korvane / libtcod", format("%.2fx", korvane[key] / theirs->second));
      if (std::string(c.key) == "fov") {
        const double symmetric = tcod["fov-symmetric " + std::string(m.name)];
        printRow(label + ": libtcod symmetric shadowcast", format("%.4f", symmetric));
        printRow(label + ": ratio Korvane / libtcod symmetric",
                 format("%.2fx", korvane[key] / symmetric));
      }
    }
  }
}
