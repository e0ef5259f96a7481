// Delve played headless through the engine's test kit: the levels a seed
// makes, what the hero sees and remembers, monsters that come for the hero,
// and a walk down the stairs with the arrow keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <korvane/AStar.h>
#include <korvane/DijkstraMap.h>
#include <korvane/ObjectListIterator.h>
#include <korvane/TestKit.h>
#include <korvane/WorldManager.h>

#include "Dungeon.h"
#include "DungeonMap.h"
#include "Hero.h"
#include "Monster.h"

namespace {

std::vector<std::string> mapRows(const DungeonMap& map) {
  std::vector<std::string> rows;
  for (int y = 0; y < DungeonMap::HEIGHT; y++) {
    std::string row;
    for (int x = 0; x < DungeonMap::WIDTH; x++) row += static_cast<char>(map.at(x, y));
    rows.push_back(row);
  }
  return rows;
}

ko::CostGrid groundOf(const DungeonMap& map) {
  ko::CostGrid ground(DungeonMap::WIDTH, DungeonMap::HEIGHT);
  for (int y = 0; y < DungeonMap::HEIGHT; y++) {
    for (int x = 0; x < DungeonMap::WIDTH; x++) {
      ground.setCost(x, y, map.at(x, y) == DungeonMap::WALL ? 0.0f : 1.0f);
    }
  }
  return ground;
}

TEST(DungeonMap, ASeedMakesOneLevelWhoseFloorIsAllReachable) {
  for (std::uint64_t seed : {1u, 2u, 77u, 123456u}) {
    SCOPED_TRACE(seed);
    const DungeonMap map(seed);
    EXPECT_EQ(mapRows(DungeonMap(seed)), mapRows(map));
    EXPECT_NE(mapRows(DungeonMap(seed + 1)), mapRows(map));
    EXPECT_EQ(map.at(map.getStairs().x, map.getStairs().y), DungeonMap::STAIRS);
    EXPECT_NE(map.getStart(), map.getStairs());
    EXPECT_FALSE(map.getMonsterSpots().empty());
    // The border is wall, and every open cell can be walked to (four-way,
    // as corridors are dug) from the start.
    const ko::CostGrid ground = groundOf(map);
    ko::DijkstraMap from_start(ground, ko::Moves::FOUR);
    ASSERT_EQ(from_start.compute(map.getStart()), ko::PathStatus::FOUND);
    for (int y = 0; y < DungeonMap::HEIGHT; y++) {
      for (int x = 0; x < DungeonMap::WIDTH; x++) {
        const bool border =
            x == 0 || y == 0 || x == DungeonMap::WIDTH - 1 || y == DungeonMap::HEIGHT - 1;
        if (border) {
          ASSERT_EQ(map.at(x, y), DungeonMap::WALL);
        }
        if (map.at(x, y) == DungeonMap::WALL) continue;
        ASSERT_NE(from_start.getValue(x, y), ko::DijkstraMap::UNREACHABLE) << x << "," << y;
      }
    }
  }
}

class Delve : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(kit.startUp(), 0);
    p_dungeon = startDungeon(SEED);
    p_hero = p_dungeon->getHero();
    kit.runSteps(1);
  }

  // Where a cell of the map is on the screen.
  ko::GridPoint onScreen(ko::GridPoint cell) const {
    const ko::Vector corner = ko::WorldManager::getInstance().getView().getCorner();
    return {cell.x - static_cast<int>(corner.x), cell.y - static_cast<int>(corner.y)};
  }

  // The displays at the top of the screen, as text.
  std::string displays() const { return kit.getRow(1) + kit.getRow(2) + kit.getRow(3); }

  void press(ko::Keyboard::Key key) {
    kit.tapKey(key);
    kit.runSteps(1);
  }

  // The cheapest four-way path from the hero to `goal`.
  std::vector<ko::GridPoint> pathTo(ko::GridPoint goal) const {
    const ko::CostGrid ground = groundOf(p_dungeon->getMap());
    ko::AStar astar(ground, ko::Moves::FOUR);
    std::vector<ko::GridPoint> path;
    EXPECT_EQ(astar.find(p_hero->getCell(), goal, &path), ko::PathStatus::FOUND);
    return path;
  }

  // Walks the hero along a path, key by key.
  void walk(const std::vector<ko::GridPoint>& path) {
    for (ko::GridPoint next : path) {
      const ko::GridPoint at = p_hero->getCell();
      press(next.x > at.x   ? ko::Keyboard::Right
            : next.x < at.x ? ko::Keyboard::Left
            : next.y > at.y ? ko::Keyboard::Down
                            : ko::Keyboard::Up);
    }
  }

  static constexpr std::uint64_t SEED = 2026;
  ko::TestKit kit;
  Dungeon* p_dungeon = nullptr;
  Hero* p_hero = nullptr;
};

TEST_F(Delve, TheHeroSeesAroundItAndNothingElseIsDrawn) {
  const ko::GridPoint hero = p_hero->getCell();
  EXPECT_EQ(hero, p_dungeon->getMap().getStart());
  const ko::GridPoint screen = onScreen(hero);
  EXPECT_EQ(kit.getCell(screen.x, screen.y).ch, '@');
  // Below the displays, which take the top four rows.
  for (int y = 4; y < 24; y++) {
    for (int x = 0; x < 80; x++) {
      const ko::GridPoint cell{x + hero.x - screen.x, y + hero.y - screen.y};
      const char drawn = kit.getCell(x, y).ch;
      if (cell == hero) continue;
      if (!p_dungeon->isVisible(cell)) {
        ASSERT_TRUE(drawn == ' ' || drawn == 0) << "unseen " << cell.x << "," << cell.y;
        continue;
      }
      ASSERT_EQ(drawn, static_cast<char>(p_dungeon->getMap().at(cell.x, cell.y)));
    }
  }
  EXPECT_NE(displays().find("Depth 1"), std::string::npos);
  EXPECT_NE(displays().find("Health 10"), std::string::npos);
}

TEST_F(Delve, CellsOutOfSightStayRememberedInTheirOwnColour) {
  for (Monster* p_monster : p_dungeon->getMonsters()) p_monster->setPos(ko::Vector(-50, -50));
  const ko::GridPoint start = p_hero->getCell();
  std::vector<ko::GridPoint> path = pathTo(p_dungeon->getMap().getStairs());
  path.pop_back();  // Short of the stairs.
  walk(path);
  ASSERT_FALSE(p_dungeon->isVisible(start)) << "the start is far behind";
  EXPECT_TRUE(p_dungeon->isRemembered(start));
  const ko::GridPoint screen = onScreen(start);
  if (screen.x >= 0 && screen.y >= 4 && screen.x < 80 && screen.y < 24) {
    EXPECT_EQ(kit.getCell(screen.x, screen.y).ch, '.');
    EXPECT_EQ(kit.getColor(screen.x, screen.y), REMEMBERED_COLOR);
  }
  // Never seen, never drawn: the far corner of the map.
  EXPECT_FALSE(p_dungeon->isRemembered({DungeonMap::WIDTH - 1, DungeonMap::HEIGHT - 1}));
}

TEST_F(Delve, AWalkDownTheStairsMakesTheNextLevel) {
  for (Monster* p_monster : p_dungeon->getMonsters()) p_monster->setPos(ko::Vector(-50, -50));
  const ko::GridPoint stairs = p_dungeon->getMap().getStairs();
  std::vector<ko::GridPoint> path = pathTo(stairs);
  ASSERT_FALSE(path.empty());
  path.pop_back();
  walk(path);
  const ko::GridPoint screen = onScreen(stairs);
  EXPECT_EQ(kit.getCell(screen.x, screen.y).ch, '>');
  EXPECT_EQ(kit.getColor(screen.x, screen.y), ko::CYAN);
  walk({stairs});
  kit.runSteps(1);

  // The old level is gone; the new one, from the next seed, has the hero
  // at its start with its health kept.
  std::vector<Dungeon*> dungeons;
  const ko::ObjectList all = ko::WorldManager::getInstance().getAllObjects();
  for (ko::ObjectListIterator it(&all); !it.isDone(); it.next()) {
    if (auto* p_found = dynamic_cast<Dungeon*>(it.currentObject())) dungeons.push_back(p_found);
  }
  ASSERT_EQ(dungeons.size(), 1u);
  EXPECT_EQ(dungeons[0]->getDepth(), 2);
  EXPECT_NE(dungeons[0]->getSeed(), SEED);
  EXPECT_EQ(dungeons[0]->getHero(), p_hero);
  EXPECT_EQ(p_hero->getCell(), dungeons[0]->getMap().getStart());
  EXPECT_NE(displays().find("Depth 2"), std::string::npos);
  EXPECT_NE(displays().find("Health 10"), std::string::npos);
}

TEST_F(Delve, MonstersComeForTheHeroAndStrikeBesideIt) {
  for (Monster* p_monster : p_dungeon->getMonsters()) p_monster->setPos(ko::Vector(-50, -50));
  const ko::GridPoint hero = p_hero->getCell();
  // A goblin a few cells off in the hero's room, by the walking distance.
  ko::GridPoint spot = hero;
  for (int dx = 4; dx >= 2 && spot == hero; dx--) {
    for (int sign : {1, -1}) {
      const ko::GridPoint cell{hero.x + sign * dx, hero.y};
      if (p_dungeon->getMap().at(cell.x, cell.y) == DungeonMap::FLOOR) spot = cell;
    }
  }
  ASSERT_NE(spot, hero);
  Monster* p_goblin = p_dungeon->addMonster(spot);
  float distance = p_dungeon->distanceToHero(spot);
  int waited = 0;
  while (p_dungeon->distanceToHero(p_goblin->getCell()) > 1 && waited < 10) {
    press(ko::Keyboard::SPACE);
    waited++;
    const float now = p_dungeon->distanceToHero(p_goblin->getCell());
    EXPECT_LT(now, distance) << "the goblin came no nearer";
    distance = now;
  }
  EXPECT_TRUE(p_goblin->isAwake());
  const ko::GridPoint screen = onScreen(p_goblin->getCell());
  EXPECT_EQ(kit.getCell(screen.x, screen.y).ch, 'g');
  press(ko::Keyboard::SPACE);
  EXPECT_EQ(p_hero->getHealth(), HERO_HEALTH - 1);
  EXPECT_NE(displays().find("Health 9"), std::string::npos);
}

TEST_F(Delve, BumpingAGoblinKillsItAndWallsTakeNoTurn) {
  for (Monster* p_monster : p_dungeon->getMonsters()) p_monster->setPos(ko::Vector(-50, -50));
  const ko::GridPoint hero = p_hero->getCell();
  ASSERT_EQ(p_dungeon->getMap().at(hero.x + 1, hero.y), DungeonMap::FLOOR);
  p_dungeon->addMonster({hero.x + 1, hero.y});
  const std::size_t monsters = p_dungeon->getMonsters().size();
  press(ko::Keyboard::Right);
  EXPECT_EQ(p_dungeon->getMonsters().size(), monsters - 1);
  EXPECT_EQ(p_hero->getKills(), 1);
  EXPECT_EQ(p_hero->getCell(), hero) << "the attack was the turn";
  // Walk left until a wall stops the hero: the wall takes no turn.
  for (int i = 0; i < DungeonMap::WIDTH; i++) press(ko::Keyboard::Left);
  const ko::GridPoint stopped = p_hero->getCell();
  EXPECT_EQ(p_dungeon->getMap().at(stopped.x - 1, stopped.y), DungeonMap::WALL);
  press(ko::Keyboard::Q);
  EXPECT_EQ(kit.runSteps(1), 0) << "Q ends the game";
}

}  // namespace
