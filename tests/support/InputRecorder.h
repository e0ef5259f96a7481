// Test objects that write down every keyboard and mouse event, or every
// text event, they get.
#pragma once

#include <string>
#include <vector>

#include <korvane/EventKeyboard.h>
#include <korvane/EventMouse.h>
#include <korvane/EventText.h>
#include <korvane/Object.h>

namespace ko_test {

// Holds one event as recorded. keyboard tells which half is filled, and the other half keeps its
// UNDEFINED or zero defaults.
struct InputSeen {
  bool keyboard = false;
  ko::Keyboard::Key key = ko::Keyboard::UNDEFINED_KEY;
  ko::EventKeyboardAction key_action = ko::UNDEFINED_KEYBOARD_ACTION;
  int modifiers = ko::Keyboard::NO_MODIFIER;
  ko::EventMouseAction mouse_action = ko::UNDEFINED_MOUSE_ACTION;
  ko::Mouse::EventMouseButton button = ko::Mouse::UNDEFINED_MOUSE_BUTTON;
  ko::Vector position;
  ko::Mouse::Wheel wheel = ko::Mouse::UNDEFINED_WHEEL;
  float wheel_delta = 0;
};

class InputRecorder : public ko::Object {
 public:
  std::vector<InputSeen> seen;

  // Spectral, and registered for keyboard and mouse events in the constructor, so it records from
  // the moment it exists.
  InputRecorder() {
    setSolidness(ko::SPECTRAL);
    registerInterest(ko::KEYBOARD_EVENT);
    registerInterest(ko::MOUSE_EVENT);
  }

  // Other event types are refused with 0 and not recorded. Each handled event appends exactly one
  // record, in arrival order.
  int eventHandler(const ko::Event* p_e) override {
    InputSeen record;
    if (p_e->getType() == ko::KEYBOARD_EVENT) {
      const auto* p_k = static_cast<const ko::EventKeyboard*>(p_e);
      record.keyboard = true;
      record.key = p_k->getKey();
      record.key_action = p_k->getKeyboardAction();
      record.modifiers = p_k->getModifiers();
    } else if (p_e->getType() == ko::MOUSE_EVENT) {
      const auto* p_m = static_cast<const ko::EventMouse*>(p_e);
      record.mouse_action = p_m->getMouseAction();
      record.button = p_m->getMouseButton();
      record.position = p_m->getMousePosition();
      record.wheel = p_m->getWheel();
      record.wheel_delta = p_m->getWheelDelta();
    } else {
      return 0;
    }
    seen.push_back(record);
    return 1;
  }

  // Key events as (key, action) pairs, ignoring the mouse.
  std::vector<std::pair<int, int>> keys() const {
    std::vector<std::pair<int, int>> out;
    for (const InputSeen& s : seen) {
      // The key and action enums are stored as plain ints in each pair, so comparisons need no
      // enum types.
      if (s.keyboard) out.emplace_back(s.key, s.key_action);
    }
    return out;
  }
};

// Text events as the characters they carry, in order; with keys, where
// asked, as "<key action>" between them.
class TextRecorder : public ko::Object {
 public:
  std::u32string text;
  std::vector<std::string> order;

  TextRecorder() {
    setSolidness(ko::SPECTRAL);
    registerInterest(ko::TEXT_EVENT);
    registerInterest(ko::KEYBOARD_EVENT);
  }

  int eventHandler(const ko::Event* p_e) override {
    if (p_e->getType() == ko::TEXT_EVENT) {
      const auto* p_text = static_cast<const ko::EventText*>(p_e);
      // text collects the code points. order holds each event's own text string, interleaved with
      // the keyboard entries.
      text += p_text->getCodePoint();
      order.push_back(p_text->getText());
      return 1;
    }
    if (p_e->getType() != ko::KEYBOARD_EVENT) return 0;
    const auto* p_k = static_cast<const ko::EventKeyboard*>(p_e);
    // KEY_DOWN events are consumed (the handler returns 1) but left out of order. Every other
    // keyboard action is written as "<key action>", with both enums as integers.
    if (p_k->getKeyboardAction() == ko::KEY_DOWN) return 1;
    order.push_back("<" + std::to_string(p_k->getKey()) + " " +
                    std::to_string(p_k->getKeyboardAction()) + ">");
    return 1;
  }
};

}  // namespace ko_test
