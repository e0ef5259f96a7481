#include "WeakKeyTexts.h"

#include <algorithm>

#include <korvane/utility.h>

namespace {

struct LineScore {
  int index;
  long long weak;
  long long characters;
};

// Each weak key in the line counts by its place among them, the worst the
// most (five for the worst of five down to one), so that a line of the
// worst key beats one of the fifth.
LineScore scoreOf(int index, const std::string& text, const std::vector<char32_t>& weak_keys) {
  const std::u32string characters = ko::utf8ToCodePoints(text);
  LineScore score{index, 0, static_cast<long long>(characters.size())};
  for (char32_t ch : characters) {
    const auto found = std::find(weak_keys.begin(), weak_keys.end(), ch);
    if (found != weak_keys.end()) score.weak += weak_keys.end() - found;
  }
  return score;
}

// More weight of weak keys per character first, compared exactly; ties keep the
// texts' order (the sort is stable).
bool better(const LineScore& a, const LineScore& b) {
  return a.weak * b.characters > b.weak * a.characters;
}

}  // namespace

WeakKeyTexts::WeakKeyTexts(const std::vector<std::string>& texts,
                           const std::vector<char32_t>& weak_keys)
    : next_chosen(0) {
  std::vector<LineScore> scores;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const LineScore score = scoreOf(static_cast<int>(i), texts[i], weak_keys);
    if (score.weak > 0) scores.push_back(score);
  }
  std::stable_sort(scores.begin(), scores.end(), better);
  if (scores.size() > PRACTICE_LINES) scores.resize(PRACTICE_LINES);
  for (const LineScore& score : scores) chosen.push_back(score.index);
  // A lone line holding the keys would come block after block: the next
  // line of the texts takes turns with it.
  if (chosen.size() == 1 && texts.size() > 1) {
    chosen.push_back((chosen.front() + 1) % static_cast<int>(texts.size()));
  }
}

bool WeakKeyTexts::holdsWeakKeys() const { return !chosen.empty(); }

const std::vector<int>& WeakKeyTexts::getChosen() const { return chosen; }

int WeakKeyTexts::next() {
  if (chosen.empty()) return -1;
  const int index = chosen[next_chosen % chosen.size()];
  next_chosen = (next_chosen + 1) % chosen.size();
  return index;
}
