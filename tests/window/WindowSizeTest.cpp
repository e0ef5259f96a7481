// A window resized from outside (a window manager that ignores its
// fixed-size hint, a user's xdotool) to any size, larger or smaller, in
// both ways of showing frames: the program goes on, the grid is
// letterboxed into the new size as in fullscreen, what the screen shows is
// the frame drawn per character at that size, and the pointer maps to the
// cell under it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <korvane/GraphicsManager.h>
#include <korvane/InputManager.h>
#include "InputRecorder.h"
#include "WindowTestSupport.h"

namespace {

ko::GraphicsManager& graphics() { return ko::GraphicsManager::getInstance(); }

const sf::Color BOX(0, 120, 60);

// Words scattered over the grid, a few of them moved by step: a frame drawn
// over the last one redraws only part of it.
void scene(int step) {
  for (int i = 0; i < 12; ++i) {
    const float x = static_cast<float>((i * 7) % 72);
    const float y = static_cast<float>((i * 5 + (i % 3 == 0 ? step : 0)) % 24);
    graphics().drawString(ko::Vector(x, y), "Tall |dlb' -----", ko::LEFT_JUSTIFIED,
                          static_cast<ko::Color>(i % 8));
  }
}

// Takes the window's events as the game loop does, for long enough that the
// X server's news of a resize has arrived, without asking for the window
// (which would make the next frame drawn whole).
void takeEvents() {
  for (int i = 0; i < 10; i++) {
    ko::InputManager::getInstance().getInput();
    ko_test::sleepMs(5);
  }
}

class WindowSize : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    ASSERT_EQ(setenv("KO_SWAP_BUFFERS", GetParam(), 1), 0);
    ASSERT_TRUE(ko_test::startEngine());
    graphics().setBackgroundTextColor(BOX);
    handle = graphics().getWindow()->getSystemHandle();
  }
  void TearDown() override { ko_test::stopEngine(); }

  sf::WindowHandle handle = 0;
};

// Grown, wider, taller, shrunk, tiny and back to the designed size; after
// each, once the window's events are taken, the first frame and frames
// kept and redrawn over it are shown as the reference draws them.
TEST_P(WindowSize, FramesAtAnySizeAreLetterboxedAndShownAsPerCharacterDrawing) {
  const sf::Vector2u sizes[] = {{1100, 800}, {1400, 700}, {600, 900}, {640, 480},
                                {33, 17},    {1, 1},      {1024, 768}};
  for (int step : {0, 1, 1}) {
    scene(step);
    graphics().swapBuffers();
  }
  for (const sf::Vector2u& size : sizes) {
    SCOPED_TRACE(std::to_string(size.x) + " x " + std::to_string(size.y));
    ko_test::resizeWindow(handle, size.x, size.y);
    // Frames shown before the engine hears of it, the back buffer still of
    // the old size or already of the new one.
    for (int i = 0; i < 2; i++) {
      scene(1);
      graphics().swapBuffers();
    }
    takeEvents();
    const ko::Letterbox expected(static_cast<int>(size.x), static_cast<int>(size.y), 1024, 768);
    // The first frame after the window's events told of the new size, the
    // same as the last one before.
    scene(1);
    graphics().swapBuffers();
    EXPECT_EQ(graphics().getLetterbox().getArea(), expected.getArea());
    EXPECT_EQ(graphics().getLetterbox().getScale(), expected.getScale());
    const sf::Image first = ko_test::grabShownWindow(handle);
    const sf::Image reference = ko_test::perCharacterFrame([] { scene(1); });
    ASSERT_EQ(reference.getSize(), size);
    EXPECT_EQ(ko_test::differingPixels(reference, first), 0);
    // Frames over kept ones: unchanged, changed, and changed back.
    for (int step : {0, 0, 1}) {
      scene(step);
      graphics().swapBuffers();
    }
    EXPECT_EQ(ko_test::differingPixels(reference, ko_test::grabShownWindow(handle)), 0);
    // The world still sees the designed grid.
    EXPECT_EQ(graphics().getHorizontalPixels(), 1024);
    EXPECT_FLOAT_EQ(ko::charHeight(), 32);
  }
}

TEST_P(WindowSize, PointerMapsToTheCellUnderItThroughTheNewLetterbox) {
  auto* p_recorder = new ko_test::InputRecorder;
  ko_test::focusWindow();
  const sf::Vector2u size(1300, 700);
  ko_test::resizeWindow(handle, size.x, size.y);
  takeEvents();
  ASSERT_EQ(graphics().getWindow()->getSize(), size);
  // Asked for the window, the frame is the caller's until the swap.
  graphics().swapBuffers();
  const ko::Letterbox letterbox = graphics().getLetterbox();
  ASSERT_GT(letterbox.getArea().left, 0) << "bars left and right";
  const sf::Vector2i cells[] = {{0, 0}, {79, 23}, {41, 11}};
  for (const sf::Vector2i& cell : cells) {
    ko_test::mouseMovedToCell(handle, letterbox, *p_recorder, cell);
  }
}

INSTANTIATE_TEST_SUITE_P(ShownBy, WindowSize, ::testing::Values("0", "1"),
                         [](const ::testing::TestParamInfo<const char*>& param_info) {
                           return std::string(param_info.param) == "1" ? "Swapping" : "Copying";
                         });

}  // namespace
