#include "FullscreenKey.h"

#include <korvane/EventKeyboard.h>
#include <korvane/EventStep.h>
#include <korvane/GraphicsManager.h>
#include "game.h"

FullscreenKey::FullscreenKey()
    : switch_wanted(false),
      switches_left(FULLSCREEN_SWITCH_BURST),
      steps_to_next_switch(FULLSCREEN_SWITCH_STEPS) {
  setType(FULLSCREEN_KEY);
  setSolidness(ko::SPECTRAL);
  registerInterest(ko::KEYBOARD_EVENT);
}

int FullscreenKey::eventHandler(const ko::Event* p_e) {
  if (p_e->getType() == ko::STEP_EVENT) {
    step();
    return 1;
  }
  if (p_e->getType() != ko::KEYBOARD_EVENT) return 0;
  const auto* p_keyboard = static_cast<const ko::EventKeyboard*>(p_e);
  if (p_keyboard->getKey() != ko::Keyboard::F11 ||
      p_keyboard->getKeyboardAction() != ko::KEY_PRESSED) {
    return 0;
  }
  // Acted on at the next step: at most one switch per step, however many
  // presses one input poll brings.
  switch_wanted = !switch_wanted;
  return 1;
}

void FullscreenKey::step() {
  if (switches_left < FULLSCREEN_SWITCH_BURST && --steps_to_next_switch <= 0) {
    switches_left++;
    steps_to_next_switch = FULLSCREEN_SWITCH_STEPS;
  }
  if (!switch_wanted || switches_left == 0) return;
  switch_wanted = false;
  switches_left--;
  ko::GraphicsManager& graphics = ko::GraphicsManager::getInstance();
  // A failure is logged; the game goes on in whatever window there is.
  graphics.setFullscreen(!graphics.isFullscreen());
}
