/*
 * Turns per-tile change flags into rectangles of tiles and, for each rectangle, gathers copies of
 * the quads that reach into it, in drawing order. gather() must run first: collectQuads() reads
 * the columns and the per-tile rectangle ids it leaves behind. The results are then read one
 * rectangle at a time, through rects(), redraw() and run(i).
 */
#include "render/ChangedTiles.h"

#include <algorithm>

namespace ko {

PixelRect tilePixels(const TileRect& r, int tile, sf::Vector2u size) {
  // Right and bottom are one past the last tile, cut to the frame: with tile 32, x1 = 2 and a
  // width of 80, right is min(96, 80) = 80.
  return {r.x0 * tile, r.y0 * tile, std::min((r.x1 + 1) * tile, static_cast<int>(size.x)),
          std::min((r.y1 + 1) * tile, static_cast<int>(size.y))};
}

void ChangedTiles::clear() { changed_rects.clear(); }

void ChangedTiles::gather(const std::vector<char>& changed, int tile_columns, int rows) {
  columns = tile_columns;
  changed_rects.clear();
  tile_rect.assign(changed.size(), -1);
  // The rectangle each tile of the row above ended up in, by column.
  above.assign(static_cast<std::size_t>(columns), -1);
  for (int y = 0; y < rows; ++y) {
    here.assign(static_cast<std::size_t>(columns), -1);
    const char* row = &changed[static_cast<std::size_t>(y * columns)];
    for (int x = 0; x < columns;) {
      if (!row[x]) {
        ++x;
        continue;
      }
      int end = x;
      while (end + 1 < columns && row[end + 1]) ++end;
      // Only the rectangle above the run's first column is checked; it grows only when both its
      // ends match. Runs 2..4 in rows 0 and 1 give one rectangle {2, 0, 4, 1}.
      const int up = above[static_cast<std::size_t>(x)];
      int id;
      if (up >= 0 && changed_rects[static_cast<std::size_t>(up)].x0 == x &&
          changed_rects[static_cast<std::size_t>(up)].x1 == end) {
        id = up;
        changed_rects[static_cast<std::size_t>(id)].y1 = y;
      } else {
        id = static_cast<int>(changed_rects.size());
        changed_rects.push_back({x, y, end, y});
      }
      for (int i = x; i <= end; ++i) {
        here[static_cast<std::size_t>(i)] = id;
        tile_rect[static_cast<std::size_t>(y * columns + i)] = id;
      }
      x = end + 1;
    }
    // here is reassigned at the top of each row, so only the swap's new above matters.
    above.swap(here);
  }
}

void ChangedTiles::collectQuads(const sf::VertexArray& quads,
                                const std::vector<TileRect>& quad_tiles) {
  rect_quads.resize(changed_rects.size());
  for (std::vector<std::size_t>& list : rect_quads) list.clear();
  for (std::size_t i = 0; i < quad_tiles.size(); ++i) {
    const TileRect& span = quad_tiles[i];
    for (int y = span.y0; y <= span.y1; ++y) {
      for (int x = span.x0; x <= span.x1; ++x) {
        const int r = tile_rect[static_cast<std::size_t>(y * columns + x)];
        if (r < 0) continue;
        std::vector<std::size_t>& list = rect_quads[static_cast<std::size_t>(r)];
        // Quads are visited in ascending i, so a quad's repeats within one rectangle are
        // consecutive and this check lists it once, keeping drawing order.
        if (list.empty() || list.back() != i) list.push_back(i);
      }
    }
  }
  redraw_quads.clear();
  runs.clear();
  Quad quad;
  for (const std::vector<std::size_t>& list : rect_quads) {
    const std::size_t first = redraw_quads.getVertexCount();
    for (std::size_t i : list) {
      quadAt(quads, i, quad);
      appendQuad(redraw_quads, quad);
    }
    // Every rectangle gets a run, with a count of 0 if no quad reaches it.
    runs.emplace_back(first, redraw_quads.getVertexCount() - first);
  }
}

}  // namespace ko
