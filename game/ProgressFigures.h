// What the progress screen shows, worked out from the history of games:
// speed and accuracy of the last games and of each of the last days, each
// key's miss rate over the last games with the worst of them, and totals
// per mode. Plain figures, so that they can be checked without a window.
#pragma once

#include <array>
#include <vector>

#include "HistoryFile.h"

namespace progress {

// Games charted one by one, days charted, and games the keys are rated over.
const std::size_t CHART_GAMES = 50;
const std::size_t CHART_DAYS = 30;
const std::size_t KEY_GAMES = 20;
// Keys typed fewer times than this are not rated: one miss in one key
// would be the worst key.
const long long MIN_KEY_TYPED = 5;
const std::size_t WORST_KEYS = 5;
// As the typing record's: fewer keys make no best accuracy.
const long long MIN_ACCURACY_KEYS = 20;

// One game's or one day's typing; a day without games has games 0.
struct Point {
  long long games = 0;
  long long wpm = 0;
  // Whole percent, rounded down; -1 for none.
  int accuracy = -1;
};

struct KeyRate {
  char32_t key = 0;
  long long typed = 0;
  long long missed = 0;
  // Missed per typed, whole percent rounded down.
  int percent = 0;
};

struct ModeTotals {
  long long games = 0;
  long long milliseconds = 0;
  long long keys = 0;
  long long best_wpm = 0;
  // -1 until a game of MIN_ACCURACY_KEYS.
  int best_accuracy = -1;
};

struct Progress {
  // Oldest first, at most CHART_GAMES.
  std::vector<Point> games;
  // CHART_DAYS days by UTC, the last of them today.
  std::vector<Point> days;
  // Every key typed in the last KEY_GAMES games, by code point.
  std::vector<KeyRate> keys;
  // The worst rated keys, worst first (ties: more misses, then the key).
  std::vector<KeyRate> worst;
  // By PlayMode.
  std::array<ModeTotals, 2> totals;
};

// The figures of history as of now (seconds since 1970).
Progress progressOf(const history_file::History& history, long long now);

}  // namespace progress
