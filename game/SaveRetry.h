// Gives the results saver (ResultSaver) a step in which to retry the saves
// that another process's lock held up, and the end of the run at which to
// finish them. Made with the title screen, it lives as long as the world,
// which owns and deletes it; it has no picture.
#pragma once

#include <korvane/Event.h>
#include <korvane/Object.h>

class SaveRetry : public ko::Object {
 public:
  SaveRetry();
  ~SaveRetry() override;
  int eventHandler(const ko::Event* p_e) override;
};
