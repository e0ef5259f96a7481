// Drawing a frame as one batch must give exactly the pixels of drawing each
// character as a box and a one-character text, also when SFML drawing
// through the window comes between the characters. Every scene is drawn
// both ways into the same window and the framebuffers compared.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <korvane/GraphicsManager.h>
#include <korvane/InputManager.h>
#include <korvane/Object.h>
#include <korvane/ObjectListIterator.h>
#include <korvane/Sprite.h>
#include <korvane/WorldManager.h>
#include "ErrorsObject.h"
#include "ErrorsObjectList.h"
#include "GameDriver.h"
#include "GameStart.h"
#include "Hero.h"
#include "WindowTestSupport.h"

namespace {

ko::GraphicsManager& graphics() { return ko::GraphicsManager::getInstance(); }

// Samples every third pixel in each direction and compares it with the top-left pixel, which it
// takes as the background. It returns on the first sample that differs, so a picture holding only
// the background counts as blank. It guards the equality check against passing on two empty
// frames.
bool hasInk(const sf::Image& image) {
  const sf::Color background = image.getPixel(0, 0);
  for (unsigned y = 0; y < image.getSize().y; y += 3) {
    for (unsigned x = 0; x < image.getSize().x; x += 3) {
      if (image.getPixel(x, y) != background) return true;
    }
  }
  return false;
}

// Drawing the world advances sprite animations: each way starts from the
// same animation state.
struct AnimationState {
  // Raw pointer into the world. Restoring through it relies on the object still existing when the
  // second drawing starts.
  ko::Object* p_o;
  int index, count;
};

// Records the sprite index and slowdown count of each object in the list the world returns, so
// restoreAnimations can put them back in the same order.
std::vector<AnimationState> saveAnimations() {
  std::vector<AnimationState> saved;
  const ko::ObjectList all = ko::WorldManager::getInstance().getAllObjects(true);
  for (ko::ObjectListIterator it(&all); !it.isDone(); it.next()) {
    ko::Object* p_o = it.currentObject();
    saved.push_back({p_o, p_o->getSpriteIndex(), p_o->getSpriteSlowdownCount()});
  }
  return saved;
}

void restoreAnimations(const std::vector<AnimationState>& saved) {
  for (const AnimationState& s : saved) {
    s.p_o->setSpriteIndex(s.index);
    s.p_o->setSpriteSlowdownCount(s.count);
  }
}

// Returns the batched picture, for checks of its own.
sf::Image expectBothWaysEqual(const std::function<void()>& draw_scene) {
  // Taken before either drawing, because each drawing of the world moves the animations on.
  const std::vector<AnimationState> saved = saveAnimations();
  // Each drawing gets a swap before it and is grabbed before the next swap, so the grabbed frame
  // holds only that drawing.
  graphics().swapBuffers();
  graphics().setBatching(false);
  draw_scene();
  const sf::Image per_character = ko_test::grabWindow();
  graphics().swapBuffers();
  restoreAnimations(saved);
  // Batching is left on after the call, so later scenes and tests start batched.
  graphics().setBatching(true);
  draw_scene();
  const sf::Image batched = ko_test::grabWindow();
  graphics().swapBuffers();
  // Only the per-character picture is checked for ink. If it is blank, the zero-difference check
  // that follows proves nothing.
  EXPECT_TRUE(hasInk(per_character));
  EXPECT_EQ(ko_test::differingPixels(per_character, batched), 0);
  return batched;
}

// Same value as the text background set in the first two tests, so box pixels can be counted by
// colour.
const sf::Color BOX_BLUE(7, 61, 147);
const sf::Color SHAPE_ORANGE(250, 130, 20);

// A rectangle over whole cells, drawn straight into the window the engine
// hands out, as a game's own SFML drawing would be.
void drawShapeOverCells(int col, int row, int cols, int rows, sf::Color color) {
  // Pixel size is whole cells. For example, 6 by 2 cells gives a rectangle 6·charWidth wide and
  // 2·charHeight high, placed at the top-left corner of cell (col, row).
  sf::RectangleShape shape(sf::Vector2f(static_cast<float>(cols) * ko::charWidth(),
                                        static_cast<float>(rows) * ko::charHeight()));
  shape.setPosition(static_cast<float>(col) * ko::charWidth(),
                    static_cast<float>(row) * ko::charHeight());
  shape.setFillColor(color);
  graphics().getWindow()->draw(shape);
}

// Draws a shape over its own cells in its draw(), at whatever altitude it
// is given.
class ShapeObject : public ko::Object {
 public:
  // The altitude decides where this shape's draw() falls among the other objects' drawing during
  // the world's draw. The test at 251 relies on this.
  ShapeObject(int at_col, int at_row, int layer) : col(at_col), row(at_row) {
    setSolidness(ko::SPECTRAL);
    setAltitude(layer);
  }
  // Always 6 cells wide and 2 high, starting at the cell given to the constructor.
  void draw() override { drawShapeOverCells(col, row, 6, 2, SHAPE_ORANGE); }

 private:
  int col, row;
};

void drawWorld() { ko::WorldManager::getInstance().draw(); }

}  // namespace

TEST(BatchedDrawing, FullScreenInEveryColourMatchesPerCharacterDrawing) {
  ASSERT_TRUE(ko_test::startEngine());
  graphics().setBackgroundTextColor(sf::Color(7, 61, 147));
  expectBothWaysEqual([] {
    const std::string glyphs = "Korvane typing 0123456789 !\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~ Wq";
    // Fills all 80 by 24 cells. The glyph cycles through the string by cell number, so
    // neighbouring rows start at different glyphs.
    for (int row = 0; row < 24; ++row) {
      for (int col = 0; col < 80; ++col) {
        const char ch = glyphs[static_cast<size_t>(row * 80 + col) % glyphs.size()];
        // Cycles through ten colour values along each diagonal. Row 0, col 0 gives -1, and row 4,
        // col 5 gives 8.
        const auto color = static_cast<ko::Color>((row + col) % 10 - 1);  // -1 to 8
        graphics().drawCh(ko::Vector(static_cast<float>(col), static_cast<float>(row)), ch, color);
      }
    }
    // Draws a non-ASCII character over a cell already drawn, so a wide-character glyph goes
    // through both ways too.
    graphics().drawWCh(ko::Vector(3, 3), L'\u00e9', ko::CYAN);
  });
}

TEST(BatchedDrawing, OverlapsFractionsAndTransparencyMatch) {
  ASSERT_TRUE(ko_test::startEngine());
  graphics().setBackgroundTextColor(sf::Color(7, 61, 147));
  ko::Sprite sprite(1);
  sprite.setWidth(4);
  sprite.setHeight(3);
  sprite.addFrame(ko::Frame(4, 3, "#ab#c  de##f"));
  expectBothWaysEqual([&] {
    // Fractional, negative and large heights. At -0.37 the strings lie partly above the window,
    // and each second string is offset by 0.4 rows so the two overlap.
    for (float y : {2.0f, 2.5f, 3.25f, -0.37f, 7.13f}) {
      graphics().drawString(ko::Vector(40.3f, y), "overlapping strings", ko::CENTER_JUSTIFIED,
                            ko::YELLOW, 0);
      graphics().drawString(ko::Vector(41.71f, y + 0.4f), "over  lapping", ko::LEFT_JUSTIFIED,
                            ko::RED, ' ');
    }
    // Right-justified at x 79.5, so the string ends near the window's right edge.
    graphics().drawString(ko::Vector(79.5f, 23.6f), "right edge", ko::RIGHT_JUSTIFIED, ko::GREEN,
                          0);
    // The same frame drawn twice, half a cell apart, with different flag, colour and last
    // arguments, so the two drawings overlap.
    graphics().drawFrame(ko::Vector(10.5f, 12.2f), sprite.getFrame(0), true, ko::MAGENTA, '#');
    graphics().drawFrame(ko::Vector(11, 12), sprite.getFrame(0), false, ko::BLUE, 0);
  });
}

TEST(BatchedDrawing, TitleScreenMatches) {
  ASSERT_TRUE(ko_test::startGame());
  expectBothWaysEqual(drawWorld);
}

TEST(BatchedDrawing, GameInProgressAndGameOverMatch) {
  // Fixed seed, so the random parts of the game come out the same on each run.
  srand(7);
  ASSERT_TRUE(ko_test::startGame());
  ko_test::releaseKey(ko::Keyboard::P);
  ko_test::runSteps(1);
  ErrorsObjectList* p_list = ko_test::spawner();
  ASSERT_NE(p_list, nullptr);
  // Blocks at fractional heights, with layers overlapping.
  for (int i = 0; i < 6; ++i) {
    // Six blocks spread diagonally. Block 0 is placed at (12, 3.37) and block 5 at (68.5, 17.87),
    // so the heights are fractional.
    auto* p_block = new ErrorsObject(p_list, 0);
    p_block->setPos(
        ko::Vector(12.0f + 11.3f * static_cast<float>(i), 3.37f + 2.9f * static_cast<float>(i)));
  }
  ko_test::runSteps(20);
  expectBothWaysEqual(drawWorld);

  // A block reaching the ship ends the game.
  ko::Object* p_ship = ko_test::ship();
  ASSERT_NE(p_ship, nullptr);
  auto* p_block = new ErrorsObject(p_list, 0);
  // Placed 2.5 rows above the ship so it reaches it within a few steps.
  p_block->setPos(p_ship->getPos() + ko::Vector(0, -2.5f));
  // Steps one at a time, at most 100 steps, until the game-over screen exists. The assert below
  // fails if it never appears.
  for (int i = 0; i < 100 && ko_test::gameOverScreen() == nullptr; ++i) ko_test::runSteps(1);
  ASSERT_NE(ko_test::gameOverScreen(), nullptr);
  ko_test::runSteps(2);
  expectBothWaysEqual(drawWorld);
}

TEST(BatchedDrawing, DirectDrawingBetweenCharactersLayersInCallOrder) {
  ASSERT_TRUE(ko_test::startEngine());
  graphics().setBackgroundTextColor(BOX_BLUE);
  ko::Sprite sprite(1);
  sprite.setWidth(3);
  sprite.setHeight(2);
  sprite.addFrame(ko::Frame(3, 2, "/^\\_/"));
  struct Scene {
    const char* name;
    std::function<void()> draw;
  };
  // Each scene mixes engine drawing and direct window drawing in a different order. The batched
  // picture must keep that call order.
  const Scene scenes[] = {
      {"a shape over characters",
       [] {
         graphics().drawString(ko::Vector(12, 5), "under the shape", ko::LEFT_JUSTIFIED, ko::RED);
         drawShapeOverCells(14, 5, 4, 1, SHAPE_ORANGE);
       }},
      {"characters' boxes over a shape",
       [] {
         drawShapeOverCells(10, 8, 20, 3, SHAPE_ORANGE);
         graphics().drawString(ko::Vector(15.5f, 9.25f), "over the shape", ko::LEFT_JUSTIFIED,
                               ko::WHITE);
       }},
      {"a shape between two characters of one cell",
       [] {
         graphics().drawCh(ko::Vector(30, 12), 'W', ko::GREEN);
         sf::CircleShape dot(9);
         // Radius 9 gives an 18-pixel-wide dot from the cell's left edge, 6 pixels below its top.
         // It therefore lies over the 'W' and under the 'i' drawn next.
         dot.setPosition(30 * ko::charWidth(), 12 * ko::charHeight() + 6);
         dot.setFillColor(sf::Color::Magenta);
         graphics().getWindow()->draw(dot);
         // Offset by (0.4, 0.3) cells, so it overlaps the 'W' cell and the dot. Only call order
         // decides what lies on top.
         graphics().drawCh(ko::Vector(30.4f, 12.3f), 'i', ko::YELLOW);
       }},
      {"strings and frames around shapes",
       [&] {
         graphics().drawFrame(ko::Vector(50, 15), sprite.getFrame(0), true, ko::CYAN);
         drawShapeOverCells(49, 15, 2, 1, SHAPE_ORANGE);
         graphics().drawString(ko::Vector(50, 16), "after", ko::CENTER_JUSTIFIED, ko::BLUE);
         // A white shape over the text just drawn, then a frame over that shape, so the layering
         // alternates three times.
         drawShapeOverCells(47, 17, 8, 1, sf::Color::White);
         graphics().drawFrame(ko::Vector(48.5f, 16.5f), sprite.getFrame(0), false, ko::RED, '_');
       }},
  };
  for (const Scene& scene : scenes) {
    // Names the failing scene in the test output.
    SCOPED_TRACE(scene.name);
    expectBothWaysEqual(scene.draw);
  }
}

// Switching to per-character drawing in the middle of a frame drawn
// through the window: the characters collected before the switch still
// lie under those drawn after it.
TEST(BatchedDrawing, SwitchingToPerCharacterDrawingMidFrameKeepsCallOrder) {
  ASSERT_TRUE(ko_test::startEngine());
  graphics().setBackgroundTextColor(BOX_BLUE);
  // Only the first string's way differs. In the batched case "XXXX" (cols 10 to 13) is still
  // collected when batching is switched off, and "##" at cols 11 to 12 must still land over it.
  const auto frame = [](bool batched_first) {
    graphics().setBatching(batched_first);
    drawShapeOverCells(2, 2, 4, 1, SHAPE_ORANGE);
    graphics().drawString(ko::Vector(10, 5), "XXXX", ko::LEFT_JUSTIFIED, ko::GREEN);
    graphics().setBatching(false);
    graphics().drawString(ko::Vector(11, 5), "##", ko::LEFT_JUSTIFIED, ko::RED);
    const sf::Image image = ko_test::grabWindow();
    graphics().swapBuffers();
    // Leaves batching on for the tests that follow.
    graphics().setBatching(true);
    return image;
  };
  const sf::Image per_character = frame(false);
  EXPECT_EQ(ko_test::differingPixels(per_character, frame(true)), 0);
}

TEST(BatchedDrawing, AHigherObjectsShapeCoversLowerObjectsCharacters) {
  ASSERT_TRUE(ko_test::startEngine());
  graphics().setBackgroundTextColor(BOX_BLUE);
  // Outlives the objects, which the world deletes at exit.
  static ko::Sprite sprite(1);
  sprite.setWidth(8);
  sprite.setHeight(2);
  sprite.addFrame(ko::Frame(8, 2, "################"));
  // Each letter object shows an 8-by-2 block of '#' from (col, 6), since centring is off. Shapes
  // at 11 and 51 with altitude 4 lie above the letters at 10 and 50. The shape at 32 with altitude
  // 1 lies below the altitude-2 letters at 30.
  const struct { int altitude, col; } letters[] = {{0, 10}, {2, 30}, {3, 50}};
  for (const auto& l : letters) {
    auto* p_o = new ko::Object;
    p_o->setSolidness(ko::SPECTRAL);
    p_o->setAltitude(l.altitude);
    p_o->setSprite(&sprite);
    p_o->setCentered(false);
    p_o->setPos(ko::Vector(static_cast<float>(l.col), 6));
  }
  new ShapeObject(11, 6, 4);
  new ShapeObject(51, 6, 4);
  new ShapeObject(32, 6, 1);

  const sf::Image batched = expectBothWaysEqual(drawWorld);
  // The altitude-4 shapes hide the characters beneath; the altitude-1 one
  // is hidden by them.
  const sf::IntRect under_high = ko_test::cellBoxArea(12, 6);
  EXPECT_EQ(ko_test::countColor(batched, under_high, SHAPE_ORANGE),
            under_high.width * under_high.height);
  // Cell (33, 7) is inside the altitude-1 shape but under the altitude-2 letters' boxes, so no
  // orange may show.
  EXPECT_EQ(ko_test::countColor(batched, ko_test::cellBoxArea(33, 7), SHAPE_ORANGE), 0);
}

TEST(BatchedDrawing, ReadingTheWindowBackBeforeTheSwapSeesEveryCharacter) {
  ASSERT_TRUE(ko_test::startEngine());
  graphics().setBackgroundTextColor(BOX_BLUE);
  graphics().swapBuffers();
  // Blank characters draw only their boxes. Reading the window before any swap shows whether the
  // pending batch reached it.
  graphics().drawCh(ko::Vector(1, 1), ' ', ko::WHITE);
  graphics().drawString(ko::Vector(2, 2), "  ", ko::LEFT_JUSTIFIED, ko::WHITE);
  sf::RenderWindow* p_window = graphics().getWindow();
  sf::Texture texture;
  ASSERT_TRUE(texture.create(p_window->getSize().x, p_window->getSize().y));
  texture.update(*p_window);
  // The map covers 5 by 3 cells from (0, 0). '#' marks a BOX_BLUE box and '.' the black
  // background: one box at (1, 1) and two at (2, 2) and (3, 2).
  EXPECT_EQ(ko_test::cellMap(texture.copyToImage(), 0, 0, 5, 3, BOX_BLUE, sf::Color::Black),
            ".....\n"
            ".#...\n"
            "..##.\n");
}

TEST(BatchedDrawing, AFrameOfEngineCallsStaysOneBatch) {
  ASSERT_TRUE(ko_test::startEngine());
  graphics().swapBuffers();
  // Engine parts that read the window without drawing (the mouse position
  // here, as a cursor object would ask in its draw()) leave the batch whole.
  int pending = 0;
  // 1,920 characters. After each one the pending count must grow, so no flush happens mid-frame.
  for (int row = 0; row < 24; ++row) {
    for (int col = 0; col < 80; ++col) {
      graphics().drawCh(ko::Vector(static_cast<float>(col), static_cast<float>(row)), 'x',
                        ko::WHITE);
      ko::InputManager::getInstance().getMousePosition();
      // Reports the cell where the count first failed to grow.
      ASSERT_GT(graphics().getPendingVertexCount(), pending) << col << "," << row;
      pending = graphics().getPendingVertexCount();
    }
  }
  EXPECT_NE(graphics().getWindow(), nullptr);
  // After the window is handed out at 312, no vertices may still be pending.
  EXPECT_EQ(graphics().getPendingVertexCount(), 0);
}

TEST(BatchedDrawing, AFrameBiggerThanOneBatchIsDrawnInPartsInOrder) {
  ASSERT_TRUE(ko_test::startEngine());
  graphics().setBackgroundTextColor(BOX_BLUE);
  int most_pending = 0;
  // Five overlapping full screens: well over twice what one batch holds.
  expectBothWaysEqual([&] {
    // 9,600 characters. Each layer is shifted half a column and a quarter row further, so layers
    // overlap at fractional positions.
    for (int layer = 0; layer < 5; ++layer) {
      for (int row = 0; row < 24; ++row) {
        for (int col = 0; col < 80; ++col) {
          const ko::Vector at(static_cast<float>(col) + 0.5f * static_cast<float>(layer),
                              static_cast<float>(row) + 0.25f * static_cast<float>(layer));
          graphics().drawCh(at, "KoW@|"[(col + row + layer) % 5],
                            static_cast<ko::Color>((col + layer) % 8));
          // The largest pending count seen at any point, for the check at the end.
          most_pending = std::max(most_pending, graphics().getPendingVertexCount());
        }
      }
    }
  });
  // Parts are flushed before the batch exceeds its maximum, never after.
  EXPECT_LE(most_pending, ko::BATCH_VERTICES_MAX);
}
