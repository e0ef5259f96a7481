/*
 * Lays out the progress screen as text rows built from a Progress. pageRows stacks a header, the
 * two per-game charts, the day charts side by side, the keyboard beside the totals table and the
 * worst-keys row. Side-by-side rows pad the left column to HALF cells, counted in code points, so
 * that the right column lines up. Each chart is a title row over CHART_HEIGHT rows from barChart.
 */
#include "ProgressPage.h"

#include <cstdio>

#include <korvane/utility.h>
#include "ProgressChart.h"
#include "TypingTally.h"

namespace progress {

namespace {

const char* const KEY_ROWS[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
const char* const MODE_NAMES[] = {"letters", "words"};
const int CHART_HEIGHT = 3;
const std::size_t HALF = 40;

// Counts code points, not bytes, so a multi-byte character takes one cell.
std::size_t cellsOf(const std::string& row) { return ko::utf8ToCodePoints(row).size(); }

// Only pads; a row already longer than cells is returned unchanged, and its right column is pushed
// along.
std::string paddedTo(std::string row, std::size_t cells) {
  for (std::size_t n = cellsOf(row); n < cells; ++n) row += ' ';
  return row;
}

// Two columns of rows side by side, the left one padded to HALF cells.
std::vector<std::string> besideEachOther(const std::vector<std::string>& left,
                                         const std::vector<std::string>& right) {
  std::vector<std::string> rows;
  for (std::size_t i = 0; i < std::max(left.size(), right.size()); ++i) {
    const std::string l = i < left.size() ? left[i] : "";
    const std::string r = i < right.size() ? right[i] : "";
    // When a row has no right part, the left part is not padded, which leaves no trailing spaces.
    rows.push_back(r.empty() ? l : paddedTo(l, HALF) + r);
  }
  return rows;
}

std::vector<long long> speeds(const std::vector<Point>& points) {
  std::vector<long long> values;
  // A day with no games gives -1, as accuracy already does for none, so a played day at 0 wpm
  // stays apart from an empty one.
  for (const Point& point : points) values.push_back(point.games > 0 ? point.wpm : -1);
  return values;
}

std::vector<long long> accuracies(const std::vector<Point>& points) {
  std::vector<long long> values;
  for (const Point& point : points) values.push_back(point.accuracy);
  return values;
}

// A chart with its title above it.
std::vector<std::string> titled(const std::string& title, const std::vector<long long>& values) {
  std::vector<std::string> rows = {title};
  for (const std::string& row : barChart(values, CHART_HEIGHT)) rows.push_back(row);
  return rows;
}

// Minutes are truncated; 3725000 ms is 62 minutes, shown as "1:02".
std::string durationOf(long long milliseconds) {
  const long long minutes = milliseconds / 60000;
  char text[32];
  std::snprintf(text, sizeof text, "%lld:%02lld", minutes / 60, minutes % 60);
  return text;
}

std::vector<std::string> totalsRows(const Progress& progress) {
  std::vector<std::string> rows = {"mode    games   h:mm    keys best"};
  for (std::size_t mode = 0; mode < progress.totals.size(); ++mode) {
    const ModeTotals& totals = progress.totals[mode];
    char text[128];
    // These field widths line up the columns under the header row above.
    std::snprintf(text, sizeof text, "%-7s %5lld %6s %7lld %lld wpm %s", MODE_NAMES[mode],
                  totals.games, durationOf(totals.milliseconds).c_str(), totals.keys,
                  totals.best_wpm, accuracyText(totals.best_accuracy).c_str());
    rows.push_back(text);
  }
  return rows;
}

std::string worstRow(const Progress& progress) {
  if (progress.worst.empty()) return "Worst keys: none yet";
  std::string row = "Worst keys:";
  for (const KeyRate& rate : progress.worst) {
    row += "  " + characterName(rate.key) + " " + std::to_string(rate.percent) + "%";
  }
  return row;
}

void append(std::vector<std::string>* p_rows, const std::vector<std::string>& more) {
  p_rows->insert(p_rows->end(), more.begin(), more.end());
}

}  // namespace

// Searches keys linearly, and the thresholds use the rounded-down percent: 4 gives "-", 14 gives
// "+", 15 gives "!". A key that was never typed gives " ".
const char* missMark(const Progress& progress, char32_t key) {
  for (const KeyRate& rate : progress.keys) {
    if (rate.key != key) continue;
    if (rate.typed < MIN_KEY_TYPED) return " ";
    if (rate.missed == 0) return ".";
    return rate.percent < 5 ? "-" : rate.percent < 15 ? "+" : "!";
  }
  return " ";
}

std::vector<std::string> keyboardRows(const Progress& progress) {
  std::vector<std::string> rows;
  for (std::size_t i = 0; i < 3; ++i) {
    // Row i starts with i spaces, which staggers the rows as on a keyboard.
    std::string row(i, ' ');
    for (const char* p = KEY_ROWS[i]; *p != '\0'; ++p) {
      // The capital comes from the ASCII offset, while missMark gets the lowercase letter, so only
      // lowercase key counts are matched.
      row += std::string(1, static_cast<char>(*p - 'a' + 'A')) + missMark(progress, *p) + " ";
    }
    rows.push_back(row);
  }
  return rows;
}

std::vector<std::string> pageRows(const Progress& progress) {
  std::vector<std::string> rows = {
      "Your progress       keys, last 20 games: . no misses  - <5%  + <15%  ! more"};
  append(&rows, titled("Speed (wpm), last 50 games", speeds(progress.games)));
  append(&rows, titled("Accuracy (%), last 50 games", accuracies(progress.games)));
  append(&rows, besideEachOther(titled("Speed (wpm), last 30 days", speeds(progress.days)),
                                titled("Accuracy (%), last 30 days", accuracies(progress.days))));
  append(&rows, besideEachOther(keyboardRows(progress), totalsRows(progress)));
  rows.push_back(worstRow(progress));
  return rows;
}

}  // namespace progress
