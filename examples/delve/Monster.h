// A goblin, 'g': asleep until the hero comes near, then it walks down its
// dungeon's map toward the hero and strikes when beside it. Drawn only
// where the hero can see it. Made by its dungeon; the world owns it.
#pragma once

#include <korvane/GridPoint.h>
#include <korvane/Object.h>

class Dungeon;

class Monster : public ko::Object {
 public:
  explicit Monster(const Dungeon* p_init_dungeon);
  void draw() override;

  ko::GridPoint getCell() const;
  bool isAwake() const;
  void wake();

 private:
  const Dungeon* p_dungeon;  // Non-owning.
  bool awake;
};
