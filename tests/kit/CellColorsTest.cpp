// Cells beyond the eight colours and ASCII, read back headless: RGB inks
// and per-cell boxes on every drawing call, UTF-8 text one code point per
// cell, frames with colours of their own, and bytes that are not UTF-8.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <korvane/GraphicsManager.h>
#include <korvane/TestKit.h>

namespace {

class CellColors : public ::testing::Test {
 protected:
  void SetUp() override {
    unsetenv("DISPLAY");
    ASSERT_EQ(kit.startUp(), 0);
    graphics.setBackgroundTextColor(sf::Color(9, 9, 9));
  }
  // The lines logged since the test began that mention text.
  long loggedWith(const std::string& text) const {
    const std::vector<std::string> lines = kit.getLogLines();
    return std::count_if(lines.begin(), lines.end(), [&text](const std::string& line) {
      return line.find(text) != std::string::npos;
    });
  }

  ko::TestKit kit;
  ko::GraphicsManager& graphics = ko::GraphicsManager::getInstance();
};

// The start of a row, as long as expected is.
std::string head(const std::string& row, const std::string& expected) {
  return row.substr(0, expected.size());
}

const sf::Color ORANGE(255, 128, 0), WALL_BOX(40, 40, 60);

TEST_F(CellColors, EveryCallTakesAnRgbInkAndABoxAndNamedColoursStayAsTheyWere) {
  graphics.drawCh(ko::Vector(0, 0), 'a', ORANGE);
  graphics.drawWCh(ko::Vector(1, 0), L'b', ko::Ink(ko::RED, WALL_BOX));
  graphics.drawString(ko::Vector(0, 1), "cd", ko::LEFT_JUSTIFIED, ko::Ink(ORANGE, WALL_BOX));
  graphics.drawFrame(ko::Vector(0, 2), ko::Frame(2, 1, "ef"), false, ko::Ink(ko::CYAN));
  graphics.drawCh(ko::Vector(3, 0), 'g', ko::GREEN);
  graphics.swapBuffers();

  struct Expected {
    int col, row;
    ko::Color color;
    sf::Color ink, box;
  };
  const sf::Color TEXT_BOX(9, 9, 9);
  for (const Expected& e : std::vector<Expected>{
           {0, 0, ko::UNDEFINED_COLOR, ORANGE, TEXT_BOX},
           {1, 0, ko::RED, sf::Color::Red, WALL_BOX},
           {1, 1, ko::UNDEFINED_COLOR, ORANGE, WALL_BOX},
           {1, 2, ko::CYAN, sf::Color::Cyan, TEXT_BOX},
           {3, 0, ko::GREEN, sf::Color::Green, TEXT_BOX},
       }) {
    SCOPED_TRACE(std::to_string(e.col) + "," + std::to_string(e.row));
    EXPECT_EQ(kit.getColor(e.col, e.row), e.color);
    EXPECT_EQ(kit.getInk(e.col, e.row), e.ink);
    EXPECT_EQ(kit.getBox(e.col, e.row), e.box);
  }
  EXPECT_EQ(head(kit.getRow(0), "ab g"), "ab g");
}

TEST_F(CellColors, Utf8TakesACellPerCodePointAndJustifiesByCodePoints) {
  graphics.drawString(ko::Vector(0, 0), "café £5", ko::LEFT_JUSTIFIED, ko::WHITE);
  graphics.drawString(ko::Vector(10, 1), "→é←", ko::CENTER_JUSTIFIED, ORANGE);
  graphics.drawString(ko::Vector(10, 2), "┌─┐", ko::RIGHT_JUSTIFIED, ko::WHITE);
  graphics.drawFrame(ko::Vector(0, 3), ko::Frame(3, 2, "╔═╗╚▒╝"), false, ko::WHITE, 0);
  // Transparency is per code point too: the ASCII spaces are skipped.
  graphics.drawString(ko::Vector(0, 5), "x", ko::LEFT_JUSTIFIED, ko::WHITE);
  graphics.drawString(ko::Vector(0, 5), " █", ko::LEFT_JUSTIFIED, ko::WHITE, ' ');
  graphics.swapBuffers();

  const std::vector<std::string> rows = kit.getRowsUtf8();
  EXPECT_EQ(rows[0].substr(0, std::string("café £5 ").size()), "café £5 ");
  EXPECT_EQ(head(rows[1], "         →é←"), "         →é←");
  EXPECT_EQ(head(rows[2], "       ┌─┐"), "       ┌─┐");
  EXPECT_EQ(head(rows[3], "╔═╗"), "╔═╗");
  EXPECT_EQ(head(rows[4], "╚▒╝"), "╚▒╝");
  EXPECT_EQ(head(rows[5], "x█"), "x█");
  EXPECT_EQ(kit.getCell(3, 0).ch, 0xE9u);
  // The ASCII rows keep showing '?' beyond ASCII.
  EXPECT_EQ(head(kit.getRow(0), "caf? ?5 "), "caf? ?5 ");
  // Every cell of a row is one code point, 80 in all.
  const auto decoded = sf::String::fromUtf8(rows[1].begin(), rows[1].end()).toUtf32();
  EXPECT_EQ(decoded.size(), 80u);
}

TEST_F(CellColors, BytesThatAreNotUtf8DrawReplacementsAndAreLoggedOncePerString) {
  const std::string latin1 = "caf\xe9";
  for (int frame = 0; frame < 5; ++frame) {
    graphics.drawString(ko::Vector(0, 0), latin1, ko::LEFT_JUSTIFIED, ko::WHITE);
    graphics.drawString(ko::Vector(0, 1), "\xff\xfe", ko::LEFT_JUSTIFIED, ko::WHITE);
    // Truncated, overlong and surrogate sequences are refused as well.
    graphics.drawFrame(ko::Vector(0, 2), ko::Frame(3, 1, "\xe2\x94\xc0\xaf\xed\xa0\x80"), false,
                       ko::WHITE);
    graphics.swapBuffers();
  }
  EXPECT_EQ(head(kit.getRowUtf8(0), "caf\xef\xbf\xbd "), "caf\xef\xbf\xbd ");
  EXPECT_EQ(head(kit.getRowUtf8(1), "\xef\xbf\xbd\xef\xbf\xbd "), "\xef\xbf\xbd\xef\xbf\xbd ");
  EXPECT_EQ(kit.getCell(0, 2).ch, 0xFFFDu);
  EXPECT_EQ(kit.getCell(2, 2).ch, 0xFFFDu);
  EXPECT_EQ(loggedWith("drawString(): text is not UTF-8"), 2);
  EXPECT_EQ(loggedWith("caf\\xe9"), 1);
  EXPECT_EQ(loggedWith("drawFrame(): text is not UTF-8"), 1);

  // However many distinct bad strings a game draws, the log stays short.
  for (int i = 0; i < 100; ++i) {
    graphics.drawString(ko::Vector(0, 3), "\xff" + std::to_string(i), ko::LEFT_JUSTIFIED,
                        ko::WHITE);
  }
  EXPECT_LE(loggedWith("text is not UTF-8"), 8);
  EXPECT_EQ(loggedWith("not logged again this run"), 1);
}

TEST_F(CellColors, AFramesOwnColoursWinCellByCellOverTheCallsColour) {
  ko::Frame frame(3, 1, "#@#");
  frame.setColors({ko::Ink(sf::Color(128, 128, 128), WALL_BOX), ko::Ink(), ko::Ink(ORANGE)});
  const ko::Frame copy = frame;
  graphics.drawFrame(ko::Vector(0, 0), copy, false, ko::Ink(ko::YELLOW, sf::Color::Blue));
  graphics.swapBuffers();

  EXPECT_EQ(kit.getInk(0, 0), sf::Color(128, 128, 128));
  EXPECT_EQ(kit.getBox(0, 0), WALL_BOX);
  EXPECT_EQ(kit.getColor(1, 0), ko::YELLOW) << "an unset colour takes the call's";
  EXPECT_EQ(kit.getBox(1, 0), sf::Color::Blue);
  EXPECT_EQ(kit.getInk(2, 0), ORANGE);
  EXPECT_EQ(kit.getBox(2, 0), sf::Color::Blue) << "a colour without a box keeps the call's box";
}

}  // namespace
