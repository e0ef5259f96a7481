// How one game was typed: keys, hits, misses, repeats, characters removed
// and the time in play, as the game's own steps and as milliseconds by the
// play clock, which leaves pauses out. A plain value: the spawner keeps
// one per game and the game-over screen takes a copy.
#pragma once

#include <string>

class TypingTally {
 public:
  TypingTally();

  // A typed key (a character the spawner maps a key to) and how many
  // characters it removed from the target; none counts as a miss.
  void countKey(char ch, int removed);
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
  // Up to three missed characters, most missed first (ties in the order
  // a-z, space, apostrophe); empty without misses.
  std::string getMostMissed() const;

 private:
  // Misses per character: a-z, then space, then apostrophe.
  static const int MISS_SLOTS = 28;

  int typed_keys;
  int hits;
  int repeats;
  int chars_removed;
  int steps;
  long long time_in_play;
  int misses_of[MISS_SLOTS];
};

// Milliseconds of play in one step of the game, when steps keep time.
const int STEP_MILLISECONDS = 33;

// An accuracy as shown: "97%", or "-" for none (-1).
std::string accuracyText(int accuracy);
// A character as a player reads it in a list: the letter, "space" or "'".
std::string characterName(char ch);
