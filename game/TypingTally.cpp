/*
 * Tallies one game's typing: a key is a hit when it removed characters and a miss otherwise, while
 * countRepeat adds a typed key that is neither. Typed keys and misses are also counted per
 * character, in maps keyed by missOrder rather than by the character, so that each map's own order
 * is the tie order; getTypedOf, getMissedOf and getMostMissed map the keys back with
 * orderedCharacter. Speed and accuracy come from the counts and the time given to setTimeInPlay.
 */
#include "TypingTally.h"

#include <algorithm>
#include <climits>
#include <functional>

#include <korvane/utility.h>

namespace {

// Where a character stands among ties: a-z, space, apostrophe, then every
// other character by its code, each after those.
const char32_t OTHERS_FROM = 28;

// a-z become 0-25, space 26 and apostrophe 27, and any other character is shifted past them by
// OTHERS_FROM, so 'c' gives 2; orderedCharacter undoes this.
char32_t missOrder(char32_t ch) {
  if (ch >= 'a' && ch <= 'z') return ch - 'a';
  if (ch == ' ') return 26;
  if (ch == '\'') return 27;
  return OTHERS_FROM + ch;
}

char32_t orderedCharacter(char32_t order) {
  if (order < 26) return 'a' + order;
  if (order == 26) return ' ';
  if (order == 27) return '\'';
  return order - OTHERS_FROM;
}

}  // namespace

TypingTally::TypingTally(PlayMode new_mode)
    : mode(new_mode),
      typed_keys(0),
      hits(0),
      repeats(0),
      chars_removed(0),
      steps(0),
      time_in_play(0) {}

PlayMode TypingTally::getMode() const { return mode; }

// Repeats do not come through here: countRepeat adds no per-character count, so getMisses
// subtracts them along with the hits.
void TypingTally::countKey(char32_t ch, int removed) {
  ++typed_keys;
  ++typed_of[missOrder(ch)];
  if (removed > 0) {
    ++hits;
    chars_removed += removed;
    return;
  }
  ++misses_of[missOrder(ch)];
}

void TypingTally::countRepeat() {
  ++typed_keys;
  ++repeats;
}

void TypingTally::countStep() { ++steps; }
void TypingTally::setTimeInPlay(long long milliseconds) {
  time_in_play = std::max(milliseconds, 0LL);
}

int TypingTally::getTypedKeys() const { return typed_keys; }
int TypingTally::getHits() const { return hits; }
int TypingTally::getMisses() const { return typed_keys - hits - repeats; }
int TypingTally::getRepeats() const { return repeats; }
int TypingTally::getAccuracyKeys() const { return typed_keys - repeats; }
int TypingTally::getCharsRemoved() const { return chars_removed; }
int TypingTally::getSteps() const { return steps; }
long long TypingTally::getTimeInPlay() const { return time_in_play; }

// Five hits make a word, rounded to the nearest: 250 hits in 60000 ms give (15000000 + 150000) /
// 300000, which is 50.
int TypingTally::getWpm() const {
  if (time_in_play == 0) return 0;
  // hits / 5 words in time_in_play / 60000 minutes.
  const long long numerator = static_cast<long long>(hits) * 60000;
  const long long denominator = 5LL * time_in_play;
  const long long wpm = (numerator + denominator / 2) / denominator;
  return static_cast<int>(std::min<long long>(wpm, INT_MAX));
}

// Repeats are left out of the keys, and the result is truncated: 19 hits of 20 keys give 95, while
// only repeats give -1, which accuracyText shows as "-".
int TypingTally::getAccuracy() const {
  const int keys = getAccuracyKeys();
  if (keys == 0) return -1;
  return static_cast<int>(static_cast<long long>(hits) * 100 / keys);
}

std::string TypingTally::getMostMissed() const {
  // The map runs in tie order, so the first of equals stays first.
  std::multimap<int, char32_t, std::greater<int>> by_count;
  for (const auto& missed : misses_of) by_count.emplace(missed.second, missed.first);
  std::string most;
  int listed = 0;
  // At most three characters, most missed first; an empty string when no key missed.
  for (auto it = by_count.begin(); it != by_count.end() && listed < 3; ++it, ++listed) {
    most += ko::codePointToUtf8(orderedCharacter(it->second));
  }
  return most;
}

namespace {

std::map<char32_t, int> byCharacter(const std::map<char32_t, int>& by_order) {
  std::map<char32_t, int> counts;
  for (const auto& entry : by_order) counts[orderedCharacter(entry.first)] = entry.second;
  return counts;
}

}  // namespace

std::map<char32_t, int> TypingTally::getTypedOf() const { return byCharacter(typed_of); }
std::map<char32_t, int> TypingTally::getMissedOf() const { return byCharacter(misses_of); }

std::string accuracyText(int accuracy) {
  return accuracy < 0 ? "-" : ko::intToString(accuracy) + "%";
}

// A space would show as nothing, so it is named instead.
std::string characterName(char32_t ch) {
  if (ch == ' ') return "space";
  return ko::codePointToUtf8(ch);
}
