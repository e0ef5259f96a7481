// The changed tiles of a kept frame, gathered into the rectangles it
// redraws one by one under the scissor, and the quads each one needs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/ChangedTiles.h"

namespace {

// A map of tiles, one string per row, 'x' where a tile changed.
std::vector<char> tiles(const std::vector<std::string>& rows) {
  std::vector<char> flags;
  for (const std::string& row : rows) {
    for (char c : row) flags.push_back(c == 'x');
  }
  return flags;
}

std::string describe(const std::vector<ko::TileRect>& rects) {
  std::string text;
  for (const ko::TileRect& r : rects) {
    text += "[" + std::to_string(r.x0) + "," + std::to_string(r.y0) + " " + std::to_string(r.x1) +
            "," + std::to_string(r.y1) + "]";
  }
  return text;
}

// A quad of a given colour, the red channel telling quads apart.
void appendMarked(sf::VertexArray& quads, int mark) {
  ko::Quad quad;
  for (sf::Vertex& v : quad) v.color = sf::Color(static_cast<sf::Uint8>(mark), 0, 0);
  ko::appendQuad(quads, quad);
}

// The marks of the quads rectangle i redraws, in order.
std::vector<int> marksOf(const ko::ChangedTiles& changed, std::size_t i) {
  std::vector<int> marks;
  const auto run = changed.run(i);
  for (std::size_t v = run.first; v < run.first + run.second; v += ko::VERTICES_PER_QUAD) {
    marks.push_back(changed.redraw()[v].color.r);
  }
  return marks;
}

}  // namespace

TEST(ChangedTiles, GathersRunsAlongRowsAndGrowsThemDownwards) {
  const struct {
    const char* name;
    std::vector<std::string> map;
    std::string rects;
  } cases[] = {
      {"nothing changed", {"....", "...."}, ""},
      {"one tile", {"....", "..x."}, "[2,1 2,1]"},
      {"a run along a row", {".xxx", "...."}, "[1,0 3,0]"},
      {"the same run in rows below", {".xx.", ".xx.", ".xx."}, "[1,0 2,2]"},
      {"a wider run below starts anew", {".x..", ".xx."}, "[1,0 1,0][1,1 2,1]"},
      {"two runs in a row", {"x..x", "x..x"}, "[0,0 0,1][3,0 3,1]"},
      {"a gap between rows", {"xx..", "....", "xx.."}, "[0,0 1,0][0,2 1,2]"},
      {"every tile", {"xxx", "xxx"}, "[0,0 2,1]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ko::ChangedTiles changed;
    const int columns = static_cast<int>(c.map[0].size());
    changed.gather(tiles(c.map), columns, static_cast<int>(c.map.size()));
    EXPECT_EQ(describe(changed.rects()), c.rects);
  }
}

TEST(ChangedTiles, EachRectangleGetsEveryQuadOverItInDrawingOrder) {
  // Two rectangles: the left column, and the tile at (3, 1).
  ko::ChangedTiles changed;
  changed.gather(tiles({"x...", "x..x"}), 4, 2);
  ASSERT_EQ(describe(changed.rects()), "[0,0 0,1][3,1 3,1]");
  sf::VertexArray quads(sf::Triangles);
  std::vector<ko::TileRect> spans;
  const auto add = [&](int mark, ko::TileRect span) {
    appendMarked(quads, mark);
    spans.push_back(span);
  };
  add(1, {0, 0, 0, 0});    // in the first only
  add(2, {1, 0, 2, 1});    // over unchanged tiles only
  add(3, {0, 1, 3, 1});    // across both, drawn in each
  add(4, {0, 0, -1, -1});  // off the frame
  add(5, {3, 1, 3, 1});    // in the second only
  add(6, {0, 0, 0, 1});    // twice over the first, drawn once
  changed.collectQuads(quads, spans);
  EXPECT_EQ(marksOf(changed, 0), (std::vector<int>{1, 3, 6}));
  EXPECT_EQ(marksOf(changed, 1), (std::vector<int>{3, 5}));

  // Gathered again, nothing is left of the last frame.
  changed.gather(tiles({"....", ".x.."}), 4, 2);
  changed.collectQuads(quads, spans);
  ASSERT_EQ(describe(changed.rects()), "[1,1 1,1]");
  EXPECT_EQ(marksOf(changed, 0), (std::vector<int>{2, 3}));
}

TEST(ChangedTiles, TilePixelsAreCutToTheFrame) {
  const sf::Vector2u size(40, 20);
  const ko::PixelRect inside = ko::tilePixels({0, 0, 1, 0}, 16, size);
  EXPECT_EQ(inside.left, 0);
  EXPECT_EQ(inside.right, 32);
  EXPECT_EQ(inside.bottom, 16);
  const ko::PixelRect edge = ko::tilePixels({2, 1, 2, 1}, 16, size);
  EXPECT_EQ(edge.left, 32);
  EXPECT_EQ(edge.top, 16);
  EXPECT_EQ(edge.right, 40);
  EXPECT_EQ(edge.bottom, 20);
}
