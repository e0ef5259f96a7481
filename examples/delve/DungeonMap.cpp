/*
 * Builds a level on an all-wall grid by placing random rectangular rooms, dropping any that touch
 * an earlier one, and joining each new room to the room placed before it with an L-shaped
 * corridor, so the rooms form a chain back to the first. The first room's centre is the start and
 * the last room's centre holds the stairs. Each room after the first adds one monster spot. at()
 * answers every read and reports wall outside the grid.
 */
#include "DungeonMap.h"

#include <algorithm>

#include <korvane/Random.h>

namespace {

const int ROOM_TRIES = 60;
const int ROOMS_MAX = 12;

}  // namespace

DungeonMap::DungeonMap(std::uint64_t seed) : cells(WIDTH * HEIGHT, WALL) {
  // A generator of the level's own, so that nothing else drawing numbers
  // changes the level a seed makes.
  ko::Random random(seed);
  std::vector<Room> rooms;
  // Stops at ROOM_TRIES attempts or ROOMS_MAX rooms, whichever comes first.
  for (int i = 0; i < ROOM_TRIES && static_cast<int>(rooms.size()) < ROOMS_MAX; i++) {
    Room room;
    room.width = random.integer(4, 12);
    room.height = random.integer(3, 7);
    // The upper bounds keep the border wall: a room 12 wide gets x of at most 86, so its last
    // column is 97, inside the right border column 99.
    room.x = random.integer(1, WIDTH - room.width - 2);
    room.y = random.integer(1, HEIGHT - room.height - 2);
    // Rooms keep a wall between them.
    const bool overlaps = std::any_of(rooms.begin(), rooms.end(), [&room](const Room& other) {
      // Bounds are compared inclusively with one past the far edge, so touching rooms count as
      // overlapping. If the other room covers x 10..14, a room at x 15 is rejected and one at x 16
      // is kept, which leaves column 15 as wall.
      return room.x <= other.x + other.width && other.x <= room.x + room.width &&
             room.y <= other.y + other.height && other.y <= room.y + room.height;
    });
    if (overlaps) continue;
    for (int y = room.y; y < room.y + room.height; y++) {
      for (int x = room.x; x < room.x + room.width; x++) carve(x, y);
    }
    if (!rooms.empty()) {
      carveCorridor(rooms.back().centre(), room.centre(), random.chance(0.5));
      // The first room gets no spot, so nothing waits in the room the hero starts in.
      monster_spots.push_back({random.integer(room.x, room.x + room.width - 1),
                               random.integer(room.y, room.y + room.height - 1)});
    }
    rooms.push_back(room);
  }
  start = rooms.front().centre();
  stairs = rooms.back().centre();
  cells[stairs.y * WIDTH + stairs.x] = STAIRS;
  // Nothing waits on the stairs.
  monster_spots.erase(std::remove(monster_spots.begin(), monster_spots.end(), stairs),
                      monster_spots.end());
}

void DungeonMap::carve(int x, int y) { cells[y * WIDTH + x] = FLOOR; }

void DungeonMap::carveCorridor(ko::GridPoint from, ko::GridPoint to, bool across_first) {
  // The bend shares one coordinate with each end, so each leg is a straight row or column.
  const ko::GridPoint bend =
      across_first ? ko::GridPoint{to.x, from.y} : ko::GridPoint{from.x, to.y};
  for (const auto& leg : {std::make_pair(from, bend), std::make_pair(bend, to)}) {
    // Taking min and max lets each leg be carved whichever way it runs.
    for (int x = std::min(leg.first.x, leg.second.x); x <= std::max(leg.first.x, leg.second.x);
         x++) {
      for (int y = std::min(leg.first.y, leg.second.y); y <= std::max(leg.first.y, leg.second.y);
           y++) {
        carve(x, y);
      }
    }
  }
}

DungeonMap::Cell DungeonMap::at(int x, int y) const {
  // Callers can probe the neighbours of border cells without checking bounds.
  if (x < 0 || y < 0 || x >= WIDTH || y >= HEIGHT) return WALL;
  return cells[y * WIDTH + x];
}

ko::GridPoint DungeonMap::getStart() const { return start; }
ko::GridPoint DungeonMap::getStairs() const { return stairs; }
const std::vector<ko::GridPoint>& DungeonMap::getMonsterSpots() const { return monster_spots; }
