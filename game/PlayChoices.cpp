/*
 * One static set of choices for all callers; practice always plays in order.
 */
#include "PlayChoices.h"

PlayChoices& playChoices() {
  static PlayChoices choices;
  return choices;
}

PlayMode playedMode(const PlayChoices& choices) {
  return choices.practice ? PlayMode::WORDS : choices.mode;
}
