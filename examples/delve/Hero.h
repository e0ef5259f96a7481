// The hero, '@': the arrow keys walk (or attack what is in the way), space
// waits a turn, Q or Escape quits. Made by its dungeon; the world owns it.
#pragma once

#include <korvane/EventKeyboard.h>
#include <korvane/GridPoint.h>
#include <korvane/Object.h>

class Dungeon;

class Hero : public ko::Object {
 public:
  explicit Hero(Dungeon* p_init_dungeon);
  int eventHandler(const ko::Event* p_e) override;
  void draw() override;

  ko::GridPoint getCell() const;
  int getHealth() const;
  void hurt();
  int getKills() const;
  void countKill();
  // Hands the hero on to the next level's dungeon.
  void setDungeon(Dungeon* p_new_dungeon);

 private:
  Dungeon* p_dungeon;  // Non-owning.
  int health;
  int kills;
};
