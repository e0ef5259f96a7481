// On a screen smaller than the designed window, the window opens wholly on
// the screen, the grid scaled down to fit it as in fullscreen: the bottom
// rows (the ship, the key hints) are seen. Each case has an X server of
// its own with a screen of that size.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include <korvane/GraphicsManager.h>
#include "WindowTestSupport.h"

namespace {

ko::GraphicsManager& graphics() { return ko::GraphicsManager::getInstance(); }

struct Screen {
  sf::Vector2u size;
  // The window it should get: the designed one if it fits, else the
  // largest of the grid's shape that does.
  sf::Vector2u window;
};

void PrintTo(const Screen& screen, std::ostream* p_out) {
  *p_out << screen.size.x << " x " << screen.size.y << " screen";
}

class SmallScreen : public ::testing::TestWithParam<Screen> {};

// A line on the top and the bottom row, reaching both edges.
void edgeRows() {
  const std::string line = "Q to quit" + std::string(62, '=') + "F10 pause";
  graphics().drawString(ko::Vector(0, 0), line, ko::LEFT_JUSTIFIED, ko::YELLOW);
  graphics().drawString(ko::Vector(0, 23), line, ko::LEFT_JUSTIFIED, ko::WHITE);
}

TEST_P(SmallScreen, TheWindowFitsOnTheScreenAndShowsTheWholeGrid) {
  const Screen screen = GetParam();
  ASSERT_TRUE(ko_test::useOwnDisplay(screen.size.x, screen.size.y));
  ASSERT_TRUE(ko_test::startEngine());
  for (bool through_fullscreen : {false, true}) {
    SCOPED_TRACE(through_fullscreen ? "after fullscreen and back" : "as opened");
    if (through_fullscreen) {
      ASSERT_EQ(graphics().setFullscreen(true), 0);
      ASSERT_EQ(graphics().setFullscreen(false), 0);
    }
    const sf::WindowHandle handle = graphics().getWindow()->getSystemHandle();
    EXPECT_EQ(graphics().getWindow()->getSize(), screen.window);
    const ko::Letterbox expected(static_cast<int>(screen.window.x),
                                 static_cast<int>(screen.window.y), 1024, 768);
    EXPECT_EQ(graphics().getLetterbox().getArea(), expected.getArea());
    EXPECT_EQ(graphics().getLetterbox().getScale(), expected.getScale());
    // Drawn and shown at least once, so the server has placed it.
    const sf::Image reference = ko_test::perCharacterFrame(edgeRows);
    edgeRows();
    graphics().swapBuffers();
    const sf::IntRect on_screen = ko_test::windowOnScreen(handle);
    EXPECT_GE(on_screen.left, 0);
    EXPECT_GE(on_screen.top, 0);
    EXPECT_LE(on_screen.left + on_screen.width, static_cast<int>(screen.size.x));
    EXPECT_LE(on_screen.top + on_screen.height, static_cast<int>(screen.size.y));
    // The bottom row is drawn within the window, and shown as drawn.
    const sf::Color background = graphics().getBackgroundColor();
    const int row_top = static_cast<int>(expected.toWindow(ko::Vector(0, 23 * 32)).y);
    const sf::IntRect bottom_row(0, row_top, static_cast<int>(screen.window.x),
                                 static_cast<int>(screen.window.y) - row_top);
    EXPECT_GT(ko_test::countColor(reference, bottom_row, sf::Color::White), 100);
    EXPECT_LT(ko_test::countColor(reference, bottom_row, background),
              bottom_row.width * bottom_row.height);
    EXPECT_EQ(ko_test::differingPixels(reference, ko_test::grabShownWindow(handle)), 0);
  }
  ko_test::stopEngine();
}

INSTANTIATE_TEST_SUITE_P(Sizes, SmallScreen,
                         ::testing::Values(Screen{{800, 600}, {800, 600}},
                                           Screen{{1280, 700}, {933, 700}},
                                           Screen{{1000, 1000}, {1000, 750}},
                                           Screen{{1024, 768}, {1024, 768}}),
                         [](const ::testing::TestParamInfo<Screen>& param_info) {
                           return std::to_string(param_info.param.size.x) + "x" +
                                  std::to_string(param_info.param.size.y);
                         });

}  // namespace
