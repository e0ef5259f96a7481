// The tile layer in the world, headless: drawn at its altitude and
// scrolled with the view, in the way of solid objects as HARD objects are,
// and a 1,000 x 1,000 map walked across with the view following.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <korvane/EventTileCollision.h>
#include <korvane/GraphicsManager.h>
#include <korvane/Object.h>
#include <korvane/TestKit.h>
#include <korvane/TileLayer.h>
#include <korvane/WorldManager.h>
#include <korvane/utility.h>

namespace {

// A wall ('▓', solid and blocking sight) on the layer's border and on
// every seventh diagonal inside it, which keep clear of the diagonal
// x == y; the rest floor ('.').
ko::TileLayer::Tile tileAt(int x, int y, int width, int height) {
  // The extra "+ 7) % 7" keeps the remainder in 0 to 6 when x - y is negative, because C++ % takes
  // the sign of the left operand. For example, (2, 5) gives -3, then 4, so it is floor, while (5,
  // 2) gives 3, so it is a wall. Any x == y gives 0, so the diagonal is always floor inside the
  // border.
  const bool wall =
      x == 0 || y == 0 || x == width - 1 || y == height - 1 || ((x - y) % 7 + 7) % 7 == 3;
  ko::TileLayer::Tile tile;
  tile.ch = wall ? U'\u2593' : U'.';
  tile.color = wall ? ko::YELLOW : ko::BLUE;
  tile.solid = wall;
  tile.see_through = !wall;
  return tile;
}

// Fills every cell from tileAt, so a test can rebuild the expected tile of any cell by calling
// tileAt with the same width and height.
ko::TileLayer makeLayer(int width, int height) {
  ko::TileLayer layer(width, height);
  for (int y = 0; y < height; y++) {
    for (int x = 0; x < width; x++) layer.setTile(x, y, tileAt(x, y, width, height));
  }
  return layer;
}

// Remembers what the world told it.
class Walker : public ko::Object {
 public:
  // Returns 0 for any other event type. Each tile collision appends the reported cell in arrival
  // order, so a test can read the number of hits or the latest one through back().
  int eventHandler(const ko::Event* p_e) override {
    if (p_e->getType() != ko::TILE_COLLISION_EVENT) return 0;
    const auto* p_collision = dynamic_cast<const ko::EventTileCollision*>(p_e);
    tiles_hit.push_back(p_collision->getTile());
    return 1;
  }
  void draw() override { ko::GraphicsManager::getInstance().drawCh(getPos(), '@', ko::WHITE); }
  std::vector<ko::GridPoint> tiles_hit;
};

class TileLayerKit : public ::testing::Test {
 protected:
  // Clearing DISPLAY first keeps the engine from reaching any X server the run has. A failing
  // startUp is fatal in SetUp, so the test body then never runs.
  void SetUp() override {
    unsetenv("DISPLAY");
    ASSERT_EQ(kit.startUp(), 0);
  }
  ko::TestKit kit;
  ko::WorldManager& world = ko::WorldManager::getInstance();
};

// The layer is 200 x 100 and the view's corner is (50, 30), so view cell (col, row) must show the
// tile at (50 + col, 30 + row). The walker at (52, 31) lands in column 2, row 1.
TEST_F(TileLayerKit, DrawsTheTilesInViewScrolledAndBelowItsAltitudesObjects) {
  ko::TileLayer layer = makeLayer(200, 100);
  world.setBoundary(ko::Box(ko::Vector(), 200, 100));
  world.setView(ko::Box(ko::Vector(50, 30), 80, 24));
  world.setTileLayer(&layer);
  auto* p_walker = new Walker;
  p_walker->setSolidness(ko::SPECTRAL);
  p_walker->setPos(ko::Vector(52, 31));
  // Altitude 0 is the layer's default, as the third test checks, and the expected rows still show
  // '@'. So at equal altitudes the object is drawn over the tile.
  p_walker->setAltitude(0);
  kit.runSteps(1);
  for (int row = 0; row < 24; row++) {
    std::string expected;
    for (int col = 0; col < 80; col++) {
      const bool walker = row == 1 && col == 2;
      expected += ko::codePointToUtf8(walker ? U'@' : tileAt(50 + col, 30 + row, 200, 100).ch);
    }
    ASSERT_EQ(kit.getRowUtf8(row), expected) << "row " << row;
  }
  // Cell (0, 0) shows tile (50, 30). Since 50 - 30 = 20 leaves 6 modulo 7 and the cell is off the
  // border, it is a floor tile, whose colour is expected here.
  EXPECT_EQ(kit.getColor(0, 0), tileAt(50, 30, 200, 100).color);

  // Above the objects' altitude, the tiles cover them.
  ASSERT_EQ(layer.setAltitude(ko::MAX_ALTITUDE), 0);
  kit.runSteps(1);
  EXPECT_EQ(kit.getCell(2, 1).ch, tileAt(52, 31, 200, 100).ch);
  // Only altitudes from 0 to MAX_ALTITUDE are accepted. Each rejected call returns -1 and keeps
  // the last accepted altitude.
  EXPECT_EQ(layer.setAltitude(ko::MAX_ALTITUDE + 1), -1);
  EXPECT_EQ(layer.setAltitude(-1), -1);
  EXPECT_EQ(layer.getAltitude(), ko::MAX_ALTITUDE);

  world.setTileLayer(nullptr);
  kit.runSteps(1);
  EXPECT_EQ(kit.getRow(0), std::string(80, ' '));
}

TEST_F(TileLayerKit, SolidTilesStopHardObjectsAndTellSolidOnes) {
  // Open floor with one solid tile at (5, 5) and one that only blocks
  // sight at (7, 5).
  ko::TileLayer layer(10, 10);
  ko::TileLayer::Tile wall;
  wall.ch = '#';
  wall.solid = true;
  layer.setTile(5, 5, wall);
  ko::TileLayer::Tile curtain;
  curtain.see_through = false;
  layer.setTile(7, 5, curtain);
  world.setTileLayer(&layer);
  // Positions fall in the cell that contains them, so (5.5, 5.9) is in the wall's cell (5, 5). The
  // box offset by (-1, 0) with size 1 x 1, placed at (6, 5), spans x 5 to 6 and so reaches the
  // wall. The 0.9-wide box at (6, 5) spans 6 to 6.9 and does not.
  const struct {
    const char* name;
    ko::Solidness solidness;
    ko::Box box;
    ko::Vector from, to;
    bool moves, told;
  } cases[] = {
      {"hard onto the wall", ko::HARD, ko::Box(), {4, 5}, {5, 5}, false, true},
      {"hard within the wall's cell", ko::HARD, ko::Box(), {4, 5}, {5.5f, 5.9f}, false, true},
      {"hard onto the curtain", ko::HARD, ko::Box(), {6, 5}, {7, 5}, true, false},
      {"hard beside the wall", ko::HARD, ko::Box(), {4, 4}, {4, 5}, true, false},
      {"hard off the layer", ko::HARD, ko::Box(), {0, 0}, {-3, 20}, true, false},
      {"soft onto the wall", ko::SOFT, ko::Box(), {4, 5}, {5, 5}, true, true},
      {"spectral onto the wall", ko::SPECTRAL, ko::Box(), {4, 5}, {5, 5}, true, false},
      {"hard box whose edge meets the wall",
       ko::HARD,
       ko::Box(ko::Vector(-1, 0), 1, 1),
       {7, 5},
       {6, 5},
       false,
       true},
      {"hard box short of the wall",
       ko::HARD,
       ko::Box(ko::Vector(), 0.9f, 0),
       {7, 5},
       {6, 5},
       true,
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto* p_walker = new Walker;
    p_walker->setSolidness(c.solidness);
    p_walker->setBox(c.box);
    p_walker->setPos(c.from);
    // A move that goes through returns 0 and takes the new position. A move blocked by a solid
    // tile returns -1 and keeps the old one. A soft walker moves yet is still told of the wall,
    // while a spectral one is neither stopped nor told.
    EXPECT_EQ(world.moveObject(p_walker, c.to), c.moves ? 0 : -1);
    EXPECT_EQ(p_walker->getPos(), c.moves ? c.to : c.from);
    ASSERT_EQ(p_walker->tiles_hit.size(), c.told ? 1u : 0u);
    if (c.told) {
      EXPECT_EQ(p_walker->tiles_hit[0], (ko::GridPoint{5, 5}));
    }
    delete p_walker;
  }
  // Moved by its velocity, a hard object stops at the wall.
  auto* p_runner = new Walker;
  p_runner->setPos(ko::Vector(2, 5));
  p_runner->setVelocity(ko::Vector(1, 0));
  kit.runSteps(5);
  // The runner keeps its default solidness. Moving 1 cell per step from (2, 5), it reaches 3 and
  // then 4. Every later step would put it on the wall at 5, so after 5 steps it is still at (4,
  // 5).
  EXPECT_EQ(p_runner->getPos(), ko::Vector(4, 5));
}

// No engine is started here, because the layer answers these questions itself. Setting a tile at x
// = 9 (the width) or y = -1 is refused with -1, and reading outside the layer gives a blank,
// non-solid tile.
TEST(TileLayer, RefusesTilesOutsideAndGivesItsSightAndGround) {
  ko::TileLayer layer = makeLayer(9, 6);
  EXPECT_EQ(layer.setTile(9, 0, ko::TileLayer::Tile()), -1);
  EXPECT_EQ(layer.setTile(0, -1, ko::TileLayer::Tile()), -1);
  EXPECT_EQ(layer.getTile(-1, 0).ch, ' ');
  EXPECT_FALSE(layer.getTile(100, 100).solid);
  EXPECT_EQ(layer.getAltitude(), 0);
  const ko::FieldOfView fov = layer.makeFieldOfView();
  const ko::CostGrid costs = layer.makeCostGrid();
  ASSERT_EQ(fov.getWidth(), 9);
  ASSERT_EQ(costs.getHeight(), 6);
  for (int y = 0; y < 6; y++) {
    for (int x = 0; x < 9; x++) {
      EXPECT_EQ(fov.isTransparent(x, y), tileAt(x, y, 9, 6).see_through);
      EXPECT_EQ(costs.getCost(x, y), tileAt(x, y, 9, 6).solid ? 0.0f : 1.0f);
    }
  }
  ko::GridPoint tile{-1, -1};
  EXPECT_FALSE(layer.touchesSolid(ko::Box(ko::Vector(NAN, 2), 1, 1), &tile));
  EXPECT_FALSE(layer.touchesSolid(ko::Box(ko::Vector(1e30f, 2), 1, 1), &tile));
  // The zero-height box from -1e30 across 2e30 covers the whole of row 2. Its solid tiles are at x
  // = 0 (border), 5 (since 5 - 2 = 3) and 8 (border), and the reported cell is (0, 2), the lowest
  // x among them.
  EXPECT_TRUE(layer.touchesSolid(ko::Box(ko::Vector(-1e30f, 2), 2e30f, 0), &tile));
  EXPECT_EQ(tile, (ko::GridPoint{0, 2}));
  EXPECT_EQ(ko::TileLayer(0, 4).getWidth(), 0);
}

// The view follows a walker across a 1,000 x 1,000 map: a million tiles
// the world never counts as objects, drawn and collided with where the
// walker is, far from the origin.
TEST_F(TileLayerKit, AThousandByThousandMapScrollsAndCollidesAsTheViewFollows) {
  const int size = 1000;
  ko::TileLayer layer = makeLayer(size, size);
  world.setBoundary(ko::Box(ko::Vector(), size, size));
  world.setTileLayer(&layer);
  auto* p_walker = new Walker;
  p_walker->setPos(ko::Vector(1, 1));
  p_walker->setVelocity(ko::Vector(1, 1));
  ASSERT_EQ(world.setViewFollowing(p_walker), 0);
  kit.runSteps(size);
  EXPECT_EQ(p_walker->getPos(), ko::Vector(size - 2, size - 2));
  ASSERT_FALSE(p_walker->tiles_hit.empty());
  EXPECT_EQ(p_walker->tiles_hit.back(), (ko::GridPoint{size - 1, size - 1}));
  EXPECT_EQ(world.getAllObjects(true).getCount(), 1);
  const ko::Vector corner = world.getView().getCorner();
  // The view stays inside the 1,000 x 1,000 boundary, so its 80 x 24 box ends at the map's edge
  // with corner (920, 976). The walker at (998, 998) therefore shows in column 78, row 22.
  EXPECT_EQ(corner, ko::Vector(size - 80, size - 24));
  for (int row = 0; row < 24; row++) {
    std::string expected;
    for (int col = 0; col < 80; col++) {
      const bool walker = row == 22 && col == 78;
      expected += ko::codePointToUtf8(
          walker ? U'@' : tileAt(size - 80 + col, size - 24 + row, size, size).ch);
    }
    ASSERT_EQ(kit.getRowUtf8(row), expected) << "row " << row;
  }
}

}  // namespace
