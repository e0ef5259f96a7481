#include "ProgressScreen.h"

#include <ctime>

#include <korvane/EventKeyboard.h>
#include <korvane/GraphicsManager.h>
#include <korvane/ObjectListIterator.h>
#include <korvane/WorldManager.h>
#include "GameStart.h"
#include "HistoryFile.h"
#include "ProgressPage.h"
#include "game.h"

namespace {

const int KEYS_LINE_ROW = 23;

}  // namespace

ProgressScreen::ProgressScreen(const std::string& history_path) {
  setType(PROGRESS_SCREEN);
  const progress::Progress figures =
      progress::progressOf(history_file::read(history_path), std::time(nullptr));
  runs = progress::coloredRuns(figures, progress::pageRows(figures));
  registerInterest(ko::KEYBOARD_EVENT);
}

int ProgressScreen::eventHandler(const ko::Event* p_e) {
  if (p_e->getType() != ko::KEYBOARD_EVENT) return 0;
  const auto* p_key = static_cast<const ko::EventKeyboard*>(p_e);
  // On the press: the H that opened the screen is still held, or being
  // released, when it first hears keys.
  if (p_key->getKeyboardAction() != ko::KEY_PRESSED) return 1;
  if (p_key->getKey() == ko::Keyboard::H || p_key->getKey() == ko::Keyboard::ESCAPE) close();
  return 1;
}

void ProgressScreen::draw() {
  const ko::GraphicsManager& graphics = ko::GraphicsManager::getInstance();
  for (const progress::ColoredRun& run : runs) {
    graphics.drawString(ko::Vector(static_cast<float>(run.col), static_cast<float>(run.row)),
                        run.text, ko::LEFT_JUSTIFIED, run.ink);
  }
  graphics.drawString(ko::Vector(40, KEYS_LINE_ROW), PROGRESS_KEYS_LINE, ko::CENTER_JUSTIFIED,
                      ko::WHITE);
}

void ProgressScreen::close() {
  ko::WorldManager& world = ko::WorldManager::getInstance();
  const ko::ObjectList all = world.getAllObjects(true);
  for (ko::ObjectListIterator it(&all); !it.isDone(); it.next()) {
    ko::Object* p_o = it.currentObject();
    if (p_o->getType() != GAME_START) continue;
    p_o->setIsActive(true);
    // A key held on the way out, P or Q, must not start a game or quit.
    static_cast<GameStart*>(p_o)->startKeyGrace();
  }
  world.markForDelete(this);
}
