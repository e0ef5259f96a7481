// Delve: a small roguelike on the Korvane engine and its grid toolkit.
// Walk the @ with the arrow keys through rooms you see only as you reach
// them, past goblins that come for you, down the stairs (>) to the next
// level; space waits a turn, Q or Escape quits. `delve SEED` plays the
// levels of that seed again.
//
// Run it from its build directory: the engine reads its font ko-font.ttf
// from the working directory and writes korvane.log there.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <korvane/GameManager.h>
#include <korvane/GraphicsManager.h>
#include <korvane/LogManager.h>
#include <korvane/WorldManager.h>

#include "Dungeon.h"

int main(int argc, char** argv) {
  std::uint64_t seed =
      static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  if (argc > 1) seed = std::strtoull(argv[1], nullptr, 10);
  // Managers are destroyed in the reverse order of their first use: the log
  // comes first so that it is the last to go.
  ko::LogManager::getInstance();
  ko::GraphicsManager::getInstance();
  ko::WorldManager::getInstance();
  ko::GameManager& game = ko::GameManager::getInstance();
  if (game.startUp() != 0) {
    std::fprintf(stderr, "delve: the engine did not start; see korvane.log\n");
    game.shutDown();
    return 1;
  }
  ko::LogManager::getInstance().writeLog("delve: seed %llu", static_cast<unsigned long long>(seed));
  startDungeon(seed);
  game.run();
  game.shutDown();
  return 0;
}
