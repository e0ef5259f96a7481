// The tiles of a frame whose drawing changed since the kept frame,
// gathered into rectangles, with the quads drawn over each rectangle in
// drawing order: what the kept frame redraws, one rectangle at a time,
// cut to it by the scissor. Rectangles rather than tiles, because each is
// a draw of its own. Owned by the kept frame, gathered anew each frame.
#pragma once

#include <SFML/Graphics/VertexArray.hpp>
#include <cstddef>
#include <utility>
#include <vector>

#include "render/ClipSpace.h"

namespace ko {

// Tiles [x0, x1] x [y0, y1]; none when x1 < x0.
struct TileRect {
  int x0, y0, x1, y1;
};

// The pixels of a rectangle of tiles of the given edge, cut to a frame of
// the given size.
PixelRect tilePixels(const TileRect& r, int tile, sf::Vector2u size);

class ChangedTiles {
 public:
  // changed holds a flag per tile, row after row of columns tiles: runs of
  // changed tiles along each row become rectangles, and a run spanning
  // the same columns as one in the row above grows that one downwards.
  void gather(const std::vector<char>& changed, int columns, int rows);
  // Collects, for each rectangle, the quads whose tiles (one TileRect per
  // quad, as laid out in quads) reach into it.
  void collectQuads(const sf::VertexArray& quads, const std::vector<TileRect>& quad_tiles);
  void clear();

  const std::vector<TileRect>& rects() const { return changed_rects; }
  // The quads of every rectangle, one rectangle's after another.
  const sf::VertexArray& redraw() const { return redraw_quads; }
  // The vertices of redraw() that rectangle i holds: first and count.
  std::pair<std::size_t, std::size_t> run(std::size_t i) const { return runs[i]; }

 private:
  int columns = 0;
  std::vector<TileRect> changed_rects;
  // Per tile, the rectangle it belongs to, -1 for none; scratch rows.
  std::vector<int> tile_rect, above, here;
  std::vector<std::vector<std::size_t>> rect_quads;
  std::vector<std::pair<std::size_t, std::size_t>> runs;
  sf::VertexArray redraw_quads{sf::Triangles};
};

}  // namespace ko
