// The game's window resized from outside, as a window manager that ignores
// its fixed size does, on every screen of the game (the title, a game in
// progress, the pause and the game-over screen), larger and smaller, in
// both ways of showing frames: the game goes on, and the grid is
// letterboxed into the window with nothing drawn in the bars.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>

#include <korvane/GameManager.h>
#include <korvane/GraphicsManager.h>
#include <korvane/Pause.h>
#include "ErrorsObject.h"
#include "ErrorsObjectList.h"
#include "GameDriver.h"
#include "Hero.h"
#include "TestSupport.h"
#include "WindowTestSupport.h"

using namespace ko_test;

namespace {

ko::GraphicsManager& graphics() { return ko::GraphicsManager::getInstance(); }

// Whether the window shows the grid in the letterbox for its size: the
// bars wholly background, the grid not.
void expectLetterboxed(const sf::Image& shown, sf::Vector2u size) {
  const sf::Color background = graphics().getBackgroundColor();
  ASSERT_EQ(shown.getSize(), size);
  const sf::IntRect area =
      ko::Letterbox(static_cast<int>(size.x), static_cast<int>(size.y), 1024, 768).getArea();
  const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
  const sf::IntRect bars[] = {
      {0, 0, area.left, h},
      {area.left + area.width, 0, w - area.left - area.width, h},
      {0, 0, w, area.top},
      {0, area.top + area.height, w, h - area.top - area.height},
  };
  for (const sf::IntRect& bar : bars) {
    EXPECT_EQ(countColor(shown, bar, background), bar.width * bar.height)
        << "bar " << bar.left << "," << bar.top << " " << bar.width << " x " << bar.height;
  }
  EXPECT_LT(countColor(shown, area, background), area.width * area.height) << "an empty grid";
}

// Resizes the window to each size and plays on a few steps; the grid
// follows.
void playAtSizes(const char* screen, sf::WindowHandle handle) {
  SCOPED_TRACE(screen);
  for (const sf::Vector2u size : {sf::Vector2u(1100, 800), sf::Vector2u(1500, 700),
                                  sf::Vector2u(640, 480), sf::Vector2u(1024, 768)}) {
    SCOPED_TRACE(std::to_string(size.x) + " x " + std::to_string(size.y));
    resizeWindow(handle, size.x, size.y);
    for (int i = 0; i < 5; i++) {
      runSteps(1);
      sleepMs(5);
    }
    EXPECT_EQ(
        graphics().getLetterbox().getArea(),
        ko::Letterbox(static_cast<int>(size.x), static_cast<int>(size.y), 1024, 768).getArea());
    expectLetterboxed(grabShownWindow(handle), size);
  }
}

class WindowResize : public ::testing::TestWithParam<const char*> {};

TEST_P(WindowResize, TheGameGoesOnOnEveryScreenAtAnySize) {
  ASSERT_EQ(setenv("KO_SWAP_BUFFERS", GetParam(), 1), 0);
  useNullAudio();
  ASSERT_TRUE(startGame());
  auto* p_pause = new ko::Pause(ko::Keyboard::F10);
  p_pause->setShowLabel(true);
  const sf::WindowHandle handle = graphics().getWindow()->getSystemHandle();
  runSteps(1);
  playAtSizes("title", handle);

  sendKey(ko::Keyboard::P, ko::KEY_PRESSED);
  releaseKey(ko::Keyboard::P);
  runSteps(1);
  ASSERT_NE(ship(), nullptr);
  playAtSizes("game", handle);
  EXPECT_NE(ship(), nullptr) << "resizing ended the game";

  // Resized twice while paused: the paused frame is shown again at each
  // size, and the game goes on once F10 resumes it.
  focusWindow();
  const sf::Vector2u paused_sizes[] = {{1300, 700}, {500, 400}};
  sf::Image shown_while_paused[2];
  std::thread player([&] {
    sleepMs(200);
    for (int i = 0; i < 2; i++) {
      resizeWindow(handle, paused_sizes[i].x, paused_sizes[i].y);
      // The pause looks at the window every 50 ms.
      sleepMs(300);
      shown_while_paused[i] = grabShownWindow(handle);
    }
    xdotool("keydown F10");
    xdotool("keyup F10");
  });
  const int steps_before = ko::GameManager::getInstance().getStepCount();
  releaseKey(ko::Keyboard::F10);
  player.join();
  EXPECT_EQ(ko::GameManager::getInstance().getStepCount(), steps_before) << "not paused";
  for (int i = 0; i < 2; i++) {
    SCOPED_TRACE("paused at " + std::to_string(paused_sizes[i].x));
    expectLetterboxed(shown_while_paused[i], paused_sizes[i]);
  }
  runSteps(3);
  expectLetterboxed(grabShownWindow(handle), paused_sizes[1]);
  EXPECT_NE(ship(), nullptr);

  // A block on the ship ends the game.
  auto* p_block = new ErrorsObject(spawner(), spawner()->getContentsCount());
  p_block->setPos(ship()->getPos());
  runSteps(1);
  ASSERT_NE(gameOverScreen(), nullptr);
  playAtSizes("game over", handle);
  EXPECT_NE(gameOverScreen(), nullptr);
  ko::GameManager::getInstance().shutDown();
}

INSTANTIATE_TEST_SUITE_P(ShownBy, WindowResize, ::testing::Values("0", "1"),
                         [](const ::testing::TestParamInfo<const char*>& param_info) {
                           return std::string(param_info.param) == "1" ? "Swapping" : "Copying";
                         });

}  // namespace
