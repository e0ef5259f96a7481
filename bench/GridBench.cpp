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
#include <korvane/GraphicsManager.h>
#include <korvane/Object.h>
#include <korvane/TileLayer.h>
#include <korvane/WorldManager.h>
#include "GridMaps.h"
#include "Table.h"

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
      "to corner, Dijkstra map from the middle (ms per call, the fastest of many in 3 interleaved "
      "rounds)");
  const struct {
    const char* key;
    const char* label;
  } cases[] = {{"fov", "FOV"}, {"astar", "A*"}, {"dijkstra", "Dijkstra"}};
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

// A 1,000 x 1,000 tile layer (the 400 x 400 map's rock, repeated) with a
// hard walker crossing it along a cleared row, the view following: the
// world's update (the walker's collisions with the tiles), its drawing
// and the frame shown, as the game loop does them.
void benchTileLayer() {
  const int size = 1000;
  const grid_bench::MapCase& rock = grid_bench::MAPS[1];
  ko::TileLayer layer(size, size);
  for (int y = 0; y < size; y++) {
    for (int x = 0; x < size; x++) {
      ko::TileLayer::Tile tile;
      tile.solid = y != size / 2 && grid_bench::blocked(rock, x % rock.width, y % rock.height);
      tile.ch = tile.solid ? '#' : '.';
      tile.color = tile.solid ? ko::YELLOW : ko::BLUE;
      layer.setTile(x, y, tile);
    }
  }
  ko::WorldManager& world = ko::WorldManager::getInstance();
  ko::GraphicsManager& graphics = ko::GraphicsManager::getInstance();
  world.setBoundary(ko::Box(ko::Vector(), size, size));
  world.setTileLayer(&layer);
  auto* p_walker = new ko::Object;
  p_walker->setPos(ko::Vector(1, size / 2));
  p_walker->setVelocity(ko::Vector(1, 0));
  world.setViewFollowing(p_walker);
  const int frames = 600;
  const auto start = Clock::now();
  for (int i = 0; i < frames; i++) {
    world.update();
    world.draw();
    graphics.swapBuffers();
  }
  const double ms =
      std::chrono::duration<double, std::milli>(Clock::now() - start).count() / frames;
  const bool walked = p_walker->getPos().x >= frames;
  world.setTileLayer(nullptr);
  world.setViewFollowing(nullptr);
  delete p_walker;
  printSection("Tile layer, 1000 x 1000 tiles, a hard walker crossing it with the view following");
  printRow("update, draw and show, ms per frame", format("%.2f", ms));
  printRow("frames per second it allows (the loop runs at 30)", format("%.0f", 1000 / ms));
  if (!walked) printRow("the walker", "was stopped: the bench's map is wrong");
}
