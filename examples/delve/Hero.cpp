/*
 * Turns each key press into one call on its dungeon and keeps the hero's health and kill count.
 * The dungeon decides what a move does; the hero only maps keys to directions or to waiting. Moves
 * go to whichever dungeon setDungeon last gave it, so after the stairs the keys drive the new
 * level.
 */
#include "Hero.h"

#include <korvane/GameManager.h>
#include <korvane/GraphicsManager.h>

#include "Dungeon.h"

Hero::Hero(Dungeon* p_init_dungeon) : p_dungeon(p_init_dungeon), health(HERO_HEALTH), kills(0) {
  setType("Hero");
  // Without this, eventHandler receives no keyboard events.
  registerInterest(ko::KEYBOARD_EVENT);
}

// One move per press: the game goes by turns, not by time.
int Hero::eventHandler(const ko::Event* p_e) {
  if (p_e->getType() != ko::KEYBOARD_EVENT) return 0;
  const auto* p_keyboard = static_cast<const ko::EventKeyboard*>(p_e);
  // Releases and repeats count as handled but take no turn.
  if (p_keyboard->getKeyboardAction() != ko::KEY_PRESSED) return 1;
  switch (p_keyboard->getKey()) {
    case ko::Keyboard::Left:
      p_dungeon->heroMoves({-1, 0});
      break;
    case ko::Keyboard::Right:
      p_dungeon->heroMoves({1, 0});
      break;
    case ko::Keyboard::Up:
      // Screen rows grow downward, so Up is a step of -1 in y.
      p_dungeon->heroMoves({0, -1});
      break;
    case ko::Keyboard::Down:
      p_dungeon->heroMoves({0, 1});
      break;
    case ko::Keyboard::SPACE:
      p_dungeon->heroWaits();
      break;
    case ko::Keyboard::Q:
    case ko::Keyboard::ESCAPE:
      ko::GameManager::getInstance().setGameOver();
      break;
    default:
      break;
  }
  return 1;
}

void Hero::draw() { ko::GraphicsManager::getInstance().drawCh(getPos(), '@', ko::GREEN); }

ko::GridPoint Hero::getCell() const {
  // Truncating the position gives the grid cell the hero stands in.
  return {static_cast<int>(getPos().x), static_cast<int>(getPos().y)};
}

int Hero::getHealth() const { return health; }

// At no health left the game is over.
void Hero::hurt() {
  // Health stops at zero, so a later hurt calls setGameOver again.
  if (health > 0) health--;
  if (health == 0) ko::GameManager::getInstance().setGameOver();
}

int Hero::getKills() const { return kills; }
void Hero::countKill() { kills++; }
void Hero::setDungeon(Dungeon* p_new_dungeon) { p_dungeon = p_new_dungeon; }
