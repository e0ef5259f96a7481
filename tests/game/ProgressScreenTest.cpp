// The progress screen played through the test kit: opened with H from the
// title over known histories (none, broken, one game, fifty, months folded
// long ago) and read back as a player sees it, text and key colours; left
// with H or Escape to the title as it was, whose keys still work.
#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <korvane/GameManager.h>
#include <korvane/utility.h>
#include "ErrorsObject.h"
#include "ErrorsObjectList.h"
#include "GameDriver.h"
#include "GameStart.h"
#include "Hero.h"
#include "HistoryFile.h"
#include "PlayChoices.h"
#include "ProgressColors.h"
#include "ProgressPage.h"
#include "ProgressScreen.h"
#include "game.h"

using namespace ko_test;

namespace {

const char* const HEADER = "korvane history 1\n";

history_file::GameRecord gameOf(long long minutes_ago, long long wpm) {
  history_file::GameRecord game;
  game.ended = std::time(nullptr) - minutes_ago * 60;
  game.wpm = wpm;
  game.hits = 90;
  game.typos = 10;
  game.keys = 100;
  game.milliseconds = 60000;
  game.accuracy = 90;
  game.key_counts['k'] = {10, 3};
  game.key_counts['a'] = {40, 0};
  game.key_counts['e'] = {50, 1};
  return game;
}

std::string oneGame() {
  history_file::History history;
  history.games.push_back(gameOf(5, 30));
  return history_file::format(history);
}

// The speed rising from 30 to 79 wpm, a minute a game.
std::string fiftyGames() {
  history_file::History history;
  for (int i = 0; i < 50; ++i) history.games.push_back(gameOf(50 - i, 30 + i));
  return history_file::format(history);
}

std::string foldedMonths() {
  history_file::History history;
  history_file::MonthSummary month;
  month.year = 2019;
  month.month = 3;
  month.mode = PlayMode::WORDS;
  month.games = 400;
  month.milliseconds = 3 * 3600000 + 5 * 60000;
  month.keys = 90000;
  month.hits = 88000;
  month.typos = 2000;
  month.best_wpm = 71;
  month.best_accuracy = 98;
  history.months.push_back(month);
  return history_file::format(history);
}

void writeHistory(const std::optional<std::string>& text) {
  std::remove(HISTORY_FILE.c_str());
  if (text) std::ofstream(HISTORY_FILE, std::ios::binary) << *text;
}

// The cells of a row from col on, as many as text has.
std::string cellsAt(int row, int col, const std::string& text) {
  const std::u32string cells = ko::utf8ToCodePoints(kit().getRowUtf8(row));
  const std::size_t count = ko::utf8ToCodePoints(text).size();
  std::string shown;
  for (std::size_t i = col; i < col + count && i < cells.size(); ++i) {
    shown += ko::codePointToUtf8(cells[i]);
  }
  return shown;
}

std::string rightTrimmed(std::string row) {
  while (!row.empty() && row.back() == ' ') row.pop_back();
  return row;
}

bool screenShows(const std::string& text) {
  for (const std::string& row : kit().getRowsUtf8()) {
    if (row.find(text) != std::string::npos) return true;
  }
  return false;
}

ProgressScreen* progressScreen() {
  const std::vector<ko::Object*> screens = objectsOfType(PROGRESS_SCREEN);
  return screens.empty() ? nullptr : static_cast<ProgressScreen*>(screens.front());
}

void openProgress() {
  kit().tapKey(ko::Keyboard::H);
  kit().runSteps(1);
  ASSERT_NE(progressScreen(), nullptr);
}

class Progress : public HeadlessTitle {};

struct Cells {
  int row;
  int col;
  std::string text;
};

struct HistoryCase {
  const char* name;
  std::optional<std::string> (*history)();
  std::vector<Cells> shown;
};

void PrintTo(const HistoryCase& c, std::ostream* os) { *os << c.name; }

class ProgressOfHistory : public Progress, public ::testing::WithParamInterface<HistoryCase> {};

// The screen reads as the page worked out from the file, row for row
// (the colours cut it into runs, which must lose nothing), with the
// figures each history gives.
TEST_P(ProgressOfHistory, ShowsThePageOfTheHistoryFile) {
  const HistoryCase& c = GetParam();
  writeHistory(c.history());
  ASSERT_NO_FATAL_FAILURE(openProgress());
  const std::vector<std::string> page = progress::pageRows(
      progress::progressOf(history_file::read(HISTORY_FILE), std::time(nullptr)));
  ASSERT_EQ(page.size(), 23u);
  for (std::size_t row = 0; row < page.size(); ++row) {
    EXPECT_EQ(rightTrimmed(kit().getRowUtf8(static_cast<int>(row))), rightTrimmed(page[row]))
        << "row " << row;
  }
  const std::string last = rightTrimmed(kit().getRowUtf8(23));
  EXPECT_EQ(last.substr(last.find_first_not_of(' ')), PROGRESS_KEYS_LINE);
  for (const Cells& cells : c.shown) {
    EXPECT_EQ(cellsAt(cells.row, cells.col, cells.text), cells.text) << "row " << cells.row;
  }
}

const std::string NO_GAMES = "letters     0   0:00       0 0 wpm -";

const HistoryCase HISTORY_CASES[] = {
    {"Missing",
     [] { return std::optional<std::string>(); },
     {{1, 0, "Speed (wpm), last 50 games"},
      {2, 0, "   1 ┤ "},
      {6, 0, "      "},
      {20, 40, NO_GAMES},
      {22, 0, "Worst keys: none yet"}}},
    {"Broken",
     [] {
       return std::optional<std::string>(
           std::string("\x7f"
                       "ELF\0\xff\xfe game",
                       12));
     },
     {{20, 40, NO_GAMES}, {22, 0, "Worst keys: none yet"}}},
    {"HeaderThenGarbage",
     [] { return std::optional<std::string>(std::string(HEADER) + "game x y z\n\xc3(\n"); },
     {{20, 40, NO_GAMES}, {22, 0, "Worst keys: none yet"}}},
    {"OneGame",
     [] { return std::optional<std::string>(oneGame()); },
     {{2, 0, "  30 ┤█"},
      {6, 6, "^"},
      {8, 0, "  90 ┤█"},
      {20, 40, "letters     1   0:01     100 30 wpm 90%"},
      {22, 0, "Worst keys:  k 30%  e 2%"}}},
    {"FiftyGamesRising",
     [] { return std::optional<std::string>(fiftyGames()); },
     {{2, 0, "  79 ┤"},
      {5, 0, "  20 └──"},
      {6, 0, std::string(55, ' ') + "^"},
      {20, 40, "letters    50   0:50    5000 79 wpm 90%"},
      {22, 0, "Worst keys:  k 30%  e 2%"}}},
    {"FoldedMonths",
     [] { return std::optional<std::string>(foldedMonths()); },
     {{20, 40, NO_GAMES},
      {21, 40, "words     400   3:05   90000 71 wpm 98%"},
      {22, 0, "Worst keys: none yet"}}},
};

INSTANTIATE_TEST_SUITE_P(Histories, ProgressOfHistory, ::testing::ValuesIn(HISTORY_CASES),
                         [](const ::testing::TestParamInfo<HistoryCase>& case_info) {
                           return std::string(case_info.param.name);
                         });

// Keys by their miss rate over the last games, on the keyboard and among
// the worst keys; bars and the best's mark in colours of their own.
TEST_F(Progress, KeysAreColouredByTheirMissRate) {
  writeHistory(oneGame());
  ASSERT_NO_FATAL_FAILURE(openProgress());
  ASSERT_EQ(cellsAt(19, 0, "Q  W  E- "), "Q  W  E- ");
  ASSERT_EQ(cellsAt(20, 0, " A. S  D  F  G  H  J  K! "), " A. S  D  F  G  H  J  K! ");
  struct KeyCell {
    const char* key;
    int col;
    int row;
    sf::Color ink;
  } const KEYS[] = {
      {"a never missed", 1, 20, ko::namedRgb(progress::NEVER_MISSED_COLOR)},
      {"a's mark", 2, 20, ko::namedRgb(progress::NEVER_MISSED_COLOR)},
      {"e 2 %", 6, 19, ko::namedRgb(progress::SELDOM_MISSED_COLOR)},
      {"k 30 %", 22, 20, ko::namedRgb(progress::MOSTLY_MISSED_COLOR)},
      {"q untyped", 0, 19, progress::UNRATED_RGB},
      {"k among the worst", 13, 22, ko::namedRgb(progress::MOSTLY_MISSED_COLOR)},
      {"e's rate among the worst", 22, 22, ko::namedRgb(progress::SELDOM_MISSED_COLOR)},
      {"a bar", 6, 2, ko::namedRgb(progress::BAR_COLOR)},
      {"the best's mark", 6, 6, ko::namedRgb(progress::BEST_COLOR)},
  };
  for (const KeyCell& key : KEYS) {
    SCOPED_TRACE(key.key);
    EXPECT_EQ(kit().getInk(key.col, key.row), key.ink);
  }
}

// The progress screen shows alone, the title's art and lines hidden
// until it goes, and counts the game just played.
TEST_F(Progress, ShowsAloneAndReadsTheGamesJustPlayed) {
  writeHistory(std::nullopt);
  kit().tapKey(ko::Keyboard::P);
  kit().runSteps(2);
  ASSERT_NE(ship(), nullptr);
  dropBlockOnShip();
  kit().runSteps(KEY_GRACE_STEPS + 1);
  kit().tapKey(ko::Keyboard::R);
  kit().runSteps(KEY_GRACE_STEPS + 1);
  ASSERT_TRUE(titleScreen()->isActive());
  ASSERT_NO_FATAL_FAILURE(openProgress());
  EXPECT_FALSE(titleScreen()->isActive());
  EXPECT_FALSE(screenShows("P to play"));
  EXPECT_FALSE(screenShows("after a game"));
  EXPECT_EQ(cellsAt(20, 40, "letters     1"), "letters     1") << "the game just played";
  kit().tapKey(ko::Keyboard::ESCAPE);
  kit().runSteps(1);
  EXPECT_TRUE(screenShows("P to play"));
}

struct ReturnCase {
  const char* name;
  ko::Keyboard::Key key;
};

void PrintTo(const ReturnCase& c, std::ostream* os) { *os << c.name; }

class ProgressReturn : public Progress, public ::testing::WithParamInterface<ReturnCase> {};

// Back to the title as it was: the same choices and keys, no key pressed
// on the way out carried over, and P then plays.
TEST_P(ProgressReturn, BackToTheTitleWhosKeysWork) {
  writeHistory(fiftyGames());
  playChoices().mode = PlayMode::WORDS;
  kit().runSteps(1);
  const std::string choices = titleScreen()->getChoicesLine();
  const std::string keys_row = kit().getRowUtf8(0);
  const std::string choices_row = kit().getRowUtf8(23);
  // H held over several steps opens the screen once.
  kit().pressKey(ko::Keyboard::H);
  kit().runSteps(3);
  kit().releaseKey(ko::Keyboard::H);
  kit().runSteps(3);
  ASSERT_NE(progressScreen(), nullptr);
  EXPECT_TRUE(screenShows(PROGRESS_KEYS_LINE));
  // The title's keys do nothing here.
  for (ko::Keyboard::Key key : {ko::Keyboard::P, ko::Keyboard::M, ko::Keyboard::Q}) {
    kit().tapKey(key);
    kit().runSteps(1);
  }
  EXPECT_EQ(ship(), nullptr);
  EXPECT_FALSE(ko::GameManager::getInstance().getGameOver());
  EXPECT_EQ(titleScreen()->getChoicesLine(), choices);

  kit().tapKey(GetParam().key);
  kit().runSteps(1);
  EXPECT_EQ(progressScreen(), nullptr);
  ASSERT_TRUE(titleScreen()->isActive());
  EXPECT_EQ(kit().getRowUtf8(0), keys_row);
  EXPECT_EQ(kit().getRowUtf8(23), choices_row);
  EXPECT_TRUE(screenShows("P to play"));
  // A P struck as the screen goes is the player still leaving it.
  kit().tapKey(ko::Keyboard::P);
  kit().runSteps(1);
  EXPECT_EQ(ship(), nullptr);
  kit().runSteps(KEY_GRACE_STEPS);
  kit().tapKey(ko::Keyboard::P);
  kit().runSteps(2);
  ASSERT_NE(ship(), nullptr);
  EXPECT_EQ(spawner()->getMode(), PlayMode::WORDS);
}

const ReturnCase RETURN_CASES[] = {{"H", ko::Keyboard::H}, {"Escape", ko::Keyboard::ESCAPE}};

INSTANTIATE_TEST_SUITE_P(Keys, ProgressReturn, ::testing::ValuesIn(RETURN_CASES),
                         [](const ::testing::TestParamInfo<ReturnCase>& case_info) {
                           return std::string(case_info.param.name);
                         });

// The title names the key, within its line, keeping what the line said.
TEST_F(Progress, TheTitleShowsItsKey) {
  const std::string line = titleScreen()->getKeysLine();
  EXPECT_NE(line.find("H progress"), std::string::npos);
  EXPECT_NE(line.find("after a game: Enter plays again, R back to the title"), std::string::npos);
  EXPECT_LE(line.size(), 80u);
  EXPECT_TRUE(screenShows(line));
}

}  // namespace
