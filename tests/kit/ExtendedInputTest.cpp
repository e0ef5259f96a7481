// Input beyond the first keys and mouse actions, through the kit: the
// keys after BACKSPACE, mouse presses and the wheel only for a game that
// turns extended input on; modifiers on every keyboard event.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include <korvane/InputManager.h>
#include <korvane/TestKit.h>
#include "InputRecorder.h"

using ko_test::InputRecorder;
using ko_test::InputSeen;
namespace K = ko::Keyboard;

namespace {

class ExtendedInput : public ::testing::Test {
 protected:
  void SetUp() override {
    unsetenv("DISPLAY");
    ASSERT_EQ(kit.startUp(), 0);
    p_recorder = new InputRecorder;
  }
  std::vector<InputSeen> step() {
    p_recorder->seen.clear();
    kit.runSteps(1);
    return p_recorder->seen;
  }

  ko::TestKit kit;
  ko::InputManager& im = ko::InputManager::getInstance();
  InputRecorder* p_recorder = nullptr;
};

TEST_F(ExtendedInput, NewKeysPressesAndTheWheelReachOnlyAGameThatAsks) {
  ASSERT_FALSE(im.isExtendedInput());
  kit.tapKey(K::HOME);
  kit.pressKey(K::Numpad5);
  kit.moveMouse(ko::Vector(4, 2));
  kit.pressButton(ko::Mouse::LEFT_BUTTON);
  kit.scrollWheel(1);
  std::vector<InputSeen> seen = step();
  // The designed events: unknown keys, a move and a held button.
  ASSERT_EQ(seen.size(), 5u);
  EXPECT_EQ(seen[0].key, K::UNDEFINED_KEY);
  EXPECT_EQ(seen[1].key, K::UNDEFINED_KEY);
  EXPECT_EQ(seen[2].key, K::UNDEFINED_KEY);
  EXPECT_EQ(seen[3].mouse_action, ko::MOUSE_MOVED);
  EXPECT_EQ(seen[4].mouse_action, ko::BUTTON_DOWN);
  EXPECT_EQ(ko::sfkeyboardToKoKeyboard(sf::Keyboard::Home), K::UNDEFINED_KEY);
  EXPECT_EQ(ko::kokeyboardToSfKeyboard(K::HOME), sf::Keyboard::Unknown);

  im.setExtendedInput(true);
  kit.releaseButton(ko::Mouse::LEFT_BUTTON);
  kit.releaseKey(K::Numpad5);
  step();
  kit.tapKey(K::HOME);
  kit.pressKey(K::Numpad5);
  kit.pressButton(ko::Mouse::RIGHT_BUTTON);
  kit.scrollWheel(-1.5f, ko::Mouse::HORIZONTAL_WHEEL);
  seen = step();
  ASSERT_EQ(seen.size(), 7u);
  EXPECT_EQ(seen[0].key, K::HOME);
  EXPECT_EQ(seen[1].key, K::HOME);
  EXPECT_EQ(seen[2].key, K::Numpad5);
  EXPECT_EQ(seen[3].mouse_action, ko::BUTTON_PRESSED);
  EXPECT_EQ(seen[3].button, ko::Mouse::RIGHT_BUTTON);
  // Where the pointer is: in the cell it moved to.
  EXPECT_EQ(seen[3].position, im.getMousePosition());
  EXPECT_EQ(static_cast<int>(seen[3].position.x), 4);
  EXPECT_EQ(seen[3].position.y, 2);
  EXPECT_EQ(seen[4].mouse_action, ko::WHEEL_SCROLLED);
  EXPECT_EQ(seen[4].button, ko::Mouse::UNDEFINED_MOUSE_BUTTON);
  EXPECT_EQ(seen[4].wheel, ko::Mouse::HORIZONTAL_WHEEL);
  EXPECT_EQ(seen[4].wheel_delta, -1.5f);
  EXPECT_EQ(seen[4].position, seen[3].position);
  // Then what is held, new keys among them.
  EXPECT_EQ(seen[5].key, K::Numpad5);
  EXPECT_EQ(seen[5].key_action, ko::KEY_DOWN);
  EXPECT_EQ(seen[6].mouse_action, ko::BUTTON_DOWN);
}

TEST_F(ExtendedInput, ModifiersComeFromTheKitAndFromModifierKeysHeld) {
  im.setExtendedInput(true);
  const int ctrl_shift = K::CONTROL_MODIFIER | K::SHIFT_MODIFIER;
  const struct {
    const char* what;
    void (*send)(ko::TestKit&);
    std::vector<int> modifiers;  // of each keyboard event of the step
  } cases[] = {
      {"none", [](ko::TestKit& k) { k.tapKey(K::A); }, {0, 0}},
      {"given",
       [](ko::TestKit& k) { k.tapKey(K::HOME, K::SYSTEM_MODIFIER); },
       {K::SYSTEM_MODIFIER, K::SYSTEM_MODIFIER}},
      // As X reports them: the state before the key, so a modifier key's
      // own press carries nothing and its release carries itself; the held
      // key's down event carries all held.
      {"held",
       [](ko::TestKit& k) {
         k.pressKey(K::LEFTCONTROL);
         k.pressKey(K::RIGHTSHIFT);
         k.tapKey(K::END);
         k.releaseKey(K::RIGHTSHIFT);
         k.pressKey(K::LEFTALT);
       },
       {0, K::CONTROL_MODIFIER, ctrl_shift, ctrl_shift, ctrl_shift, K::CONTROL_MODIFIER,
        K::CONTROL_MODIFIER | K::ALT_MODIFIER, K::CONTROL_MODIFIER | K::ALT_MODIFIER}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.send(kit);
    std::vector<int> modifiers;
    for (const InputSeen& s : step()) modifiers.push_back(s.modifiers);
    EXPECT_EQ(modifiers, c.modifiers);
  }
}

TEST_F(ExtendedInput, EveryNewKeyTravelsBothWaysAndKeepsTheFirstKeysValues) {
  static_assert(K::BACKSPACE == 72 && K::HOME == 73, "new keys only after the first");
  im.setExtendedInput(true);
  for (int v = K::HOME; v <= K::RIGHTALT; v++) {
    SCOPED_TRACE(v);
    const auto key = static_cast<K::Key>(v);
    const sf::Keyboard::Key sf_key = ko::kokeyboardToSfKeyboard(key);
    EXPECT_NE(sf_key, sf::Keyboard::Unknown);
    EXPECT_EQ(ko::windowKey(key), sf_key);
    EXPECT_EQ(ko::sfkeyboardToKoKeyboard(sf_key), key);
    kit.tapKey(key);
    const std::vector<InputSeen> seen = step();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].key, key);
  }
  EXPECT_EQ(ko::kokeyboardToSfKeyboard(static_cast<K::Key>(K::RIGHTALT + 1)),
            sf::Keyboard::Unknown);
  EXPECT_EQ(ko::kokeyboardToSfKeyboard(K::Numpad7), sf::Keyboard::Numpad7);
  EXPECT_EQ(ko::kokeyboardToSfKeyboard(K::DELETE), sf::Keyboard::Delete);
  EXPECT_EQ(ko::kokeyboardToSfKeyboard(K::BACKSPACE), sf::Keyboard::Backspace);
  // Still no key for these.
  for (sf::Keyboard::Key unmapped :
       {sf::Keyboard::LSystem, sf::Keyboard::Menu, sf::Keyboard::F13}) {
    EXPECT_EQ(ko::sfkeyboardToKoKeyboard(unmapped), K::UNDEFINED_KEY) << unmapped;
  }
}

}  // namespace
