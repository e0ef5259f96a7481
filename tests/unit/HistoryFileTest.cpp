// The history of games: what a finished game leaves in it, which lines a
// reader takes (any damage costs only its own lines, and the file is kept
// aside before it is rewritten), and how old games fold into months.
#include <gtest/gtest.h>

#include <string>

#include "HistoryFile.h"
#include "TestSupport.h"
#include "TypingTally.h"

namespace {

const std::string HEADER = std::string(history_file::HEADER) + "\n";
// 2026-12-01 00:00:00 UTC.
const long long DECEMBER = 1796083200;
const std::string GAME =
    "game 1796083200 words fast 120 60000 30 25 3 2 5 89 20:4:1,61:20:2,62:6:0 my%20texts.txt\n";
const std::string MONTH = "month 2026-11 letters 3 300 90000 60 50 8 2 14 92 61:9:3 -\n";

history_file::GameRecord oneGame(long long ended, PlayMode mode, int wpm) {
  history_file::GameRecord game;
  game.ended = ended;
  game.mode = mode;
  game.keys = 10;
  game.hits = 9;
  game.typos = 1;
  game.milliseconds = 1000;
  game.wpm = wpm;
  game.accuracy = 90;
  game.key_counts['a'] = {10, 1};
  return game;
}

}  // namespace

TEST(HistoryFile, AFinishedGameIsRecordedWithItsKeys) {
  TypingTally tally(PlayMode::WORDS);
  tally.countKey('a', 1);
  tally.countKey('a', 0);
  tally.countKey(' ', 1);
  tally.countKey(U'\u00e9', 0);
  tally.countRepeat();
  tally.setTimeInPlay(6000);
  const history_file::GameRecord game =
      history_file::gameRecord(tally, 42, DECEMBER, Pace::GENTLE, "/home/p/texts/mine.txt");
  EXPECT_EQ(game.texts, "mine.txt");
  EXPECT_EQ(game.keys, 5);
  EXPECT_EQ(game.hits, 2);
  EXPECT_EQ(game.typos, 2);
  EXPECT_EQ(game.repeats, 1);
  EXPECT_EQ(game.accuracy, 50);
  history_file::History history;
  history.games.push_back(game);
  EXPECT_EQ(history_file::format(history),
            HEADER +
                "game 1796083200 words gentle 42 6000 5 2 2 1 4 50 20:1:0,61:2:1,e9:1:1 "
                "mine.txt\n");
}

// A good file writes back byte for byte; each damaged line is skipped on
// its own and counted, and a text that is no history at all gives none.
TEST(HistoryFile, ReadersTakeOnlyGoodLines) {
  const struct {
    const char* what;
    std::string text;
    int skipped;  // -1: not a history
    std::size_t games;
  } cases[] = {
      {"good", HEADER + MONTH + GAME + GAME, 0, 2},
      {"empty", "", 0, 0},
      {"no header", GAME, -1, 0},
      {"a newer header", "korvane history 2\n" + GAME, -1, 0},
      {"the header cut short", "korvane hist", -1, 0},
      {"cut inside the last line", HEADER + GAME + GAME.substr(0, 30), 1, 1},
      {"an unknown line", HEADER + "streak 12\n" + GAME, 1, 1},
      {"CR LF line ends", HEADER + GAME.substr(0, GAME.size() - 1) + "\r\n", 1, 0},
      {"parts not adding up to the keys", HEADER + "game 1 letters normal 0 1 9 1 1 1 0 - - -\n", 1,
       0},
      {"an unknown mode", HEADER + "game 1 both normal 0 1 3 1 1 1 0 50 - -\n", 1, 0},
      {"accuracy over 100", HEADER + "game 1 words normal 0 1 3 1 1 1 0 101 - -\n", 1, 0},
      {"a negative count", HEADER + "game 1 words normal -1 1 3 1 1 1 0 50 - -\n", 1, 0},
      {"a huge count", HEADER + "game 1 words normal 99999999999999 1 3 1 1 1 0 50 - -\n", 1, 0},
      {"more misses than keys typed", HEADER + "game 1 words normal 0 1 3 1 1 1 0 50 61:1:2 -\n", 1,
       0},
      {"a surrogate key", HEADER + "game 1 words normal 0 1 3 1 1 1 0 50 d800:1:0 -\n", 1, 0},
      {"keys out of order", HEADER + "game 1 words normal 0 1 3 1 1 1 0 50 62:1:0,61:1:0 -\n", 1,
       0},
      {"an empty key list entry", HEADER + "game 1 words normal 0 1 3 1 1 1 0 50 61:1:0, -\n", 1,
       0},
      {"a bad escape", HEADER + "game 1 words normal 0 1 3 1 1 1 0 50 - a%2\n", 1, 0},
      {"an escape not needed", HEADER + "game 1 words normal 0 1 3 1 1 1 0 50 - %61\n", 1, 0},
      {"a field too many", HEADER + GAME.substr(0, GAME.size() - 1) + " x\n", 1, 0},
      {"a month after a game", HEADER + GAME + MONTH, 1, 1},
      {"a month twice", HEADER + MONTH + MONTH, 1, 0},
      {"month 13", HEADER + "month 2026-13 letters 3 300 90000 60 50 8 2 14 92 - -\n", 1, 0},
      {"a NUL byte", HEADER + std::string("game\0 1\n", 8) + GAME, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    history_file::History history;
    EXPECT_EQ(history_file::parse(c.text, &history), c.skipped);
    EXPECT_EQ(history.games.size(), c.games);
    if (c.skipped == 0 && !c.text.empty()) {
      EXPECT_EQ(history_file::format(history), c.text);
    }
  }
  history_file::History history;
  ASSERT_EQ(history_file::parse(HEADER + GAME, &history), 0);
  EXPECT_EQ(history.games[0].texts, "my texts.txt");
  EXPECT_EQ(history.games[0].key_counts.at(' ').missed, 1);
}

// Past MAX_GAMES the oldest games fold into one line per month and mode,
// which sums their figures, keeps their bests and never loses a key.
TEST(HistoryFile, OldGamesFoldIntoMonths) {
  history_file::History history;
  history.months.push_back(history_file::MonthSummary());
  history.months[0].year = 2026;
  history.months[0].month = 11;
  history.months[0].games = 1;
  history.months[0].keys = 5;
  history.months[0].hits = 5;
  history.months[0].best_wpm = 70;
  history.months[0].best_accuracy = 100;
  // Two November games, then a December one of each mode, then the rest.
  history.games.push_back(oneGame(DECEMBER - 10, PlayMode::LETTERS, 80));
  history.games.push_back(oneGame(DECEMBER - 5, PlayMode::LETTERS, 20));
  history.games.push_back(oneGame(DECEMBER, PlayMode::WORDS, 30));
  history.games.push_back(oneGame(DECEMBER + 1, PlayMode::LETTERS, 30));
  while (history.games.size() < history_file::MAX_GAMES + 4) {
    history.games.push_back(oneGame(DECEMBER + 2, PlayMode::LETTERS, 40));
  }
  const history_file::History after = history_file::folded(history);
  ASSERT_EQ(after.games.size(), history_file::MAX_GAMES);
  ASSERT_EQ(after.months.size(), 3u);
  const history_file::MonthSummary& november = after.months[0];
  EXPECT_EQ(november.games, 3);
  EXPECT_EQ(november.keys, 25);
  EXPECT_EQ(november.best_wpm, 80);
  EXPECT_EQ(november.best_accuracy, 100);
  EXPECT_EQ(november.key_counts.at('a').typed, 20);
  EXPECT_EQ(after.months[1].month, 12);
  EXPECT_EQ(after.months[1].mode, PlayMode::LETTERS);
  EXPECT_EQ(after.months[2].mode, PlayMode::WORDS);
  // What is written reads back as itself.
  history_file::History again;
  ASSERT_EQ(history_file::parse(history_file::format(after), &again), 0);
  EXPECT_EQ(history_file::format(again), history_file::format(after));
}

// Saves append; a damaged file is kept aside whole first, and its good
// lines go on in the new one.
TEST(HistoryFile, SavesAppendAndKeepADamagedFileAside) {
  ko_test::ScratchDir dir;
  const std::string path = dir.path() + "/history.txt";
  const history_file::GameRecord game = oneGame(DECEMBER, PlayMode::WORDS, 33);
  std::string kept;
  ASSERT_EQ(history_file::addGames(path, {game}, std::chrono::milliseconds(0), &kept), 0);
  ASSERT_EQ(history_file::addGames(path, {game, game}, std::chrono::milliseconds(0), &kept), 0);
  EXPECT_EQ(kept, "");
  EXPECT_EQ(history_file::read(path).games.size(), 3u);

  const std::string damaged = HEADER + GAME + "game 12 x\n";
  dir.write("history.txt", damaged);
  ASSERT_EQ(history_file::addGames(path, {game}, std::chrono::milliseconds(0), &kept), 0);
  EXPECT_EQ(kept, path + ".unreadable");
  EXPECT_EQ(ko_test::readFile(kept), damaged);
  EXPECT_EQ(history_file::read(path).games.size(), 2u);

  // Every name for a kept file taken: nothing is replaced.
  for (int i = 2; i <= 9; ++i) dir.write("history.txt.unreadable." + std::to_string(i), "");
  dir.write("history.txt", "garbage\n");
  EXPECT_EQ(history_file::addGames(path, {game}, std::chrono::milliseconds(0)), -1);
  EXPECT_EQ(ko_test::readFile(path), "garbage\n");
}
