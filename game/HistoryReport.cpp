/*
 * Turns a History into two plain-text reports for the player. csv writes a header, then one row
 * per month summary (its month as the date, pace and texts left blank) and one row per game.
 * summary sums months and games into rows keyed by year, month and mode in a std::map, so the
 * table comes out sorted by month and then mode. When there are at least twenty games it adds a
 * line comparing the last ten with the ten before. Table speeds and accuracies are worked out
 * again from summed hits, typos and time, not averaged from per-game figures.
 */
#include "HistoryReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <map>
#include <tuple>

#include "TypingTally.h"

namespace history_report {

namespace {

using history_file::Figures;
using history_file::GameRecord;
using history_file::History;
using history_file::MonthSummary;

// Indexed by static_cast<int> of PlayMode and Pace, so the order must match the enums'
// declarations: LETTERS, WORDS; GENTLE, NORMAL, FAST.
const char* const MODE_NAMES[] = {"letters", "words"};
const char* const PACE_NAMES[] = {"gentle", "normal", "fast"};
const std::size_t TREND_GAMES = 10;

// A spreadsheet takes a cell that begins with one of these as a formula;
// a file name or a key list must never run as one.
std::string csvField(const std::string& text) {
  std::string field = text;
  // A leading apostrophe keeps the cell as text: "-5" becomes "'-5".
  if (!field.empty() && std::string("=+-@\t\r").find(field[0]) != std::string::npos) {
    field = "'" + field;
  }
  // Quoted only when a comma, quote or line break would split the cell; inner quotes are doubled,
  // so a"b becomes "a""b".
  if (field.find_first_of(",\"\r\n") == std::string::npos) return field;
  std::string quoted = "\"";
  for (char c : field) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

std::string dateOf(long long seconds) {
  const std::time_t time = static_cast<std::time_t>(seconds);
  std::tm parts{};
  char text[32];
  // A time gmtime_r cannot break into parts falls back to the bare count of seconds.
  if (gmtime_r(&time, &parts) == nullptr ||
      std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts) == 0) {
    return std::to_string(seconds);
  }
  return text;
}

std::string monthName(int year, int month) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d", year, month);
  return text;
}

std::string secondsOf(long long milliseconds) {
  char text[32];
  // Whole seconds and three digits of milliseconds: 61234 prints as "61.234".
  std::snprintf(text, sizeof text, "%lld.%03lld", milliseconds / 1000, milliseconds % 1000);
  return text;
}

std::string keysOf(const history_file::KeyCounts& counts) {
  std::string text;
  for (const auto& entry : counts) {
    if (!text.empty()) text += ' ';
    text += characterName(entry.first) + "=" + std::to_string(entry.second.typed) + "/" +
            std::to_string(entry.second.missed);
  }
  return text;
}

std::string accuracyCell(int accuracy) { return accuracy < 0 ? "" : std::to_string(accuracy); }

// The fields after the date that a month line and a game line share.
std::string figuresCells(const Figures& figures, long long games, const std::string& pace,
                         const std::string& texts) {
  return std::string(MODE_NAMES[static_cast<int>(figures.mode)]) + "," + pace + "," +
         csvField(texts) + "," + std::to_string(games) + "," + std::to_string(figures.points) +
         "," + secondsOf(figures.milliseconds) + "," + std::to_string(figures.keys) + "," +
         std::to_string(figures.hits) + "," + std::to_string(figures.typos) + "," +
         std::to_string(figures.repeats);
}

// Speed as a game's: five hits a word, over the time in play.
long long wpmOf(long long hits, long long milliseconds) {
  // In floating point: a damaged file's sums could overflow the product.
  if (milliseconds <= 0) return 0;
  // Hits over five words, per minute of play: hits * 60000 / (5 * ms). For example, 500 hits in
  // 60000 ms give 100 wpm.
  return std::llround(static_cast<double>(hits) * 12000.0 / static_cast<double>(milliseconds));
}

std::string accuracyText(long long hits, long long typos) {
  if (hits + typos == 0) return "-";
  // Down, as a game's: only no typos at all is 100%. Sums this large come
  // only from a damaged file; scaled down, they cannot overflow.
  while (hits + typos > 1000000000000000LL) {
    // Both are divided together, so their ratio, and with it the percentage, stays about the same.
    hits /= 1000;
    typos /= 1000;
  }
  // Integer division rounds down: 999 hits and 1 typo give 99%, not 100%. The max keeps the
  // divisor at least 1.
  return std::to_string(hits * 100 / std::max(1LL, hits + typos)) + "%";
}

std::string durationOf(long long milliseconds) {
  const long long seconds = milliseconds / 1000;
  char text[32];
  // Hours are not wrapped into days: 3725000 ms prints as "1:02:05".
  std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60,
                seconds % 60);
  return text;
}

// A month and mode's totals for the table.
struct Row {
  long long games = 0;
  long long milliseconds = 0;
  long long hits = 0;
  long long typos = 0;
  long long best_wpm = 0;
};

void addTo(Row* p_row, long long games, const Figures& figures, long long best_wpm) {
  p_row->games += games;
  p_row->milliseconds += figures.milliseconds;
  p_row->hits += figures.hits;
  p_row->typos += figures.typos;
  // The best is a maximum over everything added, while the other fields are sums.
  p_row->best_wpm = std::max(p_row->best_wpm, best_wpm);
}

std::string tableLine(const std::string& month, const std::string& mode, const Row& row) {
  char text[128];
  std::snprintf(text, sizeof text, "%-8s %-8s %6lld %10s %5lld %5lld %9s\n", month.c_str(),
                mode.c_str(), row.games, durationOf(row.milliseconds).c_str(),
                wpmOf(row.hits, row.milliseconds), row.best_wpm,
                accuracyText(row.hits, row.typos).c_str());
  return text;
}

// The speed and accuracy of games [from, to) as one stretch of typing.
std::string stretchOf(const std::vector<GameRecord>& games, std::size_t from, std::size_t to) {
  Row row;
  // Each game counts once, with its own wpm as a candidate best; the stretch's speed comes from
  // the summed hits and time, so longer games weigh more.
  for (std::size_t i = from; i < to; ++i) addTo(&row, 1, games[i], games[i].wpm);
  return std::to_string(wpmOf(row.hits, row.milliseconds)) + " wpm, " +
         accuracyText(row.hits, row.typos) + " accuracy";
}

}  // namespace

std::string csv(const History& history) {
  std::string text =
      "ended,mode,pace,texts,games,points,seconds_in_play,keys,correct_keys,typos,repeats,wpm,"
      "accuracy,keys_typed_missed\n";
  for (const MonthSummary& month : history.months) {
    // A month line has no pace and no texts; its wpm and accuracy columns hold the month's best
    // wpm and best accuracy.
    text += monthName(month.year, month.month) + "," + figuresCells(month, month.games, "", "") +
            "," + std::to_string(month.best_wpm) + "," + accuracyCell(month.best_accuracy) + "," +
            csvField(keysOf(month.key_counts)) + "\n";
  }
  for (const GameRecord& game : history.games) {
    text += dateOf(game.ended) + "," +
            figuresCells(game, 1, PACE_NAMES[static_cast<int>(game.pace)],
                         game.texts.empty() ? "built-in" : game.texts) +
            "," + std::to_string(game.wpm) + "," + accuracyCell(game.accuracy) + "," +
            csvField(keysOf(game.key_counts)) + "\n";
  }
  return text;
}

std::string summary(const History& history) {
  if (history.months.empty() && history.games.empty()) return "No games played yet.\n";
  // Keys are ordered by year, then month, then mode, which gives the table's order.
  std::map<std::tuple<int, int, int>, Row> rows;
  for (const MonthSummary& month : history.months) {
    addTo(&rows[std::make_tuple(month.year, month.month, static_cast<int>(month.mode))],
          month.games, month, month.best_wpm);
  }
  for (const GameRecord& game : history.games) {
    int year = 0;
    int month = 0;
    // A game is filed under the UTC month it ended in, so it joins a folded summary of the same
    // month and mode in one row.
    history_file::monthOf(game.ended, &year, &month);
    addTo(&rows[std::make_tuple(year, month, static_cast<int>(game.mode))], 1, game, game.wpm);
  }
  std::string text = "month    mode      games       time   wpm  best  accuracy\n";
  for (const auto& entry : rows) {
    text += tableLine(monthName(std::get<0>(entry.first), std::get<1>(entry.first)),
                      MODE_NAMES[std::get<2>(entry.first)], entry.second);
  }
  const std::vector<GameRecord>& games = history.games;
  // The trend needs twenty games, so that both stretches of ten are full.
  if (games.size() >= 2 * TREND_GAMES) {
    text += "last " + std::to_string(TREND_GAMES) +
            " games: " + stretchOf(games, games.size() - TREND_GAMES, games.size()) + "; the " +
            std::to_string(TREND_GAMES) + " before: " +
            stretchOf(games, games.size() - 2 * TREND_GAMES, games.size() - TREND_GAMES) + "\n";
  }
  return text;
}

}  // namespace history_report
