/*
 * Turns a history of games into the figures the progress screen shows, with no state kept between
 * calls. progressOf copies each of the last CHART_GAMES games' own speed and accuracy, buckets
 * every game into one of CHART_DAYS day slots by the day it ended, and sums each key's typed and
 * missed counts over the last KEY_GAMES games. worstOf then ranks those key sums, and month
 * summaries and single games are added into the per-mode totals. Each helper reads only the
 * records passed to it.
 */
#include "ProgressFigures.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace progress {

namespace {

const long long DAY_SECONDS = 86400;

// Speed and accuracy of typing summed over games, as a game's own.
Point pointOf(long long games, long long hits, long long typos, long long milliseconds) {
  Point point;
  point.games = games;
  // In floating point: a damaged file's sums could overflow the products.
  if (milliseconds > 0) {
    point.wpm =
        std::llround(static_cast<double>(hits) * 12000.0 / static_cast<double>(milliseconds));
  }
  // Dividing both counts by the same factor keeps their ratio nearly the same, and hits * 100
  // below can no longer overflow.
  while (hits + typos > 1000000000000000LL) {
    hits /= 1000;
    typos /= 1000;
  }
  if (hits + typos > 0) point.accuracy = static_cast<int>(hits * 100 / (hits + typos));
  return point;
}

std::vector<Point> dailyPoints(const std::vector<history_file::GameRecord>& games, long long now) {
  struct Sum {
    long long games = 0, hits = 0, typos = 0, milliseconds = 0;
  };
  std::vector<Sum> sums(CHART_DAYS);
  // Whole days since 1970 by integer division, so days split at UTC midnight.
  const long long today = now / DAY_SECONDS;
  for (const history_file::GameRecord& game : games) {
    // If today is day 20000 and a game ended on day 19990, then days_ago is 10 and the game lands
    // in slot 30 - 1 - 10 = 19, so today is the last slot. Games that end after now, or 30 or more
    // days back, are skipped.
    const long long days_ago = today - game.ended / DAY_SECONDS;
    if (days_ago < 0 || days_ago >= static_cast<long long>(CHART_DAYS)) continue;
    Sum& sum = sums[CHART_DAYS - 1 - static_cast<std::size_t>(days_ago)];
    ++sum.games;
    sum.hits += game.hits;
    sum.typos += game.typos;
    sum.milliseconds += game.milliseconds;
  }
  std::vector<Point> days;
  for (const Sum& sum : sums)
    days.push_back(pointOf(sum.games, sum.hits, sum.typos, sum.milliseconds));
  return days;
}

std::vector<KeyRate> keyRates(const std::vector<history_file::GameRecord>& games) {
  // A map keeps the keys in code-point order, which keys and the tie order in worstOf rely on.
  std::map<char32_t, history_file::KeyCount> counts;
  // This is the index of the first of the last KEY_GAMES games, or 0 when there are fewer games.
  const std::size_t first = games.size() > KEY_GAMES ? games.size() - KEY_GAMES : 0;
  for (std::size_t i = first; i < games.size(); ++i) {
    for (const auto& entry : games[i].key_counts) {
      counts[entry.first].typed += entry.second.typed;
      counts[entry.first].missed += entry.second.missed;
    }
  }
  std::vector<KeyRate> rates;
  for (const auto& entry : counts) {
    KeyRate rate;
    rate.key = entry.first;
    rate.typed = entry.second.typed;
    rate.missed = entry.second.missed;
    // The percent is rounded down; a key typed 7 times and missed once gives 14.
    rate.percent = rate.typed > 0 ? static_cast<int>(rate.missed * 100 / rate.typed) : 0;
    rates.push_back(rate);
  }
  return rates;
}

std::vector<KeyRate> worstOf(std::vector<KeyRate> rates) {
  rates.erase(
      std::remove_if(rates.begin(), rates.end(),
                     [](const KeyRate& r) { return r.typed < MIN_KEY_TYPED || r.missed == 0; }),
      rates.end());
  // By the exact rate (missed / typed), not the rounded percent.
  std::stable_sort(rates.begin(), rates.end(), [](const KeyRate& a, const KeyRate& b) {
    const long double left = static_cast<long double>(a.missed) * b.typed;
    const long double right = static_cast<long double>(b.missed) * a.typed;
    if (left != right) return left > right;
    return a.missed > b.missed;
  });
  if (rates.size() > WORST_KEYS) rates.resize(WORST_KEYS);
  return rates;
}

// Adds counts and keeps the higher best wpm; best accuracy is left to the caller, whose rule
// differs for months and games.
void addTotals(ModeTotals* p_totals, long long games, const history_file::Figures& figures,
               long long best_wpm) {
  p_totals->games += games;
  p_totals->milliseconds += figures.milliseconds;
  p_totals->keys += figures.keys;
  p_totals->best_wpm = std::max(p_totals->best_wpm, best_wpm);
}

}  // namespace

Progress progressOf(const history_file::History& history, long long now) {
  Progress progress;
  const std::vector<history_file::GameRecord>& games = history.games;
  const std::size_t first = games.size() > CHART_GAMES ? games.size() - CHART_GAMES : 0;
  for (std::size_t i = first; i < games.size(); ++i) {
    Point point;
    point.games = 1;
    point.wpm = games[i].wpm;
    point.accuracy = games[i].accuracy;
    progress.games.push_back(point);
  }
  progress.days = dailyPoints(games, now);
  progress.keys = keyRates(games);
  progress.worst = worstOf(progress.keys);
  for (const history_file::MonthSummary& month : history.months) {
    // The mode indexes a two-slot array, so it must be below totals.size().
    ModeTotals& totals = progress.totals[static_cast<std::size_t>(month.mode)];
    addTotals(&totals, month.games, month, month.best_wpm);
    // A month keeps only its best, whatever its games' keys.
    totals.best_accuracy = std::max(totals.best_accuracy, month.best_accuracy);
  }
  // Every game record is also counted, on top of the month summaries.
  for (const history_file::GameRecord& game : games) {
    ModeTotals& totals = progress.totals[static_cast<std::size_t>(game.mode)];
    addTotals(&totals, 1, game, game.wpm);
    // A game with fewer than MIN_ACCURACY_KEYS keys cannot set best accuracy, so a short perfect
    // game does not count.
    if (game.hits + game.typos >= MIN_ACCURACY_KEYS) {
      totals.best_accuracy = std::max(totals.best_accuracy, game.accuracy);
    }
  }
  return progress;
}

}  // namespace progress
