// A bar chart drawn in grid characters for the progress screen: one column
// per value, bars in eighths of a cell (block elements), the top value and
// zero labelled on a left axis, and the best value's column marked under
// the axis. Plain UTF-8 rows, so that a test reads them as the screen will.
#pragma once

#include <string>
#include <vector>

namespace progress {

// Rows of a chart height cells high over values (one column each; a
// negative value is no value and leaves its column empty), then the axis
// row and the row that marks the best with "^". The scale runs from a
// round ten below the lowest value (0 under 10), labelled on the axis row,
// to the largest value (at least 1), so that a rise fills the chart; a
// value above the bottom shows at least an eighth. Every row starts with a
// label of width 4.
std::vector<std::string> barChart(const std::vector<long long>& values, int height);

}  // namespace progress
