// A block passing under one of the game's displays shows in the real
// window exactly as it would with no display there, in the designed window
// and in fullscreen, where the grid is scaled: its cells' boxes cover the
// display's characters, so its line stays readable.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <korvane/GameManager.h>
#include <korvane/GraphicsManager.h>
#include <korvane/WorldManager.h>
#include "ErrorsObject.h"
#include "ErrorsObjectList.h"
#include "Explosion.h"
#include "GameDriver.h"
#include "TestSupport.h"
#include "WindowTestSupport.h"
#include "game.h"

using namespace ko_test;

namespace {

// Window pixels from the centre of cell (col0, row0) to the centre of cell
// (col1, row1), where the cells' own boxes lie in either mode.
sf::IntRect betweenCellCentres(float col0, float row0, float col1, float row1) {
  const ko::Letterbox letterbox = ko::GraphicsManager::getInstance().getLetterbox();
  const ko::Vector a = letterbox.toWindow(ko::spacesToPixels(ko::Vector(col0 + 0.5f, row0 + 0.5f)));
  const ko::Vector b = letterbox.toWindow(ko::spacesToPixels(ko::Vector(col1 + 0.5f, row1 + 0.5f)));
  return sf::IntRect(static_cast<int>(a.x), static_cast<int>(a.y), static_cast<int>(b.x - a.x),
                     static_cast<int>(b.y - a.y));
}

int differingPixelsIn(const sf::Image& a, const sf::Image& b, const sf::IntRect& area) {
  int differing = 0;
  for (int y = area.top; y < area.top + area.height; y++) {
    for (int x = area.left; x < area.left + area.width; x++) {
      differing += a.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y)) !=
                   b.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y));
    }
  }
  return differing;
}

TEST(TargetOverDisplays, BlocksUnderTheDisplaysAreDrawnWholeInBothModes) {
  useNullAudio();
  ASSERT_TRUE(startGame());
  writeContents({"It's a Bug"});
  runSteps(1);
  sendKey(ko::Keyboard::P, ko::KEY_PRESSED);
  ErrorsObjectList* p_list = spawner();
  ASSERT_NE(p_list, nullptr);
  p_list->setHighestGap(1 << 30);
  p_list->setFirstBlockStep(0);
  ko::GraphicsManager& graphics = ko::GraphicsManager::getInstance();

  for (bool fullscreen : {false, true}) {
    SCOPED_TRACE(fullscreen ? "fullscreen" : "designed window");
    ASSERT_EQ(graphics.setFullscreen(fullscreen), 0);
    // The target lower down; under the points display at the top left and
    // the speed at the top right, blocks that are not.
    std::vector<ErrorsObject*> placed;
    for (ko::Vector where : {ko::Vector(40, 12), ko::Vector(13, 2), ko::Vector(66, 2)}) {
      placed.push_back(new ErrorsObject(p_list, p_list->getContentsCount()));
      placed.back()->setVelocity(ko::Vector());
      placed.back()->setPos(where);
    }
    runSteps(1);
    ASSERT_EQ(p_list->getMaxObject(), placed[0]);

    ko::WorldManager::getInstance().draw();
    const sf::Image game = grabWindow();
    const sf::Image alone = perCharacterFrame([&] {
      for (ErrorsObject* p_block : placed) p_block->draw();
    });
    for (ErrorsObject* p_block : placed) {
      const float x = p_block->getPos().x, y = p_block->getPos().y;
      SCOPED_TRACE("block at column " + std::to_string(static_cast<int>(x)));
      // The block's rows, from its marker's place to the end of its dashes.
      EXPECT_EQ(differingPixelsIn(game, alone, betweenCellCentres(x - 6, y - 1, x + 5, y + 1)), 0);
    }
    // The displays are there all the same, beside the blocks.
    for (float beside : {19.0f, 72.0f}) {
      EXPECT_GT(differingPixelsIn(game, alone, betweenCellCentres(beside, 1, beside + 1, 3)), 0);
    }

    for (ErrorsObject* p_block : placed) ko::WorldManager::getInstance().markForDelete(p_block);
    while (countOfType(EXPLOSION) > 0 || !blocks().empty()) runSteps(1);
  }
  graphics.setFullscreen(false);
  ko::GameManager::getInstance().shutDown();
}

}  // namespace
