// Benchmarks of the engine, printed as one table. bench/run.sh provides a
// display and the game's layout; the measurements of one run are taken
// side by side, so their ratios hold on a busy machine even when absolute
// times drift.
//   --world        only the world update rows, with no display
//   --history      only the history of games rows, with no display
//   --progress     only the progress screen rows
//   --grid         only the grid toolkit and tile layer rows
//   --paths        only the rows that compare the ways frames are shown
//                  (against libtcod, and the game's processor use)
//   --draw-cases [SIZE CASE FRAMES], --game-cpu
//                  a child's part of those rows, on the path its
//                  environment chooses (one size and case, for profiling)
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <korvane/GameManager.h>
#include "CpuBench.h"
#include "DrawBench.h"
#include "GridBench.h"
#include "HistoryBench.h"
#include "PacingBench.h"
#include "ProgressBench.h"
#include "WorldBench.h"

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  const bool world_only = mode == "--world";
  const bool grid_only = mode == "--grid";
  const bool child = mode == "--draw-cases" || mode == "--game-cpu";
  if (!child) std::printf("Korvane benchmarks\n");
  if (mode == "--history") {
    benchHistory();
    return 0;
  }
  if (mode == "--progress") {
    ko::GameManager& game = ko::GameManager::getInstance();
    if (game.startUp() != 0) return 1;
    benchProgressScreen();
    game.shutDown();
    return 0;
  }
  if (mode == "--paths") {
    benchAgainstTcod();
    benchProcessorUseByPath();
    return 0;
  }
  if (child) {
    ko::GameManager& game = ko::GameManager::getInstance();
    if (game.startUp() != 0) return 1;
    if (mode == "--draw-cases") {
      if (argc > 4) {
        benchDrawCases(argv[2], argv[3], std::atoi(argv[4]));
      } else {
        benchDrawCases();
      }
    } else {
      std::printf("%.2f\n", gameProcessorUse());
    }
    game.shutDown();
    return 0;
  }
  if (!grid_only) benchWorld();
  if (world_only) return 0;
  if (!grid_only) benchHistory();
  benchGrid();
  ko::GameManager& game = ko::GameManager::getInstance();
  if (game.startUp() != 0) {
    std::fprintf(stderr, "bench: the engine did not start (display? ko-font.ttf?)\n");
    return 1;
  }
  if (!grid_only) {
    benchDrawing();
    benchCellColors();
    benchProgressScreen();
  }
  benchTileLayer();
  if (!grid_only) {
    benchPacing();
    benchProcessorUse();
    benchProcessorUseByPath();
  }
  game.shutDown();
  return 0;
}
