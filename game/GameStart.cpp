#include "GameStart.h"

#include <korvane/EventKeyboard.h>
#include <korvane/EventStep.h>
#include <korvane/GameManager.h>
#include <korvane/GraphicsManager.h>
#include <korvane/LogManager.h>
#include <korvane/ResourceManager.h>
#include "ErrorsObjectList.h"
#include "Hero.h"
#include "PlayChoices.h"
#include "PlayerTexts.h"
#include "ProgressScreen.h"
#include "TargetSign.h"
#include "game.h"

namespace {

// The texts file named on the command line, kept among the choices on the
// title after another is chosen.
std::string& commandLineTexts() {
  static std::string path = playChoices().texts_file;
  return path;
}

std::string baseName(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The choices line's label of a practice game.
const std::string PRACTICE_CHOICE = "K practice: weak keys in order";

// The title's lines lie outside its art, which fills rows 1 to 22.
const float CHOICES_ROW = 23;
const float KEYS_ROW = 0;

}  // namespace

GameStart::GameStart() : p_music(nullptr), e_list(nullptr), key_grace(0), play_again(false) {
  commandLineTexts();
  setType(GAME_START);
  ko::ResourceManager& resources = ko::ResourceManager::getInstance();
  ko::Sprite* p_title = resources.getSprite("gamestart");
  if (p_title == nullptr) {
    ko::LogManager::getInstance().writeLog(
        "GameStart::GameStart(): Warning! Sprite 'gamestart' not found");
  } else {
    setSprite(p_title, true);
    setSpriteSlowdown(15);
  }
  setLocation(ko::CENTER_CENTER);
  registerInterest(ko::KEYBOARD_EVENT);
  // The key grace is counted in the game's own steps.
  registerInterest(ko::STEP_EVENT);
  p_music = resources.getMusic("start music");
  playMusic();
}

int GameStart::eventHandler(const ko::Event* p_e) {
  if (p_e->getType() == ko::STEP_EVENT) {
    if (key_grace > 0) key_grace--;
    if (play_again) {
      play_again = false;
      start();
    }
    return 1;
  }
  if (p_e->getType() != ko::KEYBOARD_EVENT) return 0;
  if (key_grace > 0 || play_again) return 1;
  const auto* p_key = static_cast<const ko::EventKeyboard*>(p_e);
  if (p_key->getKey() == ko::Keyboard::P) {
    start();
  } else if (p_key->getKey() == ko::Keyboard::Q) {
    ko::GameManager::getInstance().setGameOver(true);
  }
  // A choice changes once per press, not again while the key is held.
  if (p_key->getKeyboardAction() != ko::KEY_PRESSED) return 1;
  PlayChoices& choices = playChoices();
  if (p_key->getKey() == ko::Keyboard::M && choices.practice) {
    // Practice stands in the mode's place on the line: M brings the mode
    // back as it was, and the next press changes it.
    choices.practice = false;
  } else if (p_key->getKey() == ko::Keyboard::M) {
    choices.mode = choices.mode == PlayMode::LETTERS ? PlayMode::WORDS : PlayMode::LETTERS;
  } else if (p_key->getKey() == ko::Keyboard::K) {
    choices.practice = !choices.practice;
  } else if (p_key->getKey() == ko::Keyboard::S) {
    choices.pace = choices.pace == Pace::GENTLE   ? Pace::NORMAL
                   : choices.pace == Pace::NORMAL ? Pace::FAST
                                                  : Pace::GENTLE;
  } else if (p_key->getKey() == ko::Keyboard::T) {
    nextTexts();
  } else if (p_key->getKey() == ko::Keyboard::H) {
    // The music plays on under the progress screen.
    setIsActive(false);
    new ProgressScreen(HISTORY_FILE);
  }
  return 1;
}

void GameStart::draw() {
  if (play_again) return;
  ko::Object::draw();
  ko::GraphicsManager& graphics = ko::GraphicsManager::getInstance();
  graphics.drawString(ko::Vector(40, KEYS_ROW), getKeysLine(), ko::CENTER_JUSTIFIED, ko::WHITE, 0);
  graphics.drawString(ko::Vector(40, CHOICES_ROW), getChoicesLine(), ko::CENTER_JUSTIFIED,
                      ko::WHITE, 0);
}

std::string GameStart::getChoicesLine() const {
  const PlayChoices& choices = playChoices();
  const char* const paces[] = {"gentle", "normal", "fast"};
  // A practice game is typed in order whatever the mode, so its label
  // takes the mode's place; off, K is named beside the mode.
  const std::string way = choices.practice
                              ? PRACTICE_CHOICE
                              : std::string("M mode: ") +
                                    (choices.mode == PlayMode::LETTERS ? "letters" : "words") +
                                    "  K practice";
  const std::string start =
      way + "  S pace: " + paces[static_cast<int>(choices.pace)] + "  T texts: ";
  const std::string end = std::string("  F9 sound: ") + (choices.muted ? "off" : "on");
  std::string texts = choices.texts_file.empty() ? "built-in" : baseName(choices.texts_file);
  // A long file name gives way: the line fits the screen.
  const std::size_t room = 80 - start.size() - end.size();
  if (texts.size() > room) texts = texts.substr(0, room - 3) + "...";
  return start + texts + end;
}

std::string GameStart::getKeysLine() const {
  return "H progress   after a game: Enter plays again, R back to the title";
}

void GameStart::nextTexts() {
  std::vector<std::string> files;
  if (!commandLineTexts().empty()) files.push_back(commandLineTexts());
  for (const std::string& name : listTextsFolder()) {
    const std::string path = TEXTS_FOLDER + "/" + name;
    if (path != commandLineTexts()) files.push_back(path);
  }
  std::string& chosen = playChoices().texts_file;
  std::size_t at = 0;
  while (at < files.size() && files[at] != chosen) ++at;
  // The built-in texts come after the last file, and before the first.
  if (chosen.empty()) {
    chosen = files.empty() ? std::string() : files.front();
  } else {
    chosen = at + 1 < files.size() ? files[at + 1] : std::string();
  }
  // Read now: P then starts the game at once.
  if (!chosen.empty()) PlayerTexts::getInstance().getTexts(chosen, playedMode(playChoices()));
}

void GameStart::start() {
  setIsActive(false);
  if (p_music != nullptr) p_music->pause();
  p_music = ko::ResourceManager::getInstance().getMusic("spectre");
  playMusic();
  new Hero;
  e_list = new ErrorsObjectList;
  auto* p_points = new ko::ViewObject;
  p_points->setViewString("Points");
  p_points->setValue(0);
  p_points->setAltitude(DISPLAY_ALTITUDE);
  const bool in_order = e_list->getMode() == PlayMode::WORDS;
  auto* p_speed = new ko::ViewObject;
  p_speed->setViewString(in_order ? WORDS_WPM_DISPLAY : WPM_DISPLAY);
  p_speed->setValue(0);
  p_speed->setLocation(ko::TOP_RIGHT);
  p_speed->setAltitude(DISPLAY_ALTITUDE);
  if (in_order) {
    auto* p_typos = new ko::ViewObject;
    p_typos->setViewString(TYPOS_DISPLAY);
    p_typos->setValue(0);
    p_typos->setLocation(ko::TOP_CENTER);
    p_typos->setAltitude(DISPLAY_ALTITUDE);
  }
  new TargetSign;
}

void GameStart::playMusic() {
  if (p_music != nullptr) p_music->play(true);
}

void GameStart::playOnReturn() {
  p_music = ko::ResourceManager::getInstance().getMusic("start music");
  if (p_music == nullptr) return;
  p_music->pause();
  p_music->play(true);
}

void GameStart::startKeyGrace() { key_grace = KEY_GRACE_STEPS; }

void GameStart::playAgain() { play_again = true; }
