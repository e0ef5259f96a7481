// Switches the window between fullscreen and the designed window when F11
// is pressed, on every screen of the game: made with the title screen, it
// lives as long as the world, which owns and deletes it.
// Each switch makes the window and its graphics context anew, and the
// memory a driver leaves behind adds up: switches are made at most one per
// step, a burst of FULLSCREEN_SWITCH_BURST at once, and after that one per
// FULLSCREEN_SWITCH_STEPS steps. Presses beyond that are remembered: the
// window ends in the mode the presses ask for.
#pragma once

#include <korvane/Event.h>
#include <korvane/Object.h>

const int FULLSCREEN_SWITCH_BURST = 3;
// About three switches a second.
const int FULLSCREEN_SWITCH_STEPS = 10;

class FullscreenKey : public ko::Object {
 public:
  FullscreenKey();
  int eventHandler(const ko::Event* p_e) override;

 private:
  void step();

  // Presses not yet acted on ask for a switch when their number is odd.
  bool switch_wanted;
  // Switches that may be made at once; one comes back every
  // FULLSCREEN_SWITCH_STEPS steps, up to the burst.
  int switches_left;
  int steps_to_next_switch;
};
