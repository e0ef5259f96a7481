// How one game was typed: keys, hits, misses, repeats, characters removed
// and the time in play, as the game's own steps and as milliseconds by the
// play clock, which leaves pauses out. A plain value: the spawner keeps
// one per game and the game-over screen takes a copy. A game typed in
// order counts its correct keys as hits (each types one character) and
// its typos as misses, and has no repeats.
#pragma once

#include <map>
#include <string>

#include "PlayChoices.h"

class TypingTally {
 public:
  explicit TypingTally(PlayMode mode = PlayMode::LETTERS);

  // How the game was played; its figures are kept apart by it.
  PlayMode getMode() const;
  // A typed key (a character the spawner maps a key to) and how many
  // characters it removed from the target; none counts as a miss. Typed
  // in order, a typo is counted against the character the line asked for.
  void countKey(char32_t ch, int removed);
  // A typed key that removed nothing because its letter, one of the line's,
  // was already gone: one key takes every copy, so typing a word as written
  // repeats keys that were right. Neither a hit nor a miss.
  void countRepeat();
  void countStep();
  // The time in play so far, in milliseconds by the play clock.
  void setTimeInPlay(long long milliseconds);

  // Every key counted: hits, misses and repeats.
  int getTypedKeys() const;
  int getHits() const;
  int getMisses() const;
  int getRepeats() const;
  // The keys accuracy is taken over: hits and misses.
  int getAccuracyKeys() const;
  int getCharsRemoved() const;
  int getSteps() const;
  long long getTimeInPlay() const;
  // As typists count: five hits (keys that removed something, however
  // many characters each took) make a word; rounded to the nearest whole
  // word per minute of time in play; 0 before any.
  int getWpm() const;
  // Hits as a whole percent of hits and misses, rounded down so that only
  // a game without a miss shows 100; -1 without either.
  int getAccuracy() const;
  // Up to three missed characters as UTF-8, most missed first (ties in
  // the order a-z, space, apostrophe, then any other character by its
  // code); empty without misses.
  std::string getMostMissed() const;
  // Each character typed (hits and misses, as countKey counted them) and
  // how often; repeats have no character.
  std::map<char32_t, int> getTypedOf() const;
  // Each character missed and how often.
  std::map<char32_t, int> getMissedOf() const;

 private:
  PlayMode mode;
  int typed_keys;
  int hits;
  int repeats;
  int chars_removed;
  int steps;
  long long time_in_play;
  // Misses per character, keyed by the order ties are listed in.
  std::map<char32_t, int> misses_of;
  // Keys per character, keyed the same way.
  std::map<char32_t, int> typed_of;
};

// Milliseconds of play in one step of the game, when steps keep time.
const int STEP_MILLISECONDS = 33;

// An accuracy as shown: "97%", or "-" for none (-1).
std::string accuracyText(int accuracy);
// A character as a player reads it in a list: the character (UTF-8) or
// "space".
std::string characterName(char32_t ch);
