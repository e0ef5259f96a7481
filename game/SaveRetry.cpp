#include "SaveRetry.h"

#include <korvane/EventStep.h>
#include "ResultSaver.h"
#include "game.h"

SaveRetry::SaveRetry() {
  setType(SAVE_RETRY);
  setSolidness(ko::SPECTRAL);
  registerInterest(ko::STEP_EVENT);
}

// The world deletes it when it shuts down: the last chance to save.
SaveRetry::~SaveRetry() { ResultSaver::getInstance().finish(); }

int SaveRetry::eventHandler(const ko::Event* p_e) {
  if (p_e->getType() != ko::STEP_EVENT) return 0;
  ResultSaver::getInstance().retry();
  return 1;
}
