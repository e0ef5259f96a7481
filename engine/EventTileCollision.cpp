/*
 * Records a collision's position and grid tile, fixed at construction with the
 * TILE_COLLISION_EVENT type and offering no setters.
 */
#include <korvane/EventTileCollision.h>

namespace ko {

EventTileCollision::EventTileCollision(Vector init_position, GridPoint init_tile)
    : position(init_position), tile(init_tile) {
  setType(TILE_COLLISION_EVENT);
}

Vector EventTileCollision::getPosition() const { return position; }
GridPoint EventTileCollision::getTile() const { return tile; }

}  // namespace ko
