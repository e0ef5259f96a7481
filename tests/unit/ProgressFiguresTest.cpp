// The figures of the progress screen for known histories: none, one game,
// more games than the charts hold, and months folded long ago.
#include <gtest/gtest.h>

#include <string>

#include "HistoryFile.h"
#include "ProgressFigures.h"

namespace {

// 2026-12-01 12:00:00 UTC.
const long long NOW = 1796083200 + 12 * 3600;
const long long DAY = 86400;

history_file::GameRecord gameOf(long long ended, long long wpm, long long hits, long long typos) {
  history_file::GameRecord game;
  game.ended = ended;
  game.wpm = wpm;
  game.hits = hits;
  game.typos = typos;
  game.keys = hits + typos;
  game.milliseconds = 60000;
  game.accuracy = hits + typos > 0 ? static_cast<int>(hits * 100 / (hits + typos)) : -1;
  return game;
}

}  // namespace

TEST(ProgressFigures, AnEmptyHistoryHasThirtyEmptyDaysAndNothingElse) {
  const progress::Progress p = progress::progressOf(history_file::History(), NOW);
  EXPECT_TRUE(p.games.empty());
  ASSERT_EQ(p.days.size(), progress::CHART_DAYS);
  for (const progress::Point& day : p.days) EXPECT_EQ(day.games, 0);
  EXPECT_TRUE(p.keys.empty());
  EXPECT_TRUE(p.worst.empty());
  EXPECT_EQ(p.totals[0].games, 0);
  EXPECT_EQ(p.totals[0].best_accuracy, -1);
}

// The charts keep the last 50 games and the last 30 days (today last);
// each day sums its games as one stretch of typing.
TEST(ProgressFigures, ChartsHoldTheLastGamesAndDays) {
  history_file::History history;
  history.games.push_back(gameOf(NOW - 40 * DAY, 99, 10, 0));  // before the days charted
  for (int i = 0; i < 59; ++i) history.games.push_back(gameOf(NOW - 2 * DAY, 20, 100, 0));
  history.games.push_back(gameOf(NOW - 60, 40, 150, 50));
  history.games.push_back(gameOf(NOW - 30, 30, 50, 0));
  const progress::Progress p = progress::progressOf(history, NOW);
  ASSERT_EQ(p.games.size(), progress::CHART_GAMES);
  EXPECT_EQ(p.games.front().wpm, 20);
  EXPECT_EQ(p.games.back().wpm, 30);
  EXPECT_EQ(p.games[48].accuracy, 75);
  EXPECT_EQ(p.days[29].games, 2);
  EXPECT_EQ(p.days[29].wpm, 20);  // 200 hits in two minutes
  EXPECT_EQ(p.days[29].accuracy, 80);
  EXPECT_EQ(p.days[27].games, 59);
  EXPECT_EQ(p.days[28].games, 0);
  EXPECT_EQ(p.days[28].accuracy, -1);
  EXPECT_EQ(p.totals[0].games, 62);
  EXPECT_EQ(p.totals[0].best_wpm, 99);
  // Ten keys are too few for the best accuracy.
  EXPECT_EQ(p.totals[0].best_accuracy, 100);
}

// Keys are rated over the last 20 games; rarely typed and never missed
// keys are never among the worst, which go by the exact rate.
TEST(ProgressFigures, TheWorstKeysComeFromTheLastGames) {
  history_file::History history;
  history_file::GameRecord old = gameOf(NOW, 10, 10, 0);
  old.key_counts['q'] = {10, 10};
  history.games.push_back(old);
  for (int i = 0; i < 20; ++i) {
    history_file::GameRecord game = gameOf(NOW, 10, 10, 0);
    game.key_counts['a'] = {3, 1};        // 20 % over 60
    game.key_counts['e'] = {10, 1};       // 10 %
    game.key_counts['k'] = {10, 3};       // 30 %
    game.key_counts['x'] = {1, 1};        // 100 %, but 20 typed in all
    game.key_counts['z'] = {2, 0};        // never missed
    game.key_counts[U'\u00e9'] = {6, 2};  // 33 %
    game.key_counts[' '] = {30, 3};       // 10 %, more misses than e
    history.games.push_back(game);
  }
  const progress::Progress p = progress::progressOf(history, NOW);
  std::string worst;
  for (const progress::KeyRate& rate : p.worst) {
    worst += std::to_string(rate.key) + ":" + std::to_string(rate.percent) + " ";
  }
  EXPECT_EQ(worst, "120:100 233:33 97:33 107:30 32:10 ");
  EXPECT_EQ(p.keys.size(), 7u);
  EXPECT_EQ(p.keys.front().key, U' ');
}

// Months folded long ago count in the totals with their own bests.
TEST(ProgressFigures, FoldedMonthsCountInTheTotals) {
  history_file::History history;
  history_file::MonthSummary month;
  month.year = 2025;
  month.month = 3;
  month.mode = PlayMode::WORDS;
  month.games = 400;
  month.milliseconds = 3600000;
  month.keys = 90000;
  month.best_wpm = 71;
  month.best_accuracy = 98;
  history.months.push_back(month);
  history.games.push_back(gameOf(NOW, 50, 100, 0));
  history.games.back().mode = PlayMode::WORDS;
  const progress::Progress p = progress::progressOf(history, NOW);
  const progress::ModeTotals& words = p.totals[static_cast<int>(PlayMode::WORDS)];
  EXPECT_EQ(words.games, 401);
  EXPECT_EQ(words.milliseconds, 3660000);
  EXPECT_EQ(words.keys, 90100);
  EXPECT_EQ(words.best_wpm, 71);
  EXPECT_EQ(words.best_accuracy, 100);
  EXPECT_EQ(p.totals[0].games, 0);
}
