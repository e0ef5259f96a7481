// F11 switches fullscreen on every screen of the game: the title, a game in
// progress and the game-over screen, each time in a real window.
#include <gtest/gtest.h>

#include <korvane/GameManager.h>
#include <korvane/GraphicsManager.h>
#include "ErrorsObject.h"
#include "ErrorsObjectList.h"
#include "FullscreenKey.h"
#include "GameDriver.h"
#include "Hero.h"
#include "TestSupport.h"

using namespace ko_test;

namespace {

sf::Vector2u windowSize() { return ko::GraphicsManager::getInstance().getWindow()->getSize(); }

// Two presses of F11: fullscreen at the screen's size, then the designed
// window again, with the game going on in each. Each press is given the
// steps the key's rate limit takes to allow one more switch.
void switchesThereAndBack(const char* screen) {
  SCOPED_TRACE(screen);
  ko::GraphicsManager& graphics = ko::GraphicsManager::getInstance();
  const sf::VideoMode desktop = sf::VideoMode::getDesktopMode();
  sendKey(ko::Keyboard::F11, ko::KEY_PRESSED);
  runSteps(FULLSCREEN_SWITCH_STEPS);
  EXPECT_TRUE(graphics.isFullscreen());
  EXPECT_EQ(windowSize(), sf::Vector2u(desktop.width, desktop.height));
  sendKey(ko::Keyboard::F11, ko::KEY_PRESSED);
  runSteps(FULLSCREEN_SWITCH_STEPS);
  EXPECT_FALSE(graphics.isFullscreen());
  EXPECT_EQ(windowSize(),
            sf::Vector2u(ko::WINDOW_HORIZONTAL_PIXELS_DEFAULT, ko::WINDOW_VERTICAL_PIXELS_DEFAULT));
}

TEST(FullscreenKey, SwitchesOnTheTitleInAGameAndOnTheGameOverScreen) {
  useNullAudio();
  ASSERT_TRUE(startGame());
  runSteps(1);
  switchesThereAndBack("title");

  sendKey(ko::Keyboard::P, ko::KEY_PRESSED);
  releaseKey(ko::Keyboard::P);
  runSteps(1);
  ASSERT_NE(ship(), nullptr);
  switchesThereAndBack("game");
  EXPECT_NE(ship(), nullptr) << "switching ended the game";

  // A block on the ship ends the game.
  auto* p_block = new ErrorsObject(spawner(), spawner()->getContentsCount());
  p_block->setPos(ship()->getPos());
  runSteps(1);
  ASSERT_NE(gameOverScreen(), nullptr);
  switchesThereAndBack("game over");
  EXPECT_NE(gameOverScreen(), nullptr);
  ko::GameManager::getInstance().shutDown();
}

// A key held down by a bot, or hammered: forty presses a second once
// cost megabytes at each switch. Switches come at most one per step, a
// burst of three and then one per FULLSCREEN_SWITCH_STEPS steps, and the
// window ends in the mode the number of presses asks for.
TEST(FullscreenKey, ABurstOfPressesSwitchesAFewTimesAndEndsWhereThePressesSay) {
  useNullAudio();
  ASSERT_TRUE(startGame());
  ko::GraphicsManager& graphics = ko::GraphicsManager::getInstance();
  const auto switches = [] {
    int count = 0;
    for (const std::string& line : logLines()) {
      if (line.rfind("GraphicsManager::setFullscreen(): ", 0) == 0) count++;
    }
    return count;
  };
  const int before = switches();
  // Forty presses over 30 steps (one second of play), several in some steps.
  for (int press = 0; press < 40; press++) {
    sendKey(ko::Keyboard::F11, ko::KEY_PRESSED);
    releaseKey(ko::Keyboard::F11);
    if (press % 4 != 3) runSteps(1);
  }
  const int made = switches() - before;
  EXPECT_GE(made, FULLSCREEN_SWITCH_BURST);
  EXPECT_LE(made, FULLSCREEN_SWITCH_BURST + 30 / FULLSCREEN_SWITCH_STEPS);
  // An even number of presses: back to the designed window once allowed.
  runSteps(2 * FULLSCREEN_SWITCH_STEPS);
  EXPECT_FALSE(graphics.isFullscreen());
  sendKey(ko::Keyboard::F11, ko::KEY_PRESSED);
  runSteps(2 * FULLSCREEN_SWITCH_STEPS);
  EXPECT_TRUE(graphics.isFullscreen());
  ko::GameManager::getInstance().shutDown();
}

}  // namespace
