// The history printed outside the game: CSV a spreadsheet takes as it is
// (no cell it would run as a formula, quotes where a cell needs them) and
// the table of the trend.
#include <gtest/gtest.h>

#include <string>

#include "HistoryFile.h"
#include "HistoryReport.h"

namespace {

const std::string HEADER =
    "ended,mode,pace,texts,games,points,seconds_in_play,keys,correct_keys,typos,repeats,wpm,"
    "accuracy,keys_typed_missed\n";
// 2026-12-01 00:00:00 UTC.
const long long DECEMBER = 1796083200;

history_file::History parsed(const std::string& lines) {
  history_file::History history;
  EXPECT_EQ(history_file::parse(std::string(history_file::HEADER) + "\n" + lines, &history), 0);
  return history;
}

history_file::GameRecord gameOf(long long hits, long long typos, long long milliseconds) {
  history_file::GameRecord game;
  game.ended = DECEMBER;
  game.hits = hits;
  game.typos = typos;
  game.keys = hits + typos;
  game.milliseconds = milliseconds;
  return game;
}

}  // namespace

TEST(HistoryReport, CsvHasAHeaderAndALinePerGameOrFoldedMonth) {
  EXPECT_EQ(history_report::csv(history_file::History()), HEADER);
  const history_file::History history = parsed(
      "month 2026-11 letters 3 300 90000 60 50 8 2 14 92 61:9:3 -\n"
      "game 1796083200 words fast 120 61500 30 25 3 2 5 89 20:4:1,22:2:1,2c:3:0,3d:1:0 "
      "=a,\"b\".txt\n"
      "game 1796083201 letters gentle 0 0 0 0 0 0 0 - - -\n");
  EXPECT_EQ(history_report::csv(history),
            HEADER +
                "2026-11,letters,,,3,300,90.000,60,50,8,2,14,92,a=9/3\n"
                "2026-12-01T00:00:00Z,words,fast,\"'=a,\"\"b\"\".txt\",1,120,61.500,30,25,3,2,"
                "5,89,\"space=4/1 \"\"=2/1 ,=3/0 ==1/0\"\n"
                "2026-12-01T00:00:01Z,letters,gentle,built-in,1,0,0.000,0,0,0,0,0,,\n");
}

// Rows by month and mode, months and games together; the last ten games
// against the ten before once there are twenty.
TEST(HistoryReport, SummaryShowsTheTrend) {
  EXPECT_EQ(history_report::summary(history_file::History()), "No games played yet.\n");
  history_file::History history =
      parsed("month 2026-11 letters 3 300 90000 60 50 8 2 14 92 61:9:3 -\n");
  // Ten games at 20 wpm (100 hits a minute), 100%; ten at 30 wpm, 75%.
  for (int i = 0; i < 10; ++i) history.games.push_back(gameOf(100, 0, 60000));
  for (int i = 0; i < 10; ++i) history.games.push_back(gameOf(150, 50, 60000));
  history.games.back().wpm = 31;
  history.games.back().mode = PlayMode::WORDS;
  EXPECT_EQ(history_report::summary(history),
            "month    mode      games       time   wpm  best  accuracy\n"
            "2026-11  letters       3    0:01:30     7    14       86%\n"
            "2026-12  letters      19    0:19:00    25     0       83%\n"
            "2026-12  words         1    0:01:00    30    31       75%\n"
            "last 10 games: 30 wpm, 75% accuracy; the 10 before: 20 wpm, 100% accuracy\n");
}

// Figures no game could have (a damaged or edited file) still print.
TEST(HistoryReport, HugeFiguresDoNotOverflow) {
  history_file::History history;
  for (int i = 0; i < 20; ++i) {
    history.games.push_back(gameOf(history_file::MAX_COUNT, history_file::MAX_COUNT, 1));
  }
  const std::string summary = history_report::summary(history);
  EXPECT_NE(summary.find("50%"), std::string::npos) << summary;
  EXPECT_NE(summary.find("12000000000000000 wpm, 50% accuracy; the 10"), std::string::npos)
      << summary;
}
