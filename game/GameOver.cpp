/*
 * Made when a game ends, this screen reads the saved high score, copies the spawner's tally, texts
 * file, practice flag and weak keys, and takes the points from the "Points" display. It then saves
 * the high score, the typing record and the game's history through ResultSaver, and sends a
 * game-over event. Each step counts down a key grace and, while a score save is pending, polls
 * ResultSaver for the best score saved. Releasing R or Return after the grace deletes it; its
 * destructor clears the game's objects, wakes the title screen and sends a second game-over event.
 */
#include "GameOver.h"

#include <ctime>
#include <map>

#include <korvane/EventKeyboard.h>
#include <korvane/EventStep.h>
#include <korvane/GraphicsManager.h>
#include <korvane/LogManager.h>
#include <korvane/ObjectListIterator.h>
#include <korvane/ResourceManager.h>
#include <korvane/WorldManager.h>
#include <korvane/utility.h>
#include "Audio.h"
#include "ErrorsObjectList.h"
#include "EventGameOver.h"
#include "GameStart.h"
#include "PlayChoices.h"
#include "ResultSaver.h"
#include "ScoreFile.h"
#include "game.h"

namespace {

// Row of the practice line, above the high score drawn on row 3.
const float PRACTICE_ROW = 1;

}  // namespace

GameOver::GameOver()
    : highscore(0),
      points(0),
      new_best(false),
      key_grace(KEY_GRACE_STEPS),
      practice(false),
      new_best_wpm(false),
      new_best_accuracy(false),
      score_waiting(false),
      play_again(false) {
  setType(GAME_OVER);
  highscore = score_file::read(SCORE_FILE);
  ko::Sprite* p_picture = ko::ResourceManager::getInstance().getSprite("gameover");
  if (p_picture == nullptr) {
    ko::LogManager::getInstance().writeLog(
        "GameOver::GameOver(): Warning! Sprite 'gameover' not found");
  } else {
    setSprite(p_picture, true);
    setSpriteSlowdown(15);
    setTransparency('#');
  }
  audio::playSound("game over");
  setLocation(ko::CENTER_CENTER);
  registerInterest(ko::STEP_EVENT);

  ko::WorldManager& world = ko::WorldManager::getInstance();
  // The spawner's figures are copied here, so they outlive it once the destructor deletes it.
  const ko::ObjectList active = world.getAllObjects(false);
  for (ko::ObjectListIterator it(&active); !it.isDone(); it.next()) {
    if (it.currentObject()->getType() == ELIST) {
      const auto* p_list = static_cast<ErrorsObjectList*>(it.currentObject());
      tally = p_list->getTally();
      texts_played = p_list->getTextsPlayed();
      practice = p_list->isPractice();
      weak_keys = p_list->getWeakKeys();
    }
    // Every view object is marked for delete, not only the points display.
    if (it.currentObject()->getType() != ko::VIEW_OBJECT) continue;
    auto* p_display = static_cast<ko::ViewObject*>(it.currentObject());
    // The speed display goes with the game too, but only the points score.
    if (p_display->getViewString() == "Points") {
      const int score = p_display->getValue();
      points = score;
      // Only a score strictly above the file's counts as a new best; a tie leaves new_best false.
      if (highscore < score) {
        new_best = true;
        highscore = score;
        setHighScore(score);
      }
    }
    world.markForDelete(p_display);
  }
  // Both saves come after the loop, as they need the tally, points and texts file that it
  // gathered.
  saveTypingRecord();
  saveHistory();
  registerInterest(ko::KEYBOARD_EVENT);
  const EventGameOver game_over;
  // The spawner's handler takes this event to time the play up to now and turn its start flag off,
  // so later steps and keys stop counting.
  world.onEvent(&game_over);
}

GameOver::~GameOver() {
  ko::WorldManager& world = ko::WorldManager::getInstance();
  const ko::ObjectList all = world.getAllObjects(true);
  for (ko::ObjectListIterator it(&all); !it.isDone(); it.next()) {
    ko::Object* p_o = it.currentObject();
    const std::string& object_type = p_o->getType();
    // Blocks and the spawner go; displays stay, reset to zero for the next game.
    if (object_type == ERRORS_OBJECT || object_type == ELIST) {
      world.markForDelete(p_o);
    } else if (object_type == ko::VIEW_OBJECT) {
      static_cast<ko::ViewObject*>(p_o)->setValue(0);
    } else if (object_type == GAME_START) {
      auto* p_title = static_cast<GameStart*>(p_o);
      p_o->setIsActive(true);
      // Return sets play_again; R only returns to the title, whose keys then wait out their own
      // grace.
      if (play_again) {
        p_title->playAgain();
      } else {
        p_title->playOnReturn();
        p_title->startKeyGrace();
      }
    }
  }
  const EventGameOver game_over;
  world.onEvent(&game_over);
}

int GameOver::eventHandler(const ko::Event* p_e) {
  if (p_e->getType() == ko::STEP_EVENT) {
    step();
    return 1;
  }
  // Keys are ignored until KEY_GRACE_STEPS steps have passed, so keys still held or released from
  // the game do not close the screen at once.
  if (p_e->getType() == ko::KEYBOARD_EVENT && key_grace == 0) {
    const auto* p_key = static_cast<const ko::EventKeyboard*>(p_e);
    if (p_key->getKey() == ko::Keyboard::R && p_key->getKeyboardAction() == ko::KEY_RELEASED) {
      ko::WorldManager::getInstance().markForDelete(this);
      return 1;
    }
    if (p_key->getKey() == ko::Keyboard::RETURN && p_key->getKeyboardAction() == ko::KEY_RELEASED) {
      play_again = true;
      ko::WorldManager::getInstance().markForDelete(this);
      return 1;
    }
  }
  return 0;
}

void GameOver::step() {
  if (key_grace > 0) key_grace--;
  const ResultSaver& saver = ResultSaver::getInstance();
  // score_waiting is set when saveScore reported the save still under way; once ResultSaver has no
  // score waiting, its best saved score is taken once.
  if (score_waiting && !saver.isScoreWaiting()) {
    score_waiting = false;
    takeBest(saver.getBestSaved());
  }
}

// Only a saved best above this game's points replaces the shown high score and withdraws the
// new-best claim: with 120 points, a best of 150 shows 150 without "new best!", while a best of
// 100 changes nothing.
void GameOver::takeBest(int best) {
  if (best <= points) return;
  highscore = best;
  new_best = false;
}

void GameOver::draw() {
  const std::string text = "Current highscore is " + ko::intToString(highscore);
  ko::GraphicsManager::getInstance().drawString(ko::Vector(40, 3), text, ko::CENTER_JUSTIFIED,
                                                ko::WHITE, 0);
  // Above the high score, where no other game draws.
  ko::GraphicsManager::getInstance().drawString(ko::Vector(40, PRACTICE_ROW), getPracticeLine(),
                                                ko::CENTER_JUSTIFIED, ko::WHITE, 0);
  // This game's results together under the picture, which ends on row 19.
  const std::string lines[] = {getPointsLine(), getTypingLine(), getBestsLine()};
  for (int i = 0; i < 3; ++i) {
    ko::GraphicsManager::getInstance().drawString(ko::Vector(40, static_cast<float>(20 + i)),
                                                  lines[i], ko::CENTER_JUSTIFIED, ko::WHITE, 0);
  }
  // Said once the keys work, under the results.
  if (key_grace == 0) {
    ko::GraphicsManager::getInstance().drawString(ko::Vector(40, 23), KEYS_LINE,
                                                  ko::CENTER_JUSTIFIED, ko::WHITE, 0);
  }
  ko::Object::draw();
}

void GameOver::setHighScore(int score) {
  // Another game may have saved a better score since the file was read:
  // the screen shows what the file holds.
  int best = score;
  // A result of 0 has filled best at once, 1 leaves the answer for step to poll, and -1 is only
  // logged, keeping the score as shown.
  const int saved = ResultSaver::getInstance().saveScore(score, &best);
  if (saved == 0) takeBest(best);
  score_waiting = saved == 1;
  if (saved == -1) {
    ko::LogManager::getInstance().writeLog(
        "GameOver::setHighScore(): Warning! Could not save the high score %d to %s", score,
        SCORE_FILE.c_str());
  }
}

int GameOver::getHighScore() const { return highscore; }

void GameOver::saveTypingRecord() {
  stats_file::TypingRecord before;
  const int saved = ResultSaver::getInstance().saveGame(tally, &before);
  // The record shown is the one read before plus this game, so the bests are right even when the
  // save failed.
  record = stats_file::withGame(before, tally);
  const stats_file::ModeRecord& was = before.of(tally.getMode());
  const stats_file::ModeRecord& is = record.of(tally.getMode());
  new_best_wpm = is.best_wpm > was.best_wpm;
  // A new best accuracy needs this game to have been counted for accuracy, and either to be the
  // first game counted or to beat the old best.
  new_best_accuracy = is.accuracy_games > was.accuracy_games &&
                      (was.accuracy_games == 0 || is.best_accuracy > was.best_accuracy);
  // Once per run: a data directory that takes no files stays so.
  static bool failure_logged = false;
  if (saved == -1 && !failure_logged) {
    failure_logged = true;
    ko::LogManager::getInstance().writeLog(
        "GameOver::saveTypingRecord(): Warning! Could not save the typing record to %s; "
        "the bests are shown but not kept",
        STATS_FILE.c_str());
  }
}

void GameOver::saveHistory() {
  // The pace cannot change during a game: it is still the game's.
  const int saved = ResultSaver::getInstance().saveHistory(history_file::gameRecord(
      tally, points, std::time(nullptr), playChoices().pace, texts_played));
  // Static, so a history that cannot be written is logged once per run, not once per game.
  static bool failure_logged = false;
  if (saved == -1 && !failure_logged) {
    failure_logged = true;
    ko::LogManager::getInstance().writeLog(
        "GameOver::saveHistory(): Warning! Could not add the game to the history %s",
        HISTORY_FILE.c_str());
  }
}

namespace {

// The lines of a game typed in order say so, as their figures are kept
// apart from the other way's.
std::string modeWords(PlayMode mode) { return mode == PlayMode::WORDS ? " in order" : ""; }

}  // namespace

std::string GameOver::getTypingLine() const {
  std::string line = "Your typing" + modeWords(tally.getMode()) + ": " +
                     ko::intToString(tally.getWpm()) + " wpm   " +
                     accuracyText(tally.getAccuracy()) + " accuracy";
  // The most missed characters come as UTF-8 and are named one code point at a time.
  const std::u32string missed = ko::utf8ToCodePoints(tally.getMostMissed());
  if (!missed.empty()) {
    line += "   missed most:";
    for (char32_t ch : missed) line += " " + characterName(ch);
  }
  return line;
}

std::string GameOver::getBestsLine() const {
  const stats_file::ModeRecord& bests = record.of(tally.getMode());
  // -1 stands for no game yet counted for accuracy.
  const int best_accuracy = bests.accuracy_games > 0 ? static_cast<int>(bests.best_accuracy) : -1;
  // A short game's accuracy, however good, leaves the best as it was (or
  // "-"): the player is told why.
  const int min_keys = stats_file::MIN_KEYS_FOR_ACCURACY;
  const std::string note = " (games of " + std::to_string(min_keys) + " keys or more)";
  return "Your bests" + modeWords(tally.getMode()) + ": " + std::to_string(bests.best_wpm) +
         " wpm" + (new_best_wpm ? " (new best!)" : "") + "   " + accuracyText(best_accuracy) +
         " accuracy" + (new_best_accuracy ? " (new best!)" : "") +
         (tally.getAccuracyKeys() >= min_keys ? "" : note);
}

std::string GameOver::getPracticeLine() const {
  // Games other than practice draw an empty line.
  if (!practice) return std::string();
  if (weak_keys.empty()) return NO_WEAK_KEYS_LINE;
  const std::map<char32_t, int> typed = tally.getTypedOf();
  const std::map<char32_t, int> missed = tally.getMissedOf();
  const auto countOf = [](const std::map<char32_t, int>& counts, char32_t key) {
    const auto found = counts.find(key);
    return found == counts.end() ? 0 : found->second;
  };
  const std::string start = "Your weak keys this game:";
  const std::string end = " missed";
  std::string keys;
  // Weak keys come worst first, each as its name and misses over times typed this game.
  for (char32_t key : weak_keys) {
    const std::string entry = (keys.empty() ? " " : "  ") + characterName(key) + " " +
                              std::to_string(countOf(missed, key)) + "/" +
                              std::to_string(countOf(typed, key));
    // The least weak keys give way: the line fits the screen.
    if (start.size() + keys.size() + entry.size() + end.size() > 80) break;
    keys += entry;
  }
  return start + keys + end;
}

std::string GameOver::getPointsLine() const {
  const std::string line = "Your points: " + ko::intToString(points);
  return new_best ? line + "   new best!" : line;
}
