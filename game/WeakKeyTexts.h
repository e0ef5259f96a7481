// Which block texts a practice game plays: the lines of the texts in use
// that hold the most of the player's weak keys, best first, each in turn.
// A plain value, made by the spawner as a practice game starts and kept
// by it for the game.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Lines played in turn, at most: the best few make the practice, and a
// long file's hundredth-best line hardly holds the keys any more.
const std::size_t PRACTICE_LINES = 10;

class WeakKeyTexts {
 public:
  // texts as the spawner holds them (UTF-8); weak_keys as the history
  // counts keys, by character, case and all.
  WeakKeyTexts(const std::vector<std::string>& texts, const std::vector<char32_t>& weak_keys);

  // Whether some line holds a weak key; without one there is nothing to
  // practise and the texts come as in any game typed in order.
  bool holdsWeakKeys() const;
  // The indexes of the lines played, best first: by weak keys per
  // character, weak_keys given worst first and the worse keys weighing
  // more; ties in the texts' order.
  const std::vector<int>& getChosen() const;
  // The index of the next block's text, the chosen lines in turn; -1 when
  // none holds a weak key.
  int next();

 private:
  std::vector<int> chosen;
  std::size_t next_chosen;
};
