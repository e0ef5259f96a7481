// A level of Delve in play: its map as the world's tile layer, what the
// hero sees and remembers of it, the hero, the monsters and the turns.
// Made with new by startDungeon (or by the dungeon before it, at the
// stairs); the world owns and deletes it, and with it the tile layer's
// place in the world.
#pragma once

#include <cstdint>
#include <vector>

#include <korvane/CostGrid.h>
#include <korvane/DijkstraMap.h>
#include <korvane/FieldOfView.h>
#include <korvane/Object.h>
#include <korvane/TileLayer.h>
#include <korvane/ViewObject.h>

#include "DungeonMap.h"

class Hero;
class Monster;

// How far the hero sees, and how near a monster must be to wake.
const int SIGHT_RADIUS = 8;
const int WAKING_DISTANCE = 12;
const int HERO_HEALTH = 10;
// Remembered cells out of sight are drawn in this colour.
const ko::Color REMEMBERED_COLOR = ko::BLUE;

class Dungeon : public ko::Object {
 public:
  // Level `depth` made from `seed`, the hero at its start.
  Dungeon(std::uint64_t init_seed, int init_depth);
  ~Dungeon() override;

  // Puts the hero at the level's start and shows what it sees there.
  void welcome(Hero* p_new_hero);

  // What the hero does each turn; each ends the turn, the monsters' turn
  // follows. Moving into a monster attacks it; into a wall does nothing
  // and takes no turn. Returns whether a turn was taken.
  bool heroMoves(ko::GridPoint direction);
  void heroWaits();

  const DungeonMap& getMap() const;
  std::uint64_t getSeed() const;
  int getDepth() const;
  Hero* getHero() const;
  const std::vector<Monster*>& getMonsters() const;
  // A monster put at a cell (for tests and for the level's own spots).
  Monster* addMonster(ko::GridPoint cell);
  bool isVisible(ko::GridPoint cell) const;
  bool isRemembered(ko::GridPoint cell) const;
  // The walking distance from the cell to the hero, as the monsters see it.
  float distanceToHero(ko::GridPoint cell) const;

 private:
  void endTurn();
  void see();
  void monstersAct();
  Monster* monsterAt(ko::GridPoint cell) const;
  void descend();

  std::uint64_t seed;
  int depth;
  DungeonMap map;
  ko::TileLayer layer;
  ko::FieldOfView sight;
  ko::CostGrid ground;
  ko::DijkstraMap toward_hero;
  std::vector<bool> remembered;
  Hero* p_hero;                    // The world owns it.
  std::vector<Monster*> monsters;  // The world owns them; the living ones.
  ko::ViewObject* p_depth_display;
  ko::ViewObject* p_health_display;
  bool descending;
};

// Starts the game: the first level from `seed`.
Dungeon* startDungeon(std::uint64_t seed);
