// Owns every object in the world: moves them with collision and out-of-world
// events, deletes the ones marked for deletion at the end of each update,
// draws them layer by layer and keeps the view. Holds the interests in every
// event type that the game and input managers do not own.
// An object made while the world is full (MAX_OBJECTS_NUM active objects) is
// refused: it is logged once and deleted at the end of the current step, as
// if marked for deletion, so that game code may use it until then.
#pragma once

#include <vector>

#include <korvane/Box.h>
#include <korvane/Manager.h>
#include <korvane/ObjectList.h>
#include <korvane/SceneGraph.h>
#include <korvane/Vector.h>

namespace ko {

class Object;
class TileLayer;

const std::string WORLD_MANAGER = "ko::world_manager";

class WorldManager : public Manager {
 public:
  static WorldManager& getInstance();
  WorldManager(const WorldManager&) = delete;
  void operator=(const WorldManager&) = delete;

  int startUp() override;
  // Deletes every object: the active ones first, then the rest.
  void shutDown() override;

  // Called by the object constructor and destructor only; -1 when the scene
  // graph reports a failure. An object that insertObject refused is deleted
  // at the end of the current update, or at shutdown.
  int insertObject(Object* p_o);
  int removeObject(Object* p_o);

  // Active objects, followed by the inactive ones when inactive is true.
  ObjectList getAllObjects(bool inactive = false) const;

  // Queues p_o for deletion at the end of the current update; 0 if queued or
  // already queued, -1 if the queue is full.
  int markForDelete(Object* p_o);

  void update();
  void draw();

  // The active solid objects (other than p_o) that p_o would touch at
  // where, in solid-list order.
  ObjectList isCollision(const Object* p_o, Vector where) const;
  // 0 when moved, -1 when a hard object blocked a hard mover.
  int moveObject(Object* p_o, Vector where);

  Box getBoundary() const;
  void setBoundary(Box new_boundary);
  Box getView() const;
  void setView(Box new_view);
  // Centres the view on where, kept inside the boundary.
  void setViewPosition(Vector where);
  // Follows p_new_view_following (null stops following); -1 if it is not an
  // active object in the world.
  int setViewFollowing(Object* p_new_view_following);

  SceneGraph& getSceneGraph();

  // The map drawn with the world and in the way of solid objects (see
  // TileLayer), or null for none (the default; shutDown sets it back).
  // Non-owning: the game keeps the layer alive while it is set.
  void setTileLayer(TileLayer* p_new_tile_layer);
  TileLayer* getTileLayer() const;

 private:
  WorldManager();
  void deleteMarkedObjects();
  void refuse(Object* p_o);
  void deleteRefusedObjects();

  static const int NOT_WALKING = -1;

  ObjectList deletion_list;
  Box boundary;
  Box view;
  Object* p_view_following;
  TileLayer* p_tile_layer;  // Non-owning.
  SceneGraph scene_graph;
  // Position of the deletion walk in deletion_list, or NOT_WALKING.
  int deletion_walk_index;
  // Objects that the scene graph could not take, in the order made; owned
  // like the rest. Not an ObjectList: it must never be full itself.
  std::vector<Object*> refused_objects;
  // The first refusal is logged; a world that stays full would fill the log.
  bool refusal_logged;
};

}  // namespace ko
