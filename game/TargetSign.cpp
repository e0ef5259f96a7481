#include "TargetSign.h"

#include <korvane/ObjectListIterator.h>
#include <korvane/WorldManager.h>
#include <korvane/utility.h>
#include "ErrorsObject.h"
#include "ErrorsObjectList.h"
#include "game.h"

TargetSign::TargetSign() {
  setType(TARGET_SIGN);
  setSolidness(ko::SPECTRAL);
  setAltitude(TARGET_ALTITUDE);
  // A box as big as the view, so that the world draws the sign every frame.
  setBox(ko::WorldManager::getInstance().getView());
  registerInterest(GAMEOVER_EVENT);
}

int TargetSign::eventHandler(const ko::Event* p_e) {
  if (p_e->getType() != GAMEOVER_EVENT) return 0;
  ko::WorldManager::getInstance().markForDelete(this);
  return 1;
}

void TargetSign::draw() {
  const ko::WorldManager& world = ko::WorldManager::getInstance();
  // Looked up at each use: the spawner may go before the sign does.
  const ko::ObjectList all = world.getAllObjects();
  ErrorsObject* p_target = nullptr;
  for (ko::ObjectListIterator it(&all); !it.isDone(); it.next()) {
    if (it.currentObject()->getType() == ELIST) {
      p_target = static_cast<ErrorsObjectList*>(it.currentObject())->getMaxObject();
    }
  }
  // A target that meets the view is drawn by the world, in its own turn.
  if (p_target == nullptr || ko::boxIntersectsBox(ko::getWorldBox(p_target), world.getView())) {
    return;
  }
  p_target->draw();
}
