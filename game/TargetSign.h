// Keeps the target block on screen while it lies wholly out of view, still
// above the screen or sinking out below it: the world draws only what meets
// the view, but keys reach the target wherever it is. Drawn from here, the
// block shows its line on the nearest row in view. Made by the title screen
// with each game; the world owns it, and it goes at game over, as the
// blocks do.
#pragma once

#include <korvane/Event.h>
#include <korvane/Object.h>

class TargetSign : public ko::Object {
 public:
  TargetSign();

  int eventHandler(const ko::Event* p_e) override;
  void draw() override;
};
