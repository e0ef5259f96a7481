// Which pixels of a frame something has touched, as the window target
// asks before drawing a box of the clear colour: checked against a plain
// pixel-by-pixel model, over rectangles that cross the 64-pixel words and
// the slabs very wide rectangles are taken in.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "render/BoxCoverage.h"

namespace {

// Every pixel on its own.
class PixelModel {
 public:
  PixelModel(int w, int h) : width(w), height(h), touched(static_cast<std::size_t>(w * h)) {}
  void touch(ko::PixelRect r) {
    forEach(r, [this](int x, int y) { touched[index(x, y)] = true; });
  }
  ko::PixelRect touchedWithin(ko::PixelRect r) const {
    ko::PixelRect found{width, height, -1, -1};
    forEach(r, [&](int x, int y) {
      if (!touched[index(x, y)]) return;
      found = {std::min(found.left, x), std::min(found.top, y), std::max(found.right, x + 1),
               std::max(found.bottom, y + 1)};
    });
    if (found.right < 0) return {0, 0, 0, 0};
    return found;
  }

 private:
  template <class F>
  void forEach(ko::PixelRect r, F f) const {
    for (int y = std::max(r.top, 0); y < std::min(r.bottom, height); ++y) {
      for (int x = std::max(r.left, 0); x < std::min(r.right, width); ++x) f(x, y);
    }
  }
  std::size_t index(int x, int y) const { return static_cast<std::size_t>(y * width + x); }
  int width, height;
  std::vector<bool> touched;
};

void expectSame(ko::PixelRect expected, ko::PixelRect actual) {
  if (expected.empty()) {
    EXPECT_TRUE(actual.empty());
    return;
  }
  EXPECT_EQ(actual.left, expected.left);
  EXPECT_EQ(actual.top, expected.top);
  EXPECT_EQ(actual.right, expected.right);
  EXPECT_EQ(actual.bottom, expected.bottom);
}

}  // namespace

TEST(BoxCoverage, AgreesWithEveryPixelOnItsOwn) {
  // Wider than one slab of words, so that very wide rectangles are split.
  const int width = 4300, height = 24;
  ko::BoxCoverage coverage;
  coverage.reset(width, height);
  PixelModel model(width, height);
  std::mt19937 random(7);
  const auto rect = [&](bool across) {
    std::uniform_int_distribution<int> x(-20, width + 20), y(-4, height + 4);
    std::uniform_int_distribution<int> w(0, 100), h(0, 12);
    const int left = across ? -20 : x(random), top = y(random);
    return ko::PixelRect{left, top, across ? width + 20 : left + w(random), top + h(random)};
  };
  for (int i = 0; i < 300; ++i) {
    SCOPED_TRACE(i);
    const ko::PixelRect query = rect(i % 10 == 0);
    expectSame(model.touchedWithin(query), coverage.touchedWithin(query));
    const ko::PixelRect touched = rect(i % 25 == 0);
    coverage.touch(touched);
    model.touch(touched);
  }
}

TEST(BoxCoverage, ResetForgetsAndTouchAllCoversEverything) {
  ko::BoxCoverage coverage;
  coverage.reset(200, 50);
  coverage.touch({10, 10, 20, 20});
  coverage.reset(200, 50);
  EXPECT_TRUE(coverage.touchedWithin({0, 0, 200, 50}).empty());
  coverage.touchAll();
  expectSame({190, 40, 200, 50}, coverage.touchedWithin({190, 40, 260, 90}));
}
