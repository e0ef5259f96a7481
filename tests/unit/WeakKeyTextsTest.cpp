// The lines a practice game plays for known texts and weak keys: the best
// first, each in turn, and what happens when nothing holds the keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WeakKeyTexts.h"

namespace {

struct PracticeCase {
  const char* name;
  std::vector<std::string> texts;
  std::u32string weak_keys;
  // The next blocks' line indexes; empty when nothing is practised.
  std::vector<int> played;
};

void PrintTo(const PracticeCase& c, std::ostream* os) { *os << c.name; }

class WeakKeyTextsPlayed : public ::testing::TestWithParam<PracticeCase> {};

TEST_P(WeakKeyTextsPlayed, TheLinesHoldingTheKeysComeBestFirstInTurn) {
  const PracticeCase& c = GetParam();
  WeakKeyTexts texts(c.texts, std::vector<char32_t>(c.weak_keys.begin(), c.weak_keys.end()));
  EXPECT_EQ(texts.holdsWeakKeys(), !c.played.empty());
  std::vector<int> played;
  for (std::size_t i = 0; i < c.played.size(); ++i) played.push_back(texts.next());
  EXPECT_EQ(played, c.played);
  if (c.played.empty()) {
    EXPECT_EQ(texts.next(), -1);
  }
}

const PracticeCase PRACTICE_CASES[] = {
    // Per character: "quiz" (2 of 4) beats "quartz quiz" (4 of 11), which
    // beats "aqua" (1 of 4); "hello" holds none and never comes.
    {"BestFirstPerCharacter",
     {"hello", "aqua", "quartz quiz", "quiz"},
     U"qz",
     {3, 2, 1, 3, 2, 1, 3}},
    // Worst first, q counts five and t one: "qaa" (5 in 3) beats "tt" (2 in 2).
    {"TheWorstKeyWeighsMost", {"tt", "qaa"}, U"qwert", {1, 0, 1}},
    {"TiesKeepTheTextsOrder", {"zq", "ab", "qz", "zz"}, U"qz", {0, 2, 3, 0}},
    {"NoWeakKeys", {"quiz", "hello"}, U"", {}},
    {"TextsHoldingNoneOfTheKeys", {"hello", "world"}, U"qz", {}},
    {"NoTexts", {}, U"q", {}},
    {"OneLineHoldingThemTakesTurnsWithTheNext", {"aa", "bq", "cc"}, U"q", {1, 2, 1, 2}},
    {"TheLastLineTakesTurnsWithTheFirst", {"aa", "bb", "cq"}, U"q", {2, 0, 2}},
    {"OneLineOnlyComesEveryTime", {"quiz"}, U"q", {0, 0, 0}},
    // As the history counts keys: Q is not q, and a character of any
    // script is a key.
    {"CaseAndScriptCount", {"QUIZ", "quiz", "\xc3\xa9t\xc3\xa9", "ete"}, U"q\u00e9", {2, 1, 2}},
    {"AtMostTheBestTen",
     {"q", "qa", "qaa", "qaaa", "qaaaa", "qaaaaa", "qaaaaaa", "qaaaaaaa", "qaaaaaaaa", "qaaaaaaaaa",
      "qaaaaaaaaaa"},
     U"q",
     {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0}},
};

INSTANTIATE_TEST_SUITE_P(Cases, WeakKeyTextsPlayed, ::testing::ValuesIn(PRACTICE_CASES),
                         [](const ::testing::TestParamInfo<PracticeCase>& case_info) {
                           return std::string(case_info.param.name);
                         });

}  // namespace
