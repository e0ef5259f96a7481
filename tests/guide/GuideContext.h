// What the guide's snippets take for granted: the engine's headers and the
// example classes the guide's prose talks about.
#pragma once

#include <SFML/Graphics.hpp>

#include <string>

#include <korvane/EventKeyboard.h>
#include <korvane/EventMouse.h>
#include <korvane/EventText.h>
#include <korvane/EventView.h>
#include <korvane/GameManager.h>
#include <korvane/GraphicsManager.h>
#include <korvane/InputManager.h>
#include <korvane/LogManager.h>
#include <korvane/Object.h>
#include <korvane/ResourceManager.h>
#include <korvane/ViewObject.h>
#include <korvane/WorldManager.h>
#include <korvane/utility.h>

// Adds nothing to ko::Object, so a Coin behaves exactly as an engine object does.
class Coin : public ko::Object {};

class Player : public ko::Object {
 public:
  // Declared next to a private keyboard method that takes the event already as a
  // ko::EventKeyboard.
  int eventHandler(const ko::Event* p_e) override;

 private:
  void keyboard(const ko::EventKeyboard* p_keyboard_event);
};

class Dungeon : public ko::Object {
 public:
  void drawMap();
};

class NameEntry : public ko::Object {
 public:
  int eventHandler(const ko::Event* p_e) override;

 private:
  // The only data member any of these classes adds; each NameEntry object holds its own.
  std::string name;
};

class Marker : public ko::Object {
 public:
  // The one class here that overrides draw rather than eventHandler.
  void draw() override;
};

class FullscreenSwitch : public ko::Object {
 public:
  int eventHandler(const ko::Event* p_e) override;
};
