// The test kit on its own, headless: starting with no display at all, what
// the frame's cells hold for each drawing call and placement rule, the
// order and actions of the input it delivers, and runs that repeat for a
// seed.
#include <gtest/gtest.h>

#include <SFML/Window/Event.hpp>

#include <cstdlib>
#include <string>
#include <vector>

#include <korvane/Box.h>
#include <korvane/GameManager.h>
#include <korvane/GraphicsManager.h>
#include <korvane/InputManager.h>
#include <korvane/LogManager.h>
#include <korvane/Random.h>
#include <korvane/TestKit.h>
#include <korvane/ViewObject.h>
#include <korvane/WorldManager.h>
#include "InputRecorder.h"

using ko_test::InputRecorder;
using ko_test::InputSeen;

namespace {

// The fixture every kit test builds on; graphics refers to the engine's single GraphicsManager,
// the same one whose frame the kit reads back.
class Kit : public ::testing::Test {
 protected:
  void SetUp() override {
    // With DISPLAY unset there is no X display to open, so startUp must succeed without a window;
    // the first test checks that getWindow() stays null.
    unsetenv("DISPLAY");
    // An assertion in SetUp stops the test before its body, so no test draws into a kit that
    // failed to start.
    ASSERT_EQ(kit.startUp(), 0);
  }

  ko::TestKit kit;
  ko::GraphicsManager& graphics = ko::GraphicsManager::getInstance();
};

TEST_F(Kit, StartsWithoutADisplayAndEveryDrawingCallSucceeds) {
  EXPECT_EQ(graphics.getWindow(), nullptr);
  EXPECT_TRUE(ko::InputManager::getInstance().isStarted());
  // The kit's frame is 80 columns by 24 rows, the sizes the placement and range checks below rely
  // on.
  EXPECT_EQ(graphics.getHorizontal(), 80);
  EXPECT_EQ(graphics.getVertical(), 24);
  EXPECT_EQ(graphics.drawCh(ko::Vector(1, 1), 'a', ko::RED), 0);
  EXPECT_EQ(graphics.drawString(ko::Vector(1, 2), "bc", ko::LEFT_JUSTIFIED, ko::RED), 0);
  EXPECT_EQ(graphics.drawFrame(ko::Vector(1, 3), ko::Frame(1, 1, "d"), false, ko::RED), 0);
  // The default-constructed Frame is the one call here that is refused, returning -1.
  EXPECT_EQ(graphics.drawFrame(ko::Vector(1, 3), ko::Frame(), false, ko::RED), -1);
  EXPECT_EQ(graphics.flush(), 0);
  EXPECT_EQ(graphics.swapBuffers(), 0);
  // The 'a' sits at column 1 and the other 79 cells read as spaces, so untouched cells come back
  // from getRow as spaces.
  EXPECT_EQ(kit.getRows()[1], " a" + std::string(78, ' '));
  // runSteps returns how many iterations it ran, here all 3, and the game's step count agrees.
  EXPECT_EQ(kit.runSteps(3), 3);
  EXPECT_EQ(ko::GameManager::getInstance().getStepCount(), 3);

  ko::LogManager::getInstance().writeLog("a line of the game's");
  // getLogLines returns what was written through LogManager, the newest line last.
  const std::vector<std::string> log = kit.getLogLines();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), "a line of the game's");
}

// What a frame drawn by one call shows, from the row's left edge.
struct PlacementCase {
  // Used both as the test's name suffix and by PrintTo, so it may hold only letters, digits and
  // underscores.
  const char* name;
  // A plain function pointer, so the case lambdas cannot capture anything and reach the graphics
  // manager through gm().
  void (*draw)();
  int row;
  // The expected start of the row; everything after it on the row must be blank.
  std::string shows;
};

// Lets gtest name a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }

// Deriving from Kit gives each case its own headless start-up before its draw.
class Placement : public Kit, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(Placement, PutsEachCharacterInTheWindowsCell) {
  GetParam().draw();
  graphics.swapBuffers();
  const std::string row = kit.getRow(GetParam().row);
  // Only the first shows.size() characters are compared, so the leading spaces in shows carry the
  // placement.
  EXPECT_EQ(row.substr(0, GetParam().shows.size()), GetParam().shows);
  // Finding no non-space after the end of shows means nothing stray was drawn elsewhere on the
  // row.
  EXPECT_EQ(row.find_first_not_of(' ', GetParam().shows.size()), std::string::npos)
      << "more on the row: '" << row << "'";
}

ko::GraphicsManager& gm() { return ko::GraphicsManager::getInstance(); }

// Worked placements: "abc" centred on column 5 starts at 5 - 3/2 = 4, and "abcd" at 5 - 4/2 = 3;
// right-justified "abc" at 5 fills columns 2 to 4; the centred 3 by 3 frame at (3,4) starts at
// (2,3), so row 4 holds its middle row "def" from column 2.
const PlacementCase PLACEMENT_CASES[] = {
    {"LeftJustified", [] { gm().drawString(ko::Vector(2, 4), "abc", ko::LEFT_JUSTIFIED, ko::RED); },
     4, "  abc"},
    // Centred on a column: half the length, rounded down, to its left.
    {"CenterJustifiedOdd",
     [] { gm().drawString(ko::Vector(5, 4), "abc", ko::CENTER_JUSTIFIED, ko::RED); }, 4, "    abc"},
    {"CenterJustifiedEven",
     [] { gm().drawString(ko::Vector(5, 4), "abcd", ko::CENTER_JUSTIFIED, ko::RED); }, 4,
     "   abcd"},
    {"RightJustifiedEndsLeftOfThePosition",
     [] { gm().drawString(ko::Vector(5, 4), "abc", ko::RIGHT_JUSTIFIED, ko::RED); }, 4, "  abc"},
    {"TransparentCharactersLeaveWhatIsUnder",
     [] {
       // Fills columns 0 to 4 with x so that the transparent draw has something to leave showing.
       gm().drawString(ko::Vector(0, 4), "xxxxx", ko::LEFT_JUSTIFIED, ko::RED);
       // With '.' as the transparent character, the dots at columns 1 and 3 draw nothing and the x
       // under them remains.
       gm().drawString(ko::Vector(0, 4), "a.b.c", ko::LEFT_JUSTIFIED, ko::RED, '.');
     },
     4, "axbxc"},
    {"LaterCharactersCoverEarlierOnes",
     [] {
       gm().drawString(ko::Vector(0, 4), "abc", ko::LEFT_JUSTIFIED, ko::RED);
       // No transparent character is given, so the space is drawn like any other character and
       // hides the b.
       gm().drawCh(ko::Vector(1, 4), ' ', ko::RED);
     },
     4, "a c"},
    {"CutAtTheLeftEdge",
     [] { gm().drawString(ko::Vector(-2, 4), "abcd", ko::LEFT_JUSTIFIED, ko::RED); }, 4, "cd"},
    {"CutAtTheRightEdge",
     [] { gm().drawString(ko::Vector(78, 4), "abcd", ko::LEFT_JUSTIFIED, ko::RED); }, 4,
     std::string(78, ' ') + "ab"},
    {"FrameSecondRow",
     [] { gm().drawFrame(ko::Vector(3, 4), ko::Frame(3, 2, "abcdef"), false, ko::RED); }, 5,
     "   def"},
    // Centred: half the width and height, rounded down, up and left.
    {"FrameCentred",
     [] { gm().drawFrame(ko::Vector(3, 4), ko::Frame(3, 3, "abcdefghi"), true, ko::RED); }, 4,
     "  def"},
    {"FrameTransparent",
     [] {
       gm().drawString(ko::Vector(0, 4), "xxxx", ko::LEFT_JUSTIFIED, ko::RED);
       // '#' is transparent here, so only a and d are drawn over the row of x.
       gm().drawFrame(ko::Vector(0, 4), ko::Frame(4, 1, "a##d"), false, ko::RED, '#');
     },
     4, "axxd"},
    {"FrameShorterThanItsSize",
     [] { gm().drawFrame(ko::Vector(0, 4), ko::Frame(3, 2, "abcd"), false, ko::RED); }, 5, "d"},
    // The nearest cell, as the window draws the box mostly over it.
    {"BetweenCellsToTheNearest",
     [] {
       // (2.25, 4.25) rounds to column 2, row 4.
       gm().drawCh(ko::Vector(2.25f, 4.25f), 'a', ko::RED);
       // (4.75, 3.75) rounds to column 5, row 4: the same row as the a, three columns to its
       // right.
       gm().drawCh(ko::Vector(4.75f, 3.75f), 'b', ko::RED);
     },
     4, "  a  b"},
    {"WorldToViewFollowsTheView",
     [] {
       // A world larger than the 80 by 24 view, so the view can move away from the origin.
       ko::WorldManager::getInstance().setBoundary(ko::Box(ko::Vector(), 200, 100));
       // The view is centred on this point: 50 - 80/2 = 10 and 20 - 24/2 = 8, so world (12, 12)
       // lands at view cell (2, 4).
       ko::WorldManager::getInstance().setViewPosition(ko::Vector(50, 20));
       // The view's corner is now (10, 8).
       gm().drawString(ko::Vector(12, 12), "ab", ko::LEFT_JUSTIFIED, ko::RED);
     },
     4, "  ab"},
};

// One test per case, named by the generator below.
INSTANTIATE_TEST_SUITE_P(Calls, Placement, ::testing::ValuesIn(PLACEMENT_CASES),
                         [](const ::testing::TestParamInfo<PlacementCase>& case_info) {
                           // A failure then reads as
                           // Calls/Placement.PutsEachCharacterInTheWindowsCell/LeftJustified, for
                           // example.
                           return std::string(case_info.param.name);
                         });

TEST_F(Kit, CellsKeepColourAndBoxAndTheFrameIsTheLastShown) {
  // The window's background, swapped in so that untouched cells report it as their box.
  graphics.setBackgroundColor(sf::Color(1, 2, 3));
  graphics.swapBuffers();
  // The text background is taken when a character is drawn: q keeps blue even though red is set
  // before the swap.
  graphics.setBackgroundTextColor(sf::Color::Blue);
  graphics.drawCh(ko::Vector(3, 2), 'q', ko::CYAN);
  graphics.setBackgroundTextColor(sf::Color::Red);
  graphics.drawCh(ko::Vector(4, 2), 'r', ko::GREEN);
  // Drawing goes to the back buffer; the kit reads the frame last shown until swapBuffers.
  EXPECT_EQ(kit.getCell(3, 2).ch, 0u) << "not shown before the swap";
  graphics.swapBuffers();

  // Column 5 is never drawn, so it shows what an untouched cell holds.
  const ko::CellFrame::Cell q = kit.getCell(3, 2), r = kit.getCell(4, 2), empty = kit.getCell(5, 2);
  EXPECT_EQ(q.ch, static_cast<sf::Uint32>('q'));
  EXPECT_EQ(q.color, ko::CYAN);
  EXPECT_EQ(q.box, sf::Color::Blue);
  EXPECT_EQ(kit.getColor(4, 2), ko::GREEN);
  EXPECT_EQ(r.box, sf::Color::Red);
  EXPECT_EQ(empty.ch, 0u);
  EXPECT_EQ(empty.color, ko::UNDEFINED_COLOR);
  // An untouched cell has no character and no colour, and its box is the window background set
  // above.
  EXPECT_EQ(empty.box, sf::Color(1, 2, 3));
  // Columns run from 0 to 79, so column 80 gives UNDEFINED_COLOR; row 24, past the last of the 24
  // rows, reads as an empty string.
  EXPECT_EQ(kit.getColor(80, 2), ko::UNDEFINED_COLOR);
  EXPECT_EQ(kit.getRow(24), "");

  // The loop swaps too: the next frame replaces this one.
  kit.runSteps(1);
  // Nothing draws in that iteration, so the frame it swaps in is blank at (3, 2).
  EXPECT_EQ(kit.getCell(3, 2).ch, 0u);
}

TEST_F(Kit, ViewObjectsSitWhereTheirLocationSays) {
  auto* p_right = new ko::ViewObject;
  p_right->setViewString("Coins");
  p_right->setValue(7);
  // Placed by screen location rather than by world position.
  p_right->setLocation(ko::TOP_RIGHT);
  p_right->setColor(ko::YELLOW);
  // The view moving must not move it.
  ko::WorldManager::getInstance().setBoundary(ko::Box(ko::Vector(), 200, 100));
  ko::WorldManager::getInstance().setViewPosition(ko::Vector(90, 40));
  kit.runSteps(1);
  bool found = false;
  // Only the top three rows are searched; the display may be on any of them.
  for (int row = 0; row < 3; row++) {
    const std::size_t at = kit.getRow(row).find("Coins 7");
    if (at == std::string::npos) continue;
    found = true;
    // The match must start past column 40 of the 80.
    EXPECT_GT(at, 40u) << "on the right half";
    EXPECT_EQ(kit.getColor(static_cast<int>(at), row), ko::YELLOW);
  }
  EXPECT_TRUE(found) << "no 'Coins 7' in the top rows";
}

// Key and action as ints, the form InputRecorder::keys() is compared in.
std::pair<int, int> key(ko::Keyboard::Key k, ko::EventKeyboardAction action) { return {k, action}; }

class KitInput : public Kit {
 protected:
  void SetUp() override {
    Kit::SetUp();
    // The recorder is made after the kit starts, so it exists for every iteration the test runs.
    p_recorder = new InputRecorder;
  }
  // The keyboard events of one iteration.
  std::vector<std::pair<int, int>> keysOfStep() {
    // Clearing first keeps only the events of the one iteration that follows.
    p_recorder->seen.clear();
    kit.runSteps(1);
    return p_recorder->keys();
  }
  // Every recorded event, keyboard and mouse, of one iteration.
  std::vector<InputSeen> mouseOfStep() {
    p_recorder->seen.clear();
    kit.runSteps(1);
    return p_recorder->seen;
  }
  InputRecorder* p_recorder = nullptr;
};

TEST_F(KitInput, KeysComeInOrderThenEveryHeldKeyInKeyOrder) {
  using K = ko::Keyboard::Key;
  // With nothing queued, an iteration brings no keyboard events at all.
  EXPECT_TRUE(keysOfStep().empty());
  // Pressed in one iteration: the presses in order, then what is held, in
  // the key table's order, whatever the order of the presses.
  kit.pressKey(K::C);
  kit.pressKey(K::A);
  // C was pressed first, so its press comes first, but the held keys follow in key-table order, A
  // before C.
  EXPECT_EQ(keysOfStep(), (std::vector<std::pair<int, int>>{
                              key(K::C, ko::KEY_PRESSED), key(K::A, ko::KEY_PRESSED),
                              key(K::A, ko::KEY_DOWN), key(K::C, ko::KEY_DOWN)}));
  // Held across iterations.
  EXPECT_EQ(keysOfStep(),
            (std::vector<std::pair<int, int>>{key(K::A, ko::KEY_DOWN), key(K::C, ko::KEY_DOWN)}));
  kit.releaseKey(K::A);
  // A's release is reported and A is no longer held; C still is.
  EXPECT_EQ(keysOfStep(), (std::vector<std::pair<int, int>>{key(K::A, ko::KEY_RELEASED),
                                                            key(K::C, ko::KEY_DOWN)}));
  // A tap is over before the held keys are looked at.
  kit.releaseKey(K::C);
  // A tap's press and release land in the same iteration.
  kit.tapKey(K::SPACE);
  // SPACE is released before the held keys are listed, so it gets no KEY_DOWN.
  EXPECT_EQ(keysOfStep(), (std::vector<std::pair<int, int>>{key(K::C, ko::KEY_RELEASED),
                                                            key(K::SPACE, ko::KEY_PRESSED),
                                                            key(K::SPACE, ko::KEY_RELEASED)}));
  EXPECT_TRUE(keysOfStep().empty());
}

TEST_F(KitInput, MouseMovesClicksAndHeldButtonsCarryTheCell) {
  // Without extended input a click shows only as a move and a release; no press event reaches the
  // game.
  kit.click(ko::Vector(10, 5));
  std::vector<InputSeen> seen = mouseOfStep();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].mouse_action, ko::MOUSE_MOVED);
  EXPECT_EQ(seen[1].mouse_action, ko::BUTTON_RELEASED);
  EXPECT_EQ(seen[1].button, ko::Mouse::LEFT_BUTTON);
  // Both events carry the cell the click went to.
  for (const InputSeen& s : seen) {
    EXPECT_EQ(s.position.x, 10);
    EXPECT_EQ(s.position.y, 5);
  }

  // A cell whose corner falls between pixels: the position lies in it.
  kit.moveMouse(ko::Vector(3, 7));
  kit.pressButton(ko::Mouse::RIGHT_BUTTON);
  seen = mouseOfStep();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].mouse_action, ko::MOUSE_MOVED);
  EXPECT_EQ(seen[1].mouse_action, ko::BUTTON_DOWN);
  EXPECT_EQ(seen[1].button, ko::Mouse::RIGHT_BUTTON);
  // x lies in [3, 3.1): inside cell 3 near its left edge, not exactly on a pixel corner.
  EXPECT_GE(seen[1].position.x, 3);
  EXPECT_LT(seen[1].position.x, 3.1);
  EXPECT_EQ(seen[1].position.y, 7);
  // The InputManager's stored position matches the one the event carried.
  EXPECT_EQ(ko::InputManager::getInstance().getMousePosition().x, seen[1].position.x);

  seen = mouseOfStep();
  // A held button is reported again each iteration as BUTTON_DOWN.
  ASSERT_EQ(seen.size(), 1u) << "held across iterations";
  EXPECT_EQ(seen[0].mouse_action, ko::BUTTON_DOWN);
  kit.releaseButton(ko::Mouse::RIGHT_BUTTON);
  seen = mouseOfStep();
  ASSERT_EQ(seen.size(), 1u);
  // The release ends the held state, so the following iteration has no mouse event.
  EXPECT_EQ(seen[0].mouse_action, ko::BUTTON_RELEASED);
  EXPECT_EQ(seen[0].button, ko::Mouse::RIGHT_BUTTON);
  EXPECT_TRUE(mouseOfStep().empty());
}

TEST_F(KitInput, InputComesAfterTheStepEventAndAQuitEndsTheRun) {
  // An object that quits on Q, as games do; the kit then stops stepping.
  class Quitter : public ko::Object {
   public:
    // Interest is registered at construction, before the iteration in which the queued tap is
    // delivered.
    Quitter() { registerInterest(ko::KEYBOARD_EVENT); }
    int eventHandler(const ko::Event* p_e) override {
      if (p_e->getType() != ko::KEYBOARD_EVENT) return 0;
      // Any keyboard event ends the game; the press of Q is the first one it sees.
      ko::GameManager::getInstance().setGameOver();
      return 1;
    }
  };
  new Quitter;
  kit.tapKey(ko::Keyboard::Q);
  // The quit in the first iteration stops the run there: 1 of the 5 steps.
  EXPECT_EQ(kit.runSteps(5), 1);
  EXPECT_TRUE(ko::GameManager::getInstance().getGameOver());
  // Once the game is over, runSteps runs no iterations.
  EXPECT_EQ(kit.runSteps(5), 0);
}

class Star : public ko::Object {
 public:
  Star() { setSolidness(ko::SPECTRAL); }
  void draw() override { ko::GraphicsManager::getInstance().drawCh(getPos(), '*', ko::WHITE); }
};

// Stars placed by rand(): what the frame shows for a seed.
std::vector<std::string> framesForSeed(unsigned seed) {
  // The kit's seed is what rand() starts from, so the star positions repeat for a seed.
  ko::TestKit kit(seed);
  // An empty result makes the caller's size check fail instead of reading rows that are not there.
  if (kit.startUp() != 0) return {};
  // Twenty stars, each at a column from 0 to 79 and a row from 0 to 23 taken from rand().
  for (int i = 0; i < 20; i++) {
    (new Star)->setPos(
        ko::Vector(static_cast<float>(rand() % 80), static_cast<float>(rand() % 24)));
  }
  // Two iterations, so the loop has drawn and swapped in a frame of the stars.
  kit.runSteps(2);
  return kit.getRows();
}

TEST(KitSeed, TheSameSeedGivesTheSameRun) {
  unsetenv("DISPLAY");
  const std::vector<std::string> first = framesForSeed(42);
  // An empty vector here would mean startUp failed.
  ASSERT_EQ(first.size(), 24u);
  EXPECT_EQ(framesForSeed(42), first);
  // Another seed places at least one star differently.
  EXPECT_NE(framesForSeed(43), first);
}

// The engine's own generator is seeded with the kit's seed as rand() is.
TEST(KitSeed, TheSharedGeneratorStartsFromTheKitsSeed) {
  unsetenv("DISPLAY");
  // A seed set before the kit exists, which the kit must replace with its own.
  ko::Random::shared().setSeed(999);
  ko::TestKit kit(42);
  ASSERT_EQ(kit.startUp(), 0);
  // A separate generator seeded with 42 gives the sequence to expect.
  ko::Random expected(42);
  // The first five values must match one for one.
  for (int i = 0; i < 5; i++) EXPECT_EQ(ko::Random::shared().next(), expected.next());
}

}  // namespace

// Text events arrive where they were queued among the keys, one per
// character, and only characters: a value that is none never reaches a
// game.
TEST_F(KitInput, TextComesInOrderAmongTheKeysOneEventPerCharacter) {
  using K = ko::Keyboard::Key;
  // Records the text events that reach a game: the characters, and their order among the key
  // events.
  auto* p_text = new ko_test::TextRecorder;
  kit.pressKey(K::A);
  // Queued between A's press and its release, so in the order the a lies between those two key
  // entries.
  kit.enterText("a");
  kit.releaseKey(K::A);
  // Multi-byte UTF-8: an accented letter, then digits, a space and punctuation, a euro sign and a
  // code point beyond the BMP, each expected as one character.
  kit.enterText(
      "\xC3\xA9"
      "1 ?'\xE2\x82\xAC\xF0\x9F\x98\x80");
  // A surrogate and a value past U+10FFFF, queued as raw window events; neither appears in the
  // text.
  for (char32_t none : {char32_t{0xD800}, char32_t{0x110000}}) {
    sf::Event event{};
    event.type = sf::Event::TextEntered;
    event.text.unicode = none;
    ko::InputManager::getInstance().queueWindowEvent(event);
  }
  // A byte that is not UTF-8, expected to arrive as U+FFFD.
  kit.enterText("\xFF");
  kit.runSteps(1);
  // Every valid character in the order queued, the bad byte as U+FFFD, and no trace of the two raw
  // values.
  EXPECT_EQ(p_text->text, U"a\u00E91 ?'\u20AC\U0001F600\uFFFD");
  // The first four entries are a key entry, the a, another key entry and then the é, so text keeps
  // its place among the keys.
  const std::vector<std::string> start(p_text->order.begin(), p_text->order.begin() + 4);
  EXPECT_EQ(start, (std::vector<std::string>{"<36 0>", "a", "<36 1>", "\xC3\xA9"}));
  // Text is not held: the next iteration brings none.
  p_text->text.clear();
  kit.runSteps(1);
  // Text is delivered once, unlike a held key, which is reported again each iteration.
  EXPECT_TRUE(p_text->text.empty());
}
