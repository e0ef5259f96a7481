// A map drawn as part of the world without an object per cell: a grid of
// tiles, each a character in a colour that is solid or not and see-through
// or not. Tile (x, y) covers the world from (x, y) up to (x + 1, y + 1),
// and is drawn at world position (x, y), scrolled with the view. The game
// owns the layer and hands it to the world (WorldManager::setTileLayer),
// which draws it at its altitude, below the objects of that altitude, and
// stops solid objects at its solid tiles as at HARD objects. It must
// outlive its place in the world, or be taken out first.
#pragma once

#include <vector>

#include <korvane/Box.h>
#include <korvane/Color.h>
#include <korvane/CostGrid.h>
#include <korvane/FieldOfView.h>
#include <korvane/GridPoint.h>
#include <korvane/Ink.h>

namespace ko {

class TileLayer {
 public:
  struct Tile {
    // A code point, box-drawing and the like included; a space draws
    // nothing.
    char32_t ch = U' ';
    // The colour type of the drawing calls: a named colour, or any RGB
    // colour with a box colour of its own if wanted.
    Ink color = COLOR_DEFAULT;
    bool solid = false;
    bool see_through = true;
  };

  // Every tile blank (a space, not solid, see-through); a size below 1
  // makes an empty layer. Altitude 0 (the ground) unless set.
  TileLayer(int init_width, int init_height);

  int getWidth() const;
  int getHeight() const;
  bool contains(int x, int y) const;

  // Returns 0 on success, -1 if the tile is outside the layer.
  int setTile(int x, int y, const Tile& tile);
  // A blank tile outside the layer.
  Tile getTile(int x, int y) const;

  // Returns 0 on success, -1 if the altitude is outside 0..MAX_ALTITUDE
  // (nothing changes).
  int setAltitude(int new_altitude);
  int getAltitude() const;

  // Draws the tiles within the world's view, through the graphics
  // manager; the world calls it each frame once the layer is set.
  void draw() const;

  // Whether a box in world coordinates touches a solid tile (its edges
  // count, as between objects); *p_tile is then the first such tile, row
  // by row, when given.
  bool touchesSolid(const Box& world_box, GridPoint* p_tile = nullptr) const;

  // The layer's sight and ground for the grid tools: what blocks sight,
  // and a cost of 1 per open tile and 0 per solid one.
  FieldOfView makeFieldOfView() const;
  CostGrid makeCostGrid() const;

 private:
  int width, height;
  int altitude;
  std::vector<Tile> tiles;
};

}  // namespace ko
