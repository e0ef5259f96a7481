// Benchmarks of the engine, printed as one table. bench/run.sh provides a
// display and the game's layout; the measurements of one run are taken
// side by side, so their ratios hold on a busy machine even when absolute
// times drift.
#include <cstdio>
#include <cstring>

#include <korvane/GameManager.h>
#include "CpuBench.h"
#include "DrawBench.h"
#include "GridBench.h"
#include "PacingBench.h"
#include "WorldBench.h"

int main(int argc, char** argv) {
  const bool world_only = argc > 1 && std::strcmp(argv[1], "--world") == 0;
  const bool grid_only = argc > 1 && std::strcmp(argv[1], "--grid") == 0;
  std::printf("Korvane benchmarks\n");
  if (!grid_only) benchWorld();
  if (world_only) return 0;
  benchGrid();
  ko::GameManager& game = ko::GameManager::getInstance();
  if (game.startUp() != 0) {
    std::fprintf(stderr, "bench: the engine did not start (display? ko-font.ttf?)\n");
    return 1;
  }
  if (!grid_only) {
    benchDrawing();
    benchCellColors();
  }
  benchTileLayer();
  if (!grid_only) {
    benchPacing();
    benchProcessorUse();
  }
  game.shutDown();
  return 0;
}
