/*
 * A grid of tiles stored row by row in one vector, drawn at one altitude, tested against boxes for
 * solid tiles, and copied into a field-of-view or a path-cost grid. Reads and writes of single
 * cells go through contains(), so a cell outside the grid reads as a default Tile and cannot be
 * written. Drawing is limited to the cells inside the view that WorldManager holds.
 */
#include <korvane/TileLayer.h>

#include <algorithm>
#include <cmath>

#include <korvane/GraphicsManager.h>
#include <korvane/SceneGraph.h>
#include <korvane/WorldManager.h>

namespace ko {

TileLayer::TileLayer(int init_width, int init_height)
    : width(std::max(init_width, 0)), height(std::max(init_height, 0)), altitude(0) {
  // A grid with no columns or no rows becomes 0 by 0, so both sizes agree with the tile count; 5
  // by 0 becomes 0 by 0.
  if (width == 0 || height == 0) width = height = 0;
  tiles.resize(static_cast<std::size_t>(width) * height);
}

int TileLayer::getWidth() const { return width; }
int TileLayer::getHeight() const { return height; }

bool TileLayer::contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }

// Returns -1 and changes nothing outside the grid; cell (x, y) is index y * width + x, so (3, 2)
// on a 10-wide layer is index 23.
int TileLayer::setTile(int x, int y, const Tile& tile) {
  if (!contains(x, y)) return -1;
  tiles[static_cast<std::size_t>(y) * width + x] = tile;
  return 0;
}

TileLayer::Tile TileLayer::getTile(int x, int y) const {
  if (!contains(x, y)) return Tile();
  return tiles[static_cast<std::size_t>(y) * width + x];
}

// Altitudes 0 to MAX_ALTITUDE inclusive are accepted; any other value returns -1 and keeps the old
// altitude.
int TileLayer::setAltitude(int new_altitude) {
  if (new_altitude < 0 || new_altitude > MAX_ALTITUDE) return -1;
  altitude = new_altitude;
  return 0;
}

int TileLayer::getAltitude() const { return altitude; }

// Only the tiles the view shows are visited, so that the cost of a frame
// does not grow with the map.
void TileLayer::draw() const {
  const Box view = WorldManager::getInstance().getView();
  const Vector corner = view.getCorner();
  // The near edge is floored and the far edge ceiled, then both are clamped to the grid; a view at
  // x 2.5 spanning 10 columns on a 20-wide layer visits columns 2 to 13.
  const int left = std::max(0, static_cast<int>(std::floor(corner.x)));
  const int top = std::max(0, static_cast<int>(std::floor(corner.y)));
  const int right =
      std::min(width - 1, static_cast<int>(std::ceil(corner.x + view.getHorizontal())));
  const int bottom =
      std::min(height - 1, static_cast<int>(std::ceil(corner.y + view.getVertical())));
  const GraphicsManager& graphics = GraphicsManager::getInstance();
  for (int y = top; y <= bottom; y++) {
    const Tile* p_row = &tiles[static_cast<std::size_t>(y) * width];
    for (int x = left; x <= right; x++) {
      if (p_row[x].ch == U' ') continue;
      graphics.drawWCh(Vector(static_cast<float>(x), static_cast<float>(y)),
                       static_cast<wchar_t>(p_row[x].ch), p_row[x].color);
    }
  }
}

bool TileLayer::touchesSolid(const Box& world_box, GridPoint* p_tile) const {
  const Vector corner = world_box.getCorner();
  const float far_x = corner.x + world_box.getHorizontal();
  const float far_y = corner.y + world_box.getVertical();
  // With a NaN edge every comparison below would be false, so such a box is reported as touching
  // nothing.
  if (std::isnan(corner.x) || std::isnan(corner.y) || std::isnan(far_x) || std::isnan(far_y)) {
    return false;
  }
  // Clamped while still a float: a box far off the map must not overflow
  // an int.
  auto column = [](float at, int size) {
    // Out-of-range values become -1 or size while still floats, before the cast; a corner at -1e20
    // gives -1, which the max below raises to 0.
    if (!(at > -1.0f)) return -1;
    if (!(at < static_cast<float>(size))) return size;
    return static_cast<int>(std::floor(at));
  };
  // A box wholly off one side gives left > right or top > bottom, so the loops do not run; a far_x
  // of -3 gives right -1.
  const int left = std::max(0, column(corner.x, width));
  const int right = std::min(width - 1, column(far_x, width));
  const int top = std::max(0, column(corner.y, height));
  const int bottom = std::min(height - 1, column(far_y, height));
  for (int y = top; y <= bottom; y++) {
    for (int x = left; x <= right; x++) {
      if (!tiles[static_cast<std::size_t>(y) * width + x].solid) continue;
      // The first solid tile in row order is reported: the top row first, then the leftmost.
      if (p_tile) *p_tile = {x, y};
      return true;
    }
  }
  return false;
}

FieldOfView TileLayer::makeFieldOfView() const {
  FieldOfView fov(width, height);
  for (int y = 0; y < height; y++) {
    for (int x = 0; x < width; x++) fov.setTransparent(x, y, getTile(x, y).see_through);
  }
  return fov;
}

CostGrid TileLayer::makeCostGrid() const {
  CostGrid costs(width, height);
  for (int y = 0; y < height; y++) {
    // Solid tiles get cost 0, every other tile 1.
    for (int x = 0; x < width; x++) costs.setCost(x, y, getTile(x, y).solid ? 0.0f : 1.0f);
  }
  return costs;
}

}  // namespace ko
