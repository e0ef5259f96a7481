// The invisible conductor of one game: loads the block texts, spawns blocks
// at a quickening cadence, keeps the record of the target block (the lowest)
// and hands each released key to it (each character typed, in a game typed
// in order), counting how the game is typed and timing it by the play clock.
// The way of playing is the one chosen when it is made; a practice game
// reads the history of games as it starts, to choose texts that hold the
// player's weak keys.
// Created by the title screen with new, owned by the world, deleted when the
// game-over screen closes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <korvane/EventKeyboard.h>
#include <korvane/Object.h>
#include "PlayChoices.h"
#include "TypingTally.h"
#include "WeakKeyTexts.h"

class ErrorsObject;

// The character a key types: letters in lower case, space, apostrophe; the
// null character for every other key.
char koKeyboardToChar(ko::Keyboard::Key key);

class ErrorsObjectList : public ko::Object {
 public:
  ErrorsObjectList();
  ~ErrorsObjectList() override;

  int eventHandler(const ko::Event* p_e) override;

  // The spawn clock, driven by this game's step count (1 in its first
  // step); the event handler adds the game's first block in that step.
  void step(int step_number);
  void loadContents();
  std::string getContents(int i) const;
  int getContentsCount() const;
  // The index of the next block's text among count: at random, except for
  // a player's own texts typed in order, which come as the file has them
  // (a paragraph is typed as written), from its start again after its end,
  // and the texts of a practice game, which come as WeakKeyTexts chooses.
  int nextContentsIndex(int count);

  float getMaxHeight() const;
  void setMaxHeight(float new_max_height);
  ErrorsObject* getMaxObject() const;
  void setMaxObject(ErrorsObject* new_max_object);
  float getAccelerate() const;
  void setAccelerate(float new_accelerate);
  float getReduction() const;
  void setReduction(float new_reduction);
  int getHighestGap() const;
  void setHighestGap(int new_highest_gap);
  bool isSpawning() const;
  // The game step in which the first block comes, besides the cadence's;
  // 0 for none.
  void setFirstBlockStep(int step_number);
  PlayMode getMode() const;
  // This game's typing so far; it stops counting when the game ends.
  const TypingTally& getTally() const;
  // The texts file this game's blocks come from; empty for the built-in
  // texts (also when the chosen file had nothing to play).
  const std::string& getTextsPlayed() const;
  // Whether this game is practice of the player's weak keys.
  bool isPractice() const;
  // The keys practised, worst first; empty when the history rated none
  // (the practice is then an ordinary game typed in order).
  const std::vector<char32_t>& getWeakKeys() const;

 private:
  // A practice game's weak keys from the history, and its texts chosen by
  // them.
  void choosePracticeTexts();
  // Hands ch to the target and, when it counts, counts the key.
  void typeKey(char ch, bool counts);
  // Hands a typed character to the target, in a game typed in order.
  void typeInOrder(char32_t ch);
  // Whether a key of ch that removed nothing repeats a letter already
  // typed away from the line being typed.
  bool isRepeat(char ch) const;
  // One step in play; the speed display is refreshed each whole second.
  void countStep();
  // Brings the time in play up to the play clock.
  void timePlay();

  PlayMode mode;
  // Typed in order: whether a step has passed since the game began. The
  // key that began it types its character in the same poll, and that
  // character is no typing.
  bool typing_open;
  int highest_gap;
  float max_height;
  ErrorsObject* max_object;
  float accelerate;
  float reduction;
  // Steps between speed-ups, set by the pace.
  int speed_up_steps;
  // Steps this game has played; they stop with it.
  int game_steps;
  int first_block_step;
  std::vector<std::string> contents;
  // A player's own texts typed in order: the next one to come.
  bool contents_in_order;
  std::string texts_played;
  int next_in_order;
  bool practice;
  std::vector<char32_t> weak_keys;
  WeakKeyTexts weak_texts;
  bool start;
  bool first_release_seen;
  TypingTally tally;
  // The play clock when the game began.
  int64_t play_started;
  // The text of a line the last hit emptied, until a key hits again: the
  // typist may still be finishing it after its block has gone.
  std::string finished_line;
};

// Every game's first block comes in its first step, whatever the pace: a
// whole gap's wait (8 s at the normal pace) before anything happens is no
// game.
const int FIRST_BLOCK_STEP = 1;

// The label of the live speed display.
const std::string WPM_DISPLAY = "wpm";
// In a game typed in order: the speed display's label, kept apart from the
// other way's, and the typos so far.
const std::string WORDS_WPM_DISPLAY = "words wpm";
const std::string TYPOS_DISPLAY = "typos";
