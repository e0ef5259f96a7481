// The progress screen's text for known histories (none, one game, 50
// games, months folded long ago): every row fits the 80 x 24 grid, and
// the charts, keyboard, worst keys and totals read as a player reads them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <korvane/utility.h>
#include "HistoryFile.h"
#include "ProgressPage.h"

namespace {

// 2026-12-01 12:00:00 UTC.
const long long NOW = 1796083200 + 12 * 3600;

// Every game ends a minute before NOW and lasts a minute. Each has the same key counts: k missed 3
// of 10 times (30 %), e 1 of 50 (2 %), and a never. The worst-keys row and keyboard marks below
// follow from these.
history_file::GameRecord gameOf(long long wpm, long long hits, long long typos) {
  history_file::GameRecord game;
  game.ended = NOW - 60;
  game.wpm = wpm;
  game.hits = hits;
  game.typos = typos;
  game.keys = hits + typos;
  game.milliseconds = 60000;
  // hits + typos must be above 0. Every call here passes positive hits.
  game.accuracy = static_cast<int>(hits * 100 / (hits + typos));
  game.key_counts['k'] = {10, 3};
  game.key_counts['a'] = {40, 0};
  game.key_counts['e'] = {50, 1};
  return game;
}

std::vector<std::string> pageOf(const history_file::History& history) {
  const std::vector<std::string> rows = progress::pageRows(progress::progressOf(history, NOW));
  EXPECT_LE(rows.size(), 24u);
  // Widths are counted in code points, not bytes, because the chart glyphs take several UTF-8
  // bytes each.
  for (const std::string& row : rows) EXPECT_LE(ko::utf8ToCodePoints(row).size(), 80u) << row;
  return rows;
}

}  // namespace

TEST(ProgressPage, AnEmptyHistoryShowsEmptyChartsAndNoWorstKeys) {
  const std::vector<std::string> rows = pageOf(history_file::History());
  ASSERT_EQ(rows.size(), 23u);
  EXPECT_EQ(rows[1], "Speed (wpm), last 50 games");
  EXPECT_EQ(rows[6], "") << "no best to mark";
  const std::string gap(12, ' ');
  EXPECT_EQ(rows[19], "Q  W  E  R  T  Y  U  I  O  P" + gap + "mode    games   h:mm    keys best");
  EXPECT_EQ(rows[20],
            " A  S  D  F  G  H  J  K  L  " + gap + "letters     0   0:00       0 0 wpm -");
  EXPECT_EQ(rows[22], "Worst keys: none yet");
}

TEST(ProgressPage, OneGameAndFiftyGames) {
  history_file::History history;
  history.games.push_back(gameOf(30, 90, 10));
  std::vector<std::string> rows = pageOf(history);
  EXPECT_EQ(rows[2], "  30 ┤█");
  EXPECT_EQ(rows[8], "  90 ┤█");
  // Each key's mark sits just after its letter: e shows "-", a shows "." and k shows "!".
  EXPECT_EQ(rows[19].substr(0, 30), "Q  W  E- R  T  Y  U  I  O  P  ");
  EXPECT_EQ(rows[20].substr(0, 31), " A. S  D  F  G  H  J  K! L     ");
  EXPECT_EQ(rows[22], "Worst keys:  k 30%  e 2%");
  // Fifty games, the speed rising: the last is the best, marked.
  for (int i = 1; i < 50; ++i) history.games.push_back(gameOf(30 + i, 90, 10));
  rows = pageOf(history);
  // Speeds 30..79 over fifty games put 79 on the top label.
  EXPECT_EQ(rows[2].substr(0, rows[2].find("\u2524")), "  79 ");
  // The label takes five columns and the axis one, so the fiftieth bar sits at column 5 + 1 + 49 =
  // 55. The best-game caret goes under it.
  EXPECT_EQ(rows[6], std::string(55, ' ') + "^");
  // Fifty one-minute games show as 0:50. 100 keys per game make 5000, and every game is at 90 %.
  EXPECT_EQ(rows[20].substr(40), "letters    50   0:50    5000 79 wpm 90%");
}

TEST(ProgressPage, FoldedMonthsCountInTheTotals) {
  history_file::History history;
  history_file::MonthSummary month;
  month.mode = PlayMode::WORDS;
  month.games = 400;
  // Three hours and five minutes, shown as 3:05 in the totals row.
  month.milliseconds = 3 * 3600000 + 5 * 60000;
  month.keys = 90000;
  month.best_wpm = 71;
  month.best_accuracy = 98;
  history.months.push_back(month);
  const std::vector<std::string> rows = pageOf(history);
  EXPECT_EQ(rows[21].substr(40), "words     400   3:05   90000 71 wpm 98%");
}
