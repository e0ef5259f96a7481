/*
 * Holds one mouse event: an action, a button, a position, a wheel and a wheel delta, each stored
 * and read separately. It starts undefined with a zero delta and the MOUSE_EVENT type.
 */
#include <korvane/EventMouse.h>

namespace ko {

EventMouse::EventMouse()
    : mouse_action(UNDEFINED_MOUSE_ACTION),
      mouse_button(Mouse::UNDEFINED_MOUSE_BUTTON),
      wheel(Mouse::UNDEFINED_WHEEL),
      wheel_delta(0) {
  setType(MOUSE_EVENT);
}

void EventMouse::setMouseAction(EventMouseAction new_mouse_action) {
  mouse_action = new_mouse_action;
}
EventMouseAction EventMouse::getMouseAction() const { return mouse_action; }

void EventMouse::setMouseButton(Mouse::EventMouseButton new_mouse_button) {
  mouse_button = new_mouse_button;
}
Mouse::EventMouseButton EventMouse::getMouseButton() const { return mouse_button; }

// The position is stored as given, with no clamping to the window or grid.
void EventMouse::setMousePosition(Vector new_mouse_xy) { mouse_xy = new_mouse_xy; }
Vector EventMouse::getMousePosition() const { return mouse_xy; }

void EventMouse::setWheel(Mouse::Wheel new_wheel) { wheel = new_wheel; }
Mouse::Wheel EventMouse::getWheel() const { return wheel; }
// The delta is stored as a float and not validated; its sign is not interpreted here.
void EventMouse::setWheelDelta(float new_wheel_delta) { wheel_delta = new_wheel_delta; }
float EventMouse::getWheelDelta() const { return wheel_delta; }

}  // namespace ko
