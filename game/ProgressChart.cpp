#include "ProgressChart.h"

#include <algorithm>
#include <cstdio>

namespace progress {

namespace {

// A cell filled from the bottom by 0 to 8 eighths.
const char* const EIGHTHS[] = {" ",      "\u2581", "\u2582", "\u2583", "\u2584",
                               "\u2585", "\u2586", "\u2587", "\u2588"};

std::string label(long long value) {
  char text[32];
  std::snprintf(text, sizeof text, "%4lld", value);
  return text;
}

std::string repeated(const char* text, std::size_t times) {
  std::string row;
  for (std::size_t i = 0; i < times; ++i) row += text;
  return row;
}

// The scale's bottom: a round ten below the lowest value, so that a rise
// from 40 to 52 wpm, or from 96 to 99 %, fills the chart rather than its
// top few eighths; 0 for values that start near it.
long long bottomOf(long long lowest) { return lowest < 10 ? 0 : (lowest - 1) / 10 * 10; }

}  // namespace

std::vector<std::string> barChart(const std::vector<long long>& values, int height) {
  height = std::max(1, height);
  long long top = 1;
  long long lowest = -1;
  std::size_t best = values.size();
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (values[i] < 0) continue;
    if (best == values.size() || values[i] > values[best]) best = i;
    top = std::max(top, values[i]);
    lowest = lowest < 0 ? values[i] : std::min(lowest, values[i]);
  }
  const long long bottom = bottomOf(lowest);
  // Each bar in eighths of a cell; in floating point, as a damaged
  // history's values could overflow the product.
  std::vector<long long> eighths;
  for (long long value : values) {
    if (value < 0) {
      eighths.push_back(-1);
      continue;
    }
    const long double share =
        static_cast<long double>(value - bottom) / static_cast<long double>(top - bottom);
    const long long filled = static_cast<long long>(share * height * 8 + 0.5L);
    eighths.push_back(value > bottom ? std::max(1LL, filled) : filled);
  }
  std::vector<std::string> rows;
  for (int row = 0; row < height; ++row) {
    const long long below = static_cast<long long>(height - 1 - row) * 8;
    std::string text = row == 0 ? label(top) + " \u2524" : "     \u2502";
    for (long long filled : eighths) {
      text += EIGHTHS[std::min(8LL, std::max(0LL, filled - below))];
    }
    rows.push_back(text);
  }
  rows.push_back(label(bottom) + " \u2514" + repeated("\u2500", values.size()));
  rows.push_back(best == values.size() ? "" : std::string(6 + best, ' ') + "^");
  return rows;
}

}  // namespace progress
