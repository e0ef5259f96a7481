// RGB inks, a box colour per cell and code points beyond ASCII go through
// the batch and the kept frame with the pixels of per-character drawing,
// in both ways of showing frames, and land in the colours asked for.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <korvane/GraphicsManager.h>
#include <korvane/Sprite.h>
#include "WindowTestSupport.h"

namespace {

ko::GraphicsManager& graphics() { return ko::GraphicsManager::getInstance(); }

const sf::Color WALL_BOX(40, 40, 60);

// A screen of every kind of cell: RGB inks on RGB boxes, named colours,
// box drawing, blocks, arrows, accents and a replacement character; step
// changes a few cells, so that a frame over a kept one redraws part.
void scene(int step) {
  const std::string texts[] = {"┌─┬─┐│├┼┤└┴┘═║╔╗╚╝", "░▒▓█▀▄▌▐■□", "←↑→↓↔↕", "café £5 ÀÉÎÕÜçñßø",
                               "bad \xff byte"};
  for (int row = 0; row < 24; ++row) {
    const std::string& text = texts[row % 5];
    const auto r = static_cast<sf::Uint8>(row * 10), g = static_cast<sf::Uint8>(255 - row * 9);
    const ko::Ink ink = row % 3 == 0 ? ko::Ink(static_cast<ko::Color>(row % 8))
                                     : ko::Ink(sf::Color(r, g, 90), sf::Color(g, 30, r));
    graphics().drawString(ko::Vector(static_cast<float>(row % 7), static_cast<float>(row)), text,
                          ko::LEFT_JUSTIFIED, ink);
  }
  ko::Frame wall(3, 2, "╔═╗#@#");
  wall.setColors({ko::Ink(sf::Color::White, WALL_BOX), ko::Ink(), ko::Ink(sf::Color(200, 0, 90)),
                  ko::Ink(sf::Color(128, 128, 128), WALL_BOX), ko::Ink(sf::Color(255, 128, 0)),
                  ko::Ink()});
  graphics().drawFrame(ko::Vector(static_cast<float>(40 + step), 10.5f), wall, true,
                       ko::Ink(ko::CYAN, sf::Color(0, 0, 80)));
  graphics().drawCh(ko::Vector(60, 3), '@', ko::Ink(sf::Color(255, 128, step * 100), WALL_BOX));
  graphics().drawWCh(ko::Vector(61, 3), L'\u2588', sf::Color(17, 200, 130));
}

class CellColorsDraw : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    ASSERT_EQ(setenv("KO_SWAP_BUFFERS", GetParam(), 1), 0);
    ASSERT_TRUE(ko_test::startEngine());
    graphics().setBackgroundTextColor(sf::Color(7, 61, 147));
    handle = graphics().getWindow()->getSystemHandle();
    graphics().swapBuffers();
  }
  void TearDown() override { ko_test::stopEngine(); }

  sf::WindowHandle handle = 0;
};

TEST_P(CellColorsDraw, BatchedAndKeptFramesMatchPerCharacterDrawing) {
  for (int step : {0, 1, 1, 0}) {
    SCOPED_TRACE("step " + std::to_string(step));
    scene(step);
    graphics().swapBuffers();
    const sf::Image shown = ko_test::grabShownWindow(handle);
    const sf::Image reference = ko_test::perCharacterFrame([step] { scene(step); });
    EXPECT_EQ(ko_test::differingPixels(reference, shown), 0);
  }
}

TEST_P(CellColorsDraw, CellsShowTheirInkAndBoxColours) {
  graphics().drawCh(ko::Vector(10, 5), ' ', ko::Ink(ko::WHITE, WALL_BOX));
  graphics().drawWCh(ko::Vector(12, 5), L'\u2588', ko::Ink(sf::Color(255, 128, 0), WALL_BOX));
  const sf::Image image = ko_test::grabWindow();
  const sf::IntRect box = ko_test::cellBoxArea(10, 5);
  EXPECT_EQ(ko_test::countColor(image, box, WALL_BOX), box.width * box.height);
  // A full block covers most of its box in its ink.
  const sf::IntRect block = ko_test::cellBoxArea(12, 5);
  EXPECT_GT(ko_test::countColor(image, block, sf::Color(255, 128, 0)),
            block.width * block.height / 2);
}

INSTANTIATE_TEST_SUITE_P(ShownBy, CellColorsDraw, ::testing::Values("0", "1"),
                         [](const ::testing::TestParamInfo<const char*>& param_info) {
                           return std::string(param_info.param) == "1" ? "Swapping" : "Copying";
                         });

}  // namespace
