// Extended input from real X input: a key after the first table with a
// modifier held, the wheel and a button press reach the game with their
// fields; the keypad's Enter, which the window library does not tell apart,
// arrives as RETURN.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <korvane/GraphicsManager.h>
#include <korvane/InputManager.h>
#include "InputRecorder.h"
#include "WindowTestSupport.h"

using ko_test::InputRecorder;
using ko_test::InputSeen;
using ko_test::xdotool;

namespace {

class ExtendedWindowInput : public ::testing::Test {
 protected:
  // Extended input is switched on before the engine starts.
  void SetUp() override {
    ko::InputManager::getInstance().setExtendedInput(true);
    ASSERT_TRUE(ko_test::startEngine());
    ko_test::focusWindow();
    // Collects the events each getInput call delivers, in its seen vector.
    p_recorder = new InputRecorder;
  }
  void TearDown() override { ko_test::stopEngine(); }

  // Events of getInput calls, from the first that delivers one matching
  // wanted; X delivers injected input asynchronously.
  std::vector<InputSeen> until(const std::function<bool(const InputSeen&)>& wanted) {
    // Up to 100 calls, 10 ms apart. The whole call's events are returned, including those before
    // the match. An empty result means failure, which callers assert against.
    for (int attempt = 0; attempt < 100; attempt++) {
      p_recorder->seen.clear();
      ko::InputManager::getInstance().getInput();
      for (const InputSeen& s : p_recorder->seen) {
        if (wanted(s)) return p_recorder->seen;
      }
      ko_test::sleepMs(10);
    }
    ADD_FAILURE() << "the awaited event never came";
    return {};
  }

  // Moves the real pointer onto the middle of a cell.
  void pointAt(int col, int row) {
    // Adding 0.5 aims at the centre of the cell, and the pixel values are truncated to whole
    // pixels.
    const ko::Vector at = ko::spacesToPixels(
        ko::Vector(static_cast<float>(col) + 0.5f, static_cast<float>(row) + 0.5f));
    xdotool("mousemove --window " +
            std::to_string(ko::GraphicsManager::getInstance().getWindow()->getSystemHandle()) +
            " " + std::to_string(static_cast<int>(at.x)) + " " +
            std::to_string(static_cast<int>(at.y)));
    // Waits for the move, so later events carry this cell as their position.
    until([](const InputSeen& s) { return s.mouse_action == ko::MOUSE_MOVED; });
  }

  InputRecorder* p_recorder = nullptr;
};

TEST_F(ExtendedWindowInput, HomeWithControlHeldCarriesTheModifier) {
  xdotool("keydown Control_L");
  xdotool("keydown Home");
  // The same call that delivers the press also delivers the held state after it.
  const auto pressed = until([](const InputSeen& s) {
    return s.key == ko::Keyboard::HOME && s.key_action == ko::KEY_PRESSED;
  });
  ASSERT_FALSE(pressed.empty());
  for (const InputSeen& s : pressed) {
    if (s.key != ko::Keyboard::HOME) continue;
    // Pressed, then held: both with Control.
    EXPECT_EQ(s.modifiers, ko::Keyboard::CONTROL_MODIFIER) << s.key_action;
  }
  // Within that call, the down event comes last.
  EXPECT_EQ(pressed.back().key, ko::Keyboard::HOME);
  EXPECT_EQ(pressed.back().key_action, ko::KEY_DOWN);
  // Home is released before Control, so its release still carries the modifier.
  xdotool("keyup Home");
  xdotool("keyup Control_L");
  const auto released = until([](const InputSeen& s) {
    return s.key == ko::Keyboard::HOME && s.key_action == ko::KEY_RELEASED;
  });
  for (const InputSeen& s : released) {
    if (s.key != ko::Keyboard::HOME) continue;
    EXPECT_EQ(s.modifiers, ko::Keyboard::CONTROL_MODIFIER);
  }
}

TEST_F(ExtendedWindowInput, KeypadKeysAndItsEnterAsReturn) {
  const struct {
    const char* keysym;
    ko::Keyboard::Key key;
  } cases[] = {{"KP_7", ko::Keyboard::Numpad7},
               {"KP_Subtract", ko::Keyboard::SUBTRACT},
               {"KP_Divide", ko::Keyboard::DIVIDE},
               {"KP_Enter", ko::Keyboard::RETURN}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keysym);
    // "key" presses and releases. The call holding the release must end with the expected engine
    // key.
    xdotool(std::string("key ") + c.keysym);
    const auto seen = until([](const InputSeen& s) { return s.key_action == ko::KEY_RELEASED; });
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back().key, c.key);
  }
}

TEST_F(ExtendedWindowInput, WheelAndPressArriveAtTheCellUnderThePointer) {
  pointAt(10, 2);
  // X buttons 4 and 5 are the vertical wheel, 6 and 7 the horizontal one.
  const struct {
    int x_button;
    ko::Mouse::Wheel wheel;
    float delta;
  } notches[] = {{4, ko::Mouse::VERTICAL_WHEEL, 1},
                 {5, ko::Mouse::VERTICAL_WHEEL, -1},
                 {6, ko::Mouse::HORIZONTAL_WHEEL, 1},
                 {7, ko::Mouse::HORIZONTAL_WHEEL, -1}};
  for (const auto& n : notches) {
    SCOPED_TRACE(n.x_button);
    xdotool("click " + std::to_string(n.x_button));
    const auto seen =
        until([](const InputSeen& s) { return s.mouse_action == ko::WHEEL_SCROLLED; });
    // Exactly one event per notch. Wheel buttons must not also arrive as button presses.
    ASSERT_EQ(seen.size(), 1u) << "a notch is one wheel event, no button";
    EXPECT_EQ(seen[0].wheel, n.wheel);
    EXPECT_EQ(seen[0].wheel_delta, n.delta);
    EXPECT_EQ(seen[0].button, ko::Mouse::UNDEFINED_MOUSE_BUTTON);
    // Flooring the position gives the cell the pointer was moved to.
    EXPECT_EQ(std::floor(seen[0].position.x), 10);
    EXPECT_EQ(std::floor(seen[0].position.y), 2);
  }

  // X button 2 is the middle button. The press and the first held event arrive in one call.
  xdotool("mousedown 2");
  const auto pressed =
      until([](const InputSeen& s) { return s.mouse_action == ko::BUTTON_PRESSED; });
  ASSERT_EQ(pressed.size(), 2u) << "pressed, then held";
  EXPECT_EQ(pressed[0].button, ko::Mouse::MIDDLE_BUTTON);
  EXPECT_EQ(std::floor(pressed[0].position.x), 10);
  EXPECT_EQ(pressed[1].mouse_action, ko::BUTTON_DOWN);
  // Released and awaited, so the button is not left held.
  xdotool("mouseup 2");
  until([](const InputSeen& s) { return s.mouse_action == ko::BUTTON_RELEASED; });
}

}  // namespace
