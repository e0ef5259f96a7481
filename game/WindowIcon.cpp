/*
 * Decodes the icon image built into the program and gives it to the graphics manager; if either
 * step fails, it logs one line instead.
 */
#include "WindowIcon.h"

#include <cstddef>

#include <korvane/GraphicsManager.h>
#include <korvane/LogManager.h>

extern const unsigned char WINDOW_ICON_PNG[];
extern const std::size_t WINDOW_ICON_PNG_SIZE;

void setGameWindowIcon() {
  sf::Image icon;
  // The manager is asked only once the image has decoded, and any nonzero return from it counts as
  // failure.
  if (!icon.loadFromMemory(WINDOW_ICON_PNG, WINDOW_ICON_PNG_SIZE) ||
      ko::GraphicsManager::getInstance().setWindowIcon(icon) != 0) {
    ko::LogManager::getInstance().writeLog("the window icon cannot be made; starting without");
  }
}
