#include "PlayChoices.h"

PlayChoices& playChoices() {
  static PlayChoices choices;
  return choices;
}
