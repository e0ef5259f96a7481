// Mouse events from the input manager; positions are in character cells
// relative to the window (view coordinates).
#pragma once

#include <korvane/Event.h>
#include <korvane/Vector.h>

namespace ko {

const std::string MOUSE_EVENT = "ko::mouse";

enum EventMouseAction : int {
  UNDEFINED_MOUSE_ACTION = -1,
  BUTTON_RELEASED,
  BUTTON_DOWN,
  MOUSE_MOVED,
  // Delivered only with extended input on (InputManager::setExtendedInput).
  BUTTON_PRESSED,
  WHEEL_SCROLLED,
};

namespace Mouse {
enum EventMouseButton : int {
  UNDEFINED_MOUSE_BUTTON = -1,
  LEFT_BUTTON,
  RIGHT_BUTTON,
  MIDDLE_BUTTON,
};

enum Wheel : int {
  UNDEFINED_WHEEL = -1,
  VERTICAL_WHEEL,
  HORIZONTAL_WHEEL,
};
}  // namespace Mouse

class EventMouse : public Event {
 public:
  EventMouse();

  void setMouseAction(EventMouseAction new_mouse_action);
  EventMouseAction getMouseAction() const;
  void setMouseButton(Mouse::EventMouseButton new_mouse_button);
  Mouse::EventMouseButton getMouseButton() const;
  void setMousePosition(Vector new_mouse_xy);
  Vector getMousePosition() const;
  // WHEEL_SCROLLED: which wheel, and by how much: positive up or left,
  // negative down or right, in notches (a fraction of one on a touchpad
  // or a fine-grained wheel). The button of a wheel event is undefined.
  void setWheel(Mouse::Wheel new_wheel);
  Mouse::Wheel getWheel() const;
  void setWheelDelta(float new_wheel_delta);
  float getWheelDelta() const;

 private:
  EventMouseAction mouse_action;
  Mouse::EventMouseButton mouse_button;
  Vector mouse_xy;
  Mouse::Wheel wheel;
  float wheel_delta;
};

}  // namespace ko
