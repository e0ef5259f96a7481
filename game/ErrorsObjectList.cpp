#include "ErrorsObjectList.h"

#include <cctype>
#include <ctime>

#include <korvane/EventStep.h>
#include <korvane/EventText.h>
#include <korvane/EventView.h>
#include <korvane/ObjectListIterator.h>
#include <korvane/WorldManager.h>
#include "Audio.h"
#include "ContentsCache.h"
#include "ErrorsObject.h"
#include "HistoryFile.h"
#include "LineCursor.h"
#include "PlayChoices.h"
#include "PlayClock.h"
#include "PlayerTexts.h"
#include "ProgressFigures.h"
#include "game.h"

char koKeyboardToChar(ko::Keyboard::Key key) {
  if (key == ko::Keyboard::SPACE) return ' ';
  if (key == ko::Keyboard::QUOTE) return '\'';
  if (key >= ko::Keyboard::A && key <= ko::Keyboard::Z) {
    return static_cast<char>('a' + (key - ko::Keyboard::A));
  }
  return '\0';
}

namespace {

// How many characters removeLetter would take: ch in either case.
int countInLine(const std::string& line, char ch) {
  const char upper = static_cast<char>(toupper(static_cast<unsigned char>(ch)));
  int n = 0;
  for (char c : line) {
    if (c == ch || (upper != ch && c == upper)) ++n;
  }
  return n;
}

// The cadence each pace starts a game with: the steps between blocks, and
// the steps between speed-ups.
struct Cadence {
  int highest_gap;
  int speed_up_steps;
};

Cadence cadenceOf(Pace pace) {
  switch (pace) {
    case Pace::GENTLE:
      return {360, 1200};
    case Pace::FAST:
      return {160, 600};
    case Pace::NORMAL:
      break;
  }
  return {240, 600};
}

}  // namespace

ErrorsObjectList::ErrorsObjectList()
    : mode(playedMode(playChoices())),
      typing_open(false),
      highest_gap(240),
      max_height(LOWEST_HEIGHT),
      max_object(nullptr),
      accelerate(1.0f),
      reduction(0.0f),
      speed_up_steps(600),
      game_steps(0),
      first_block_step(FIRST_BLOCK_STEP),
      contents_in_order(false),
      next_in_order(0),
      practice(playChoices().practice),
      weak_texts({}, {}),
      start(true),
      first_release_seen(false),
      tally(mode),
      play_started(play_clock::now()) {
  setType(ELIST);
  const Cadence cadence = cadenceOf(playChoices().pace);
  highest_gap = cadence.highest_gap;
  speed_up_steps = cadence.speed_up_steps;
  // Typed in order, every character comes as text, so that a key is not
  // counted twice and a layout's or a dead key's characters count.
  registerInterest(mode == PlayMode::WORDS ? ko::TEXT_EVENT : ko::KEYBOARD_EVENT);
  setSolidness(ko::SPECTRAL);
  loadContents();
  if (practice) choosePracticeTexts();
  registerInterest(GAMEOVER_EVENT);
  audio::playMusic("spectre");
}

ErrorsObjectList::~ErrorsObjectList() {
  audio::stopMusic("spectre");
  // Blocks still alive (when the world shuts down mid-game) must not reach
  // back into a spawner that is gone.
  const ko::ObjectList all = ko::WorldManager::getInstance().getAllObjects(true);
  for (ko::ObjectListIterator it(&all); !it.isDone(); it.next()) {
    if (it.currentObject()->getType() == ERRORS_OBJECT) {
      static_cast<ErrorsObject*>(it.currentObject())->detachFromList();
    }
  }
}

int ErrorsObjectList::eventHandler(const ko::Event* p_e) {
  const std::string event_type = p_e->getType();
  if (event_type == ko::STEP_EVENT) {
    // This game's own steps: the loop's count went on through the title
    // and earlier games, and put the first block 1 to 240 steps in and the
    // first speed-up anywhere in the game's first 20 seconds.
    if (start) ++game_steps;
    // The first block comes at once instead of a whole gap into the game.
    if (start && game_steps == first_block_step) new ErrorsObject(this, getContentsCount());
    step(game_steps);
    if (start) countStep();
    typing_open = true;
    return 1;
  }
  if (event_type == ko::TEXT_EVENT) {
    typeInOrder(static_cast<const ko::EventText*>(p_e)->getCodePoint());
    return 1;
  }
  if (event_type == ko::KEYBOARD_EVENT) {
    auto* p_key = static_cast<const ko::EventKeyboard*>(p_e);
    if (p_key->getKeyboardAction() != ko::KEY_RELEASED) return 0;
    // The release of the P that started the game is not typing.
    const bool start_key = !first_release_seen && p_key->getKey() == ko::Keyboard::P;
    first_release_seen = true;
    typeKey(koKeyboardToChar(p_key->getKey()), !start_key);
    return 1;
  }
  if (event_type == GAMEOVER_EVENT) {
    // Up to the end, which comes between steps.
    if (start) timePlay();
    start = !start;
    return 1;
  }
  return 0;
}

void ErrorsObjectList::step(int step_number) {
  if (!start) return;
  const int gap = static_cast<int>(static_cast<float>(highest_gap) * accelerate - reduction);
  // A gap that the cadence fields drive to zero or below spawns every step
  // instead of dividing by zero.
  if (gap <= 0 || step_number % gap == 0) new ErrorsObject(this, getContentsCount());
  if (step_number % speed_up_steps == 0 && static_cast<double>(accelerate) > 0.1) {
    accelerate = static_cast<float>(static_cast<double>(accelerate) - 0.1);
  }
}

void ErrorsObjectList::typeKey(char ch, bool counts) {
  int removed = 0;
  if (max_object != nullptr) {
    // Counted before the block changes: a cleared line gives way to the
    // next one at once.
    const std::string line = max_object->getCurrentLine();
    removed = countInLine(line, ch);
    if (max_object->removeLetter(ch) == 0) removed = 0;
    const bool emptied = removed == static_cast<int>(line.size());
    if (removed > 0) finished_line = emptied ? max_object->getText() : std::string();
  }
  // Keys that type nothing, and keys once the game is over, are no typing.
  if (!counts || ch == '\0' || !start) return;
  if (removed == 0 && isRepeat(ch)) {
    tally.countRepeat();
  } else {
    tally.countKey(ch, removed);
  }
}

void ErrorsObjectList::typeInOrder(char32_t ch) {
  // With no block to type, a character is neither right nor wrong.
  if (!typing_open || !start || !isTypable(ch) || max_object == nullptr) return;
  const char32_t asked = max_object->getCursor().getNext();
  const int typed = max_object->typeInOrder(ch);
  if (typed == 1) tally.countKey(ch, 1);
  if (typed != 0) return;
  tally.countKey(asked, 0);
  const ko::EventView typos(TYPOS_DISPLAY, tally.getMisses(), false);
  ko::WorldManager::getInstance().onEvent(&typos);
}

bool ErrorsObjectList::isRepeat(char ch) const {
  if (countInLine(finished_line, ch) > 0) return true;
  // Every line of a block starts out as its text, so a letter of the text
  // missing from the line was typed away.
  return max_object != nullptr && countInLine(max_object->getText(), ch) > 0;
}

void ErrorsObjectList::countStep() {
  const long long before = tally.getTimeInPlay();
  tally.countStep();
  timePlay();
  if (tally.getTimeInPlay() / 1000 == before / 1000) return;
  const ko::EventView speed(mode == PlayMode::WORDS ? WORDS_WPM_DISPLAY : WPM_DISPLAY,
                            tally.getWpm(), false);
  ko::WorldManager::getInstance().onEvent(&speed);
}

void ErrorsObjectList::timePlay() { tally.setTimeInPlay(play_clock::now() - play_started); }

// From the texts read as the game started: reading the file here, in the
// handler of the key that starts a game, froze the window for as long as
// the file took. The player's own texts, when chosen and usable, take their
// place.
void ErrorsObjectList::loadContents() {
  const PlayChoices& choices = playChoices();
  if (!choices.texts_file.empty()) {
    contents = PlayerTexts::getInstance().getTexts(choices.texts_file, mode);
    contents_in_order = mode == PlayMode::WORDS;
    texts_played = choices.texts_file;
    if (!contents.empty()) return;
    contents_in_order = false;
    texts_played.clear();
  }
  contents = ContentsCache::getInstance().getTexts(CONTENTS_FILE);
}

const std::string& ErrorsObjectList::getTextsPlayed() const { return texts_played; }

// Read as the game starts, so that the games just played count; with a
// full history (5,000 games) it takes about 10 ms, well inside a frame.
void ErrorsObjectList::choosePracticeTexts() {
  const history_file::History history = history_file::read(HISTORY_FILE);
  for (const progress::KeyRate& rate :
       progress::progressOf(history, static_cast<long long>(std::time(nullptr))).worst) {
    weak_keys.push_back(rate.key);
  }
  weak_texts = WeakKeyTexts(contents, weak_keys);
}

std::string ErrorsObjectList::getContents(int i) const {
  if (i < 0 || i >= getContentsCount()) return std::string();
  return contents[static_cast<size_t>(i)];
}

int ErrorsObjectList::nextContentsIndex(int count) {
  if (weak_texts.holdsWeakKeys()) return weak_texts.next() % count;
  if (!contents_in_order) return rand() % count;
  const int index = next_in_order % count;
  next_in_order = index + 1;
  return index;
}

int ErrorsObjectList::getContentsCount() const { return static_cast<int>(contents.size()); }
float ErrorsObjectList::getMaxHeight() const { return max_height; }
void ErrorsObjectList::setMaxHeight(float new_max_height) { max_height = new_max_height; }
ErrorsObject* ErrorsObjectList::getMaxObject() const { return max_object; }
void ErrorsObjectList::setMaxObject(ErrorsObject* new_max_object) { max_object = new_max_object; }
float ErrorsObjectList::getAccelerate() const { return accelerate; }
void ErrorsObjectList::setAccelerate(float new_accelerate) { accelerate = new_accelerate; }
float ErrorsObjectList::getReduction() const { return reduction; }
void ErrorsObjectList::setReduction(float new_reduction) { reduction = new_reduction; }
int ErrorsObjectList::getHighestGap() const { return highest_gap; }
void ErrorsObjectList::setHighestGap(int new_highest_gap) { highest_gap = new_highest_gap; }
bool ErrorsObjectList::isSpawning() const { return start; }
void ErrorsObjectList::setFirstBlockStep(int step_number) { first_block_step = step_number; }
PlayMode ErrorsObjectList::getMode() const { return mode; }
const TypingTally& ErrorsObjectList::getTally() const { return tally; }
bool ErrorsObjectList::isPractice() const { return practice; }
const std::vector<char32_t>& ErrorsObjectList::getWeakKeys() const { return weak_keys; }
