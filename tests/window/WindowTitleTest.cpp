// The window's title and icon, set through the graphics manager, as the X
// server has them: before start-up and after, and across the window being
// opened anew by screen-mode switches. The typing game's own icon too.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <korvane/GraphicsManager.h>
#include "TestSupport.h"
#include "WindowIcon.h"
#include "WindowTestSupport.h"

namespace {

ko::GraphicsManager& graphics() { return ko::GraphicsManager::getInstance(); }

sf::WindowHandle handle() { return graphics().getWindow()->getSystemHandle(); }

// The window library sends a title change at its next look for events, and
// the test reads the property over a connection of its own: both wait here
// for it to arrive, up to a second.
template <typename Read, typename Value>
Value settled(Read read, const Value& expected) {
  Value value = read();
  for (int i = 0; i < 100 && value != expected; i++) {
    sf::Event event;
    while (graphics().getWindow()->pollEvent(event)) {
    }
    sf::sleep(sf::milliseconds(10));
    value = read();
  }
  return value;
}

std::string shownName(const std::string& expected) {
  return settled([] { return ko_test::windowName(handle()); }, expected);
}

std::vector<unsigned long> shownIcon(const std::vector<unsigned long>& expected) {
  return settled([] { return ko_test::windowIcon(handle()); }, expected);
}

// An icon with a pixel of its own in each corner, so that a mirrored or
// cut icon shows.
sf::Image cornerIcon(unsigned size) {
  sf::Image icon;
  icon.create(size, size, sf::Color(7, 61, 147));
  icon.setPixel(0, 0, sf::Color::Red);
  icon.setPixel(size - 1, 0, sf::Color::Yellow);
  icon.setPixel(0, size - 1, sf::Color::Green);
  icon.setPixel(size - 1, size - 1, sf::Color(255, 255, 255, 128));
  return icon;
}

// The image as _NET_WM_ICON holds it: width, height, ARGB rows.
std::vector<unsigned long> asProperty(const sf::Image& image) {
  std::vector<unsigned long> property = {image.getSize().x, image.getSize().y};
  for (unsigned y = 0; y < image.getSize().y; y++) {
    for (unsigned x = 0; x < image.getSize().x; x++) {
      const sf::Color c = image.getPixel(x, y);
      property.push_back((static_cast<unsigned long>(c.a) << 24) |
                         (static_cast<unsigned long>(c.r) << 16) |
                         (static_cast<unsigned long>(c.g) << 8) | c.b);
    }
  }
  return property;
}

TEST(WindowTitle, DesignedByDefaultWithNoIcon) {
  ASSERT_TRUE(ko_test::startEngine());
  EXPECT_EQ(graphics().getWindowTitle(), "Korvane");
  EXPECT_EQ(ko_test::windowName(handle()), "Korvane");
  EXPECT_TRUE(ko_test::windowIcon(handle()).empty());
  ko_test::stopEngine();
}

TEST(WindowTitle, TitleAndIconSetBeforeOrAfterStartUpSurviveScreenModeSwitches) {
  const sf::Image icon = cornerIcon(16);
  ASSERT_EQ(graphics().setWindowIcon(icon), 0);
  graphics().setWindowTitle("Before");
  ASSERT_TRUE(ko_test::startEngine());
  EXPECT_EQ(shownName("Before"), "Before");
  EXPECT_NE(ko_test::windowClass(handle()).find("Before"), std::string::npos)
      << ko_test::windowClass(handle());
  EXPECT_EQ(shownIcon(asProperty(icon)), asProperty(icon));

  const sf::Image other = cornerIcon(32);
  graphics().setWindowTitle("After – ünïcode");
  ASSERT_EQ(graphics().setWindowIcon(other), 0);
  for (bool fullscreen : {false, true, false}) {
    SCOPED_TRACE(fullscreen ? "fullscreen" : "windowed");
    ASSERT_EQ(graphics().setFullscreen(fullscreen), 0);
    EXPECT_EQ(shownName("After – ünïcode"), "After – ünïcode");
    EXPECT_EQ(shownIcon(asProperty(other)), asProperty(other));
  }
  ko_test::stopEngine();
}

TEST(WindowTitle, AnIconThatCannotBeReadLeavesTheOneThereWasAndIsLogged) {
  ASSERT_TRUE(ko_test::startEngine());
  const sf::Image icon = cornerIcon(8);
  ASSERT_EQ(graphics().setWindowIcon(icon), 0);
  EXPECT_EQ(graphics().setWindowIcon(sf::Image()), -1);
  EXPECT_EQ(graphics().setWindowIcon("no-such-icon.png"), -1);
  EXPECT_EQ(graphics().setWindowIcon("ko-font.ttf"), -1);
  EXPECT_EQ(shownIcon(asProperty(icon)), asProperty(icon));
  ko_test::stopEngine();
  EXPECT_NE(ko_test::readFile("korvane.log").value_or("").find("cannot read icon no-such-icon.png"),
            std::string::npos);
}

TEST(WindowTitle, TheTypingGameHasTheDesktopIcon) {
  setGameWindowIcon();
  ASSERT_TRUE(ko_test::startEngine());
  sf::Image desktop_icon;
  ASSERT_TRUE(
      desktop_icon.loadFromFile(std::string(KO_SOURCE_DIR) + "/packaging/icons/64/korvane.png"));
  EXPECT_EQ(shownIcon(asProperty(desktop_icon)), asProperty(desktop_icon));
  ko_test::stopEngine();
}

}  // namespace
