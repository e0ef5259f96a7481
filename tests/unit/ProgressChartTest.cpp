// The progress screen's bar charts read back as text: bars in eighths of a
// cell against the labelled top, empty columns for no value, and the best
// marked under the axis.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProgressChart.h"

TEST(ProgressChart, BarsScaleToTheBestAndMarkIt) {
  const struct {
    const char* what;
    std::vector<long long> values;
    int height;
    std::vector<std::string> rows;
  } cases[] = {
      {"no values", {}, 2, {"   1 ┤", "     │", "   0 └", ""}},
      {"one game", {30}, 2, {"  30 ┤█", "     │█", "  20 └─", "      ^"}},
      {"a rise from 40 to 52 fills the chart from 30",
       {40, 43, 52},
       2,
       {"  52 ┤ ▁█", "     │▇██", "  30 └───", "        ^"}},
      {"accuracy near the top, and a tiny share still shows",
       {97, 99, 98},
       1,
       {"  99 ┤▆█▇", "  90 └───", "       ^"}},
      {"the lowest a hair above its round ten",
       {11, 1000},
       1,
       {"1000 ┤▁█", "  10 └──", "       ^"}},
      {"eighths and a day without games",
       {40, -1, 5, 20, 0, 40},
       2,
       {"  40 ┤█    █", "     │█ ▂█ █", "   0 └──────", "      ^"}},
      {"all zero", {0, 0}, 1, {"   1 ┤  ", "   0 └──", "      ^"}},
      {"a damaged history's huge value",
       {1000000000000, 1},
       1,
       {"1000000000000 ┤█▁", "   0 └──", "      ^"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(progress::barChart(c.values, c.height), c.rows);
  }
}
