// A window the game asks to be resizable: the window manager is told it may
// be resized (the designed window says it may not), it stays so across
// fullscreen switches, and after a resize the pointer maps to the cell
// under it.
#include <gtest/gtest.h>

#include <string>

#include <korvane/GraphicsManager.h>
#include <korvane/InputManager.h>
#include "InputRecorder.h"
#include "WindowTestSupport.h"

// Last: Xlib defines macros (None, Bool, ...) that clash with C++ names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

ko::GraphicsManager& graphics() { return ko::GraphicsManager::getInstance(); }

// Whether the window's size hints leave its size free, as a window
// manager reads them: no minimum equal to the maximum.
bool resizableHint(sf::WindowHandle window) {
  Display* p_display = XOpenDisplay(nullptr);
  if (p_display == nullptr) return false;
  XSizeHints hints{};
  long supplied = 0;
  bool fixed = false;
  if (XGetWMNormalHints(p_display, window, &hints, &supplied) != 0) {
    fixed = (hints.flags & PMinSize) && (hints.flags & PMaxSize) &&
            hints.min_width == hints.max_width && hints.min_height == hints.max_height;
  }
  XCloseDisplay(p_display);
  return !fixed;
}

TEST(ResizableWindow, OffByDefaultAndTooLateOnceTheWindowIsOpen) {
  EXPECT_FALSE(graphics().isResizable());
  ASSERT_TRUE(ko_test::startEngine());
  EXPECT_FALSE(resizableHint(graphics().getWindow()->getSystemHandle()));
  EXPECT_EQ(graphics().setResizable(true), -1);
  EXPECT_FALSE(graphics().isResizable());
  ko_test::stopEngine();
}

TEST(ResizableWindow, StaysResizableAcrossFullscreenAndMapsThePointerAfterAResize) {
  ASSERT_EQ(graphics().setResizable(true), 0);
  ASSERT_TRUE(ko_test::startEngine());
  EXPECT_TRUE(resizableHint(graphics().getWindow()->getSystemHandle()));
  ASSERT_EQ(graphics().setFullscreen(true), 0);
  ASSERT_EQ(graphics().setFullscreen(false), 0);
  const sf::WindowHandle handle = graphics().getWindow()->getSystemHandle();
  EXPECT_TRUE(resizableHint(handle));
  EXPECT_EQ(graphics().getWindow()->getSize(), sf::Vector2u(1024, 768));

  auto* p_recorder = new ko_test::InputRecorder;
  ko_test::focusWindow();
  const sf::Vector2u size(700, 900);
  ko_test::resizeWindow(handle, size.x, size.y);
  for (int i = 0; i < 10; i++) {
    ko::InputManager::getInstance().getInput();
    ko_test::sleepMs(5);
  }
  graphics().swapBuffers();
  const ko::Letterbox letterbox = graphics().getLetterbox();
  ASSERT_GT(letterbox.getArea().top, 0) << "bars above and below";
  for (const sf::Vector2i& cell : {sf::Vector2i(0, 0), sf::Vector2i(79, 23), sf::Vector2i(33, 9)}) {
    const ko::Vector moved = ko_test::mouseMovedToCell(handle, letterbox, *p_recorder, cell);
    EXPECT_EQ(ko::InputManager::getInstance().getMousePosition(), moved);
  }
  ko_test::stopEngine();
}

}  // namespace
