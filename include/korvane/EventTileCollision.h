// Handed by the world manager straight to a solid object that moves onto
// a solid tile of the world's tile layer: the position it tried to reach
// and the first solid tile there. A HARD object stays where it was; a SOFT
// one moves on, as with objects.
#pragma once

#include <korvane/Event.h>
#include <korvane/GridPoint.h>
#include <korvane/Vector.h>

namespace ko {

const std::string TILE_COLLISION_EVENT = "ko::tile_collision";

class EventTileCollision : public Event {
 public:
  EventTileCollision(Vector init_position, GridPoint init_tile);

  Vector getPosition() const;
  GridPoint getTile() const;

 private:
  Vector position;
  GridPoint tile;
};

}  // namespace ko
