/*
 * A dungeon level as a world object: it builds its map from a seed, mirrors it into the world's
 * tile layer, a sight grid and a cost grid, and runs the turns. Each hero action goes through
 * heroMoves or heroWaits, then monstersAct, then endTurn, which recomputes sight, redraws
 * remembered tiles and refreshes the health display. welcome must come before any turn, as the
 * turn code uses the hero unchecked. Taking the stairs marks this level, its monsters and its
 * displays for deletion and hands the hero to a new level one deeper, whose seed follows from this
 * one's.
 */
#include "Dungeon.h"

#include <algorithm>

#include <korvane/WorldManager.h>

#include "Hero.h"
#include "Monster.h"

namespace {

ko::Vector toWorld(ko::GridPoint cell) {
  return ko::Vector(static_cast<float>(cell.x), static_cast<float>(cell.y));
}

// The cell's enum value is the character drawn; only walls block movement and sight, and the
// colour tells walls, stairs and floor apart.
ko::TileLayer::Tile tileOf(DungeonMap::Cell cell) {
  ko::TileLayer::Tile tile;
  tile.ch = static_cast<char>(cell);
  tile.solid = cell == DungeonMap::WALL;
  tile.see_through = cell != DungeonMap::WALL;
  tile.color =
      cell == DungeonMap::WALL ? ko::YELLOW : (cell == DungeonMap::STAIRS ? ko::CYAN : ko::WHITE);
  return tile;
}

}  // namespace

Dungeon::Dungeon(std::uint64_t init_seed, int init_depth)
    : seed(init_seed),
      depth(init_depth),
      map(init_seed),
      layer(DungeonMap::WIDTH, DungeonMap::HEIGHT),
      sight(DungeonMap::WIDTH, DungeonMap::HEIGHT),
      ground(DungeonMap::WIDTH, DungeonMap::HEIGHT),
      toward_hero(ground, ko::Moves::EIGHT, 1.0f),
      remembered(DungeonMap::WIDTH * DungeonMap::HEIGHT, false),
      p_hero(nullptr),
      p_depth_display(nullptr),
      p_health_display(nullptr),
      descending(false) {
  setType("Dungeon");
  setSolidness(ko::SPECTRAL);
  for (int y = 0; y < DungeonMap::HEIGHT; y++) {
    for (int x = 0; x < DungeonMap::WIDTH; x++) {
      const ko::TileLayer::Tile tile = tileOf(map.at(x, y));
      sight.setTransparent(x, y, tile.see_through);
      // Walls get cost 0 and every other cell 1 on the grid toward_hero measures over.
      ground.setCost(x, y, tile.solid ? 0.0f : 1.0f);
      // Solid from the start, drawn once seen.
      ko::TileLayer::Tile unseen;
      unseen.solid = tile.solid;
      layer.setTile(x, y, unseen);
    }
  }
  ko::WorldManager& world = ko::WorldManager::getInstance();
  world.setBoundary(ko::Box(ko::Vector(), DungeonMap::WIDTH, DungeonMap::HEIGHT));
  world.setTileLayer(&layer);
  for (ko::GridPoint spot : map.getMonsterSpots()) addMonster(spot);

  // Depth is fixed for the level and set once here; health is set by every endTurn.
  p_depth_display = new ko::ViewObject;
  p_depth_display->setViewString("Depth");
  p_depth_display->setValue(depth);
  p_depth_display->setLocation(ko::TOP_LEFT);
  p_health_display = new ko::ViewObject;
  p_health_display->setViewString("Health");
  p_health_display->setLocation(ko::TOP_RIGHT);
}

Dungeon::~Dungeon() {
  ko::WorldManager& world = ko::WorldManager::getInstance();
  // By the time a level left by descend is destroyed, the next level has set its own layer, which
  // this check leaves in place.
  if (world.getTileLayer() == &layer) world.setTileLayer(nullptr);
}

void Dungeon::welcome(Hero* p_new_hero) {
  p_hero = p_new_hero;
  p_hero->setDungeon(this);
  p_hero->setPos(toWorld(map.getStart()));
  ko::WorldManager::getInstance().setViewFollowing(p_hero);
  // Runs the first sight pass so the start area is drawn before any move.
  endTurn();
}

void Dungeon::endTurn() {
  see();
  if (p_hero != nullptr) p_health_display->setValue(p_hero->getHealth());
}

void Dungeon::see() {
  const ko::GridPoint at = p_hero->getCell();
  sight.compute(at.x, at.y, SIGHT_RADIUS, true);
  for (int y = 0; y < DungeonMap::HEIGHT; y++) {
    for (int x = 0; x < DungeonMap::WIDTH; x++) {
      const bool visible = sight.isVisible(x, y);
      // Once seen, a cell stays remembered and is drawn in REMEMBERED_COLOR while out of sight;
      // cells never seen keep the blank, solid-only tile.
      if (visible) remembered[y * DungeonMap::WIDTH + x] = true;
      if (!remembered[y * DungeonMap::WIDTH + x]) continue;
      ko::TileLayer::Tile tile = tileOf(map.at(x, y));
      if (!visible) tile.color = REMEMBERED_COLOR;
      layer.setTile(x, y, tile);
    }
  }
  toward_hero.compute(at);
}

bool Dungeon::heroMoves(ko::GridPoint direction) {
  // After descend this level only awaits deletion, and every action on it is ignored.
  if (descending) return false;
  const ko::GridPoint from = p_hero->getCell();
  const ko::GridPoint to{from.x + direction.x, from.y + direction.y};
  // Stepping into a monster kills it instead of moving: the hero keeps its cell, and the kill
  // still takes a turn.
  if (Monster* p_monster = monsterAt(to)) {
    monsters.erase(std::find(monsters.begin(), monsters.end(), p_monster));
    ko::WorldManager::getInstance().markForDelete(p_monster);
    p_hero->countKill();
  } else if (ko::WorldManager::getInstance().moveObject(p_hero, toWorld(to)) != 0) {
    return false;  // A wall: no turn taken.
  }
  // Descending skips this level's monster turn and endTurn; the next level's welcome runs its own.
  if (map.at(to.x, to.y) == DungeonMap::STAIRS && monsterAt(to) == nullptr) {
    descend();
    return true;
  }
  monstersAct();
  endTurn();
  return true;
}

void Dungeon::heroWaits() {
  if (descending) return;
  monstersAct();
  endTurn();
}

// Each monster near enough wakes, then steps down the map toward the hero,
// or strikes when the hero is the next step.
void Dungeon::monstersAct() {
  // Recomputed because the hero may have moved since endTurn last did; monsters are not in this
  // map, so several can aim at the same cell.
  toward_hero.compute(p_hero->getCell());
  for (Monster* p_monster : monsters) {
    const ko::GridPoint at = p_monster->getCell();
    if (!p_monster->isAwake() && distanceToHero(at) <= WAKING_DISTANCE) p_monster->wake();
    if (!p_monster->isAwake()) continue;
    // The result equals at when no neighbour is nearer the hero, and the monster then stays put.
    const ko::GridPoint next = toward_hero.stepDownhill(at);
    if (next == at) continue;
    // A monster whose next step is the hero's cell strikes instead of moving.
    if (next == p_hero->getCell()) {
      p_hero->hurt();
      continue;
    }
    // Another monster in the way stops it, both being hard.
    ko::WorldManager::getInstance().moveObject(p_monster, toWorld(next));
  }
}

void Dungeon::descend() {
  descending = true;
  ko::WorldManager& world = ko::WorldManager::getInstance();
  // Cleared so that monsterAt and monstersAct find none while this level awaits deletion.
  for (Monster* p_monster : monsters) world.markForDelete(p_monster);
  monsters.clear();
  world.markForDelete(p_depth_display);
  world.markForDelete(p_health_display);
  world.markForDelete(this);
  // The next level, made from this one's seed, takes the hero on.
  auto* p_next = new Dungeon(seed * 6364136223846793005ULL + 1442695040888963407ULL, depth + 1);
  // The new level's constructor has already set the world's boundary and tile layer; welcome
  // places the hero at its start and points the view at it.
  p_next->welcome(p_hero);
}

Monster* Dungeon::addMonster(ko::GridPoint cell) {
  auto* p_monster = new Monster(this);
  p_monster->setPos(toWorld(cell));
  monsters.push_back(p_monster);
  return p_monster;
}

// A linear search of the list; null when no monster stands there.
Monster* Dungeon::monsterAt(ko::GridPoint cell) const {
  for (Monster* p_monster : monsters) {
    if (p_monster->getCell() == cell) return p_monster;
  }
  return nullptr;
}

const DungeonMap& Dungeon::getMap() const { return map; }
std::uint64_t Dungeon::getSeed() const { return seed; }
int Dungeon::getDepth() const { return depth; }
Hero* Dungeon::getHero() const { return p_hero; }
const std::vector<Monster*>& Dungeon::getMonsters() const { return monsters; }

bool Dungeon::isVisible(ko::GridPoint cell) const { return sight.isVisible(cell.x, cell.y); }

bool Dungeon::isRemembered(ko::GridPoint cell) const {
  // Cells outside the map count as never seen.
  if (cell.x < 0 || cell.y < 0 || cell.x >= DungeonMap::WIDTH || cell.y >= DungeonMap::HEIGHT) {
    return false;
  }
  return remembered[cell.y * DungeonMap::WIDTH + cell.x];
}

// The value the distance map held when see or monstersAct last computed it.
float Dungeon::distanceToHero(ko::GridPoint cell) const {
  return toward_hero.getValue(cell.x, cell.y);
}

Dungeon* startDungeon(std::uint64_t seed) {
  // The first level is depth 1; its hero is made with it and welcomed at once.
  auto* p_dungeon = new Dungeon(seed, 1);
  p_dungeon->welcome(new Hero(p_dungeon));
  return p_dungeon;
}
