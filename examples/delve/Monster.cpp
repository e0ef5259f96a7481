/*
 * A monster holds only its position and whether it is awake; nothing here wakes or moves it.
 * draw() asks its dungeon whether the hero can see its cell.
 */
#include "Monster.h"

#include <korvane/GraphicsManager.h>

#include "Dungeon.h"

Monster::Monster(const Dungeon* p_init_dungeon) : p_dungeon(p_init_dungeon), awake(false) {
  setType("Monster");
}

void Monster::draw() {
  // An unseen monster draws nothing.
  if (!p_dungeon->isVisible(getCell())) return;
  ko::GraphicsManager::getInstance().drawCh(getPos(), 'g', ko::RED);
}

ko::GridPoint Monster::getCell() const {
  return {static_cast<int>(getPos().x), static_cast<int>(getPos().y)};
}

bool Monster::isAwake() const { return awake; }
void Monster::wake() { awake = true; }
