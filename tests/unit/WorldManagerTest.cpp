/*
 * Checks the world singleton through its public calls: moves that collide or leave the boundary,
 * motion by velocity on update, deletion deferred to the end of an update, the view following an
 * object, drawing by altitude, shutdown, and the cap on how many objects it holds. Constructing an
 * object is enough to put it in the world, and it leaves only by markForDelete followed by update,
 * or by shutDown. Several tests leave objects or a changed boundary behind, while others expect an
 * empty world whose boundary and view are screen-sized.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <korvane/EventCollision.h>
#include <korvane/EventOut.h>
#include <korvane/GraphicsManager.h>
#include <korvane/ObjectListIterator.h>
#include <korvane/ViewObject.h>
#include <korvane/WorldManager.h>
#include "RecordingObject.h"
#include "TestSupport.h"

using ko_test::makeBoxObject;
using ko_test::RecordingObject;

namespace {

// Every call reaches the same instance, so whatever one test sets stays until something resets it.
ko::WorldManager& world() { return ko::WorldManager::getInstance(); }

// Counts its draws, to show that a view object is drawn whatever its position.
class RecordingView : public ko::ViewObject {
 public:
  int draws = 0;
  void draw() override { ++draws; }
};

// Knows which of its kind are alive, so that a test sees what the world
// deleted and that its lists hold nothing else.
class LiveObject : public ko::Object {
 public:
  // Addresses of every LiveObject constructed and not yet destroyed; being static, it spans all
  // tests in the program.
  static std::set<const ko::Object*> alive;
  LiveObject() { alive.insert(this); }
  ~LiveObject() override { alive.erase(this); }
};
std::set<const ko::Object*> LiveObject::alive;

// The pointers are not owned here: the world deletes the objects it accepted and, as the capacity
// tests check, the ones it refused too.
std::vector<LiveObject*> makeLiveObjects(int count) {
  std::vector<LiveObject*> made;
  for (int i = 0; i < count; ++i) made.push_back(new LiveObject);
  return made;
}

// Every entry of the list is a live object.
void expectAllAlive(const ko::ObjectList& list, const std::string& which) {
  SCOPED_TRACE(which);
  // An entry missing from alive is either an object the world already deleted or one of another
  // kind; ASSERT leaves only this helper, not the calling test.
  for (ko::ObjectListIterator it(&list); !it.isDone(); it.next()) {
    ASSERT_EQ(LiveObject::alive.count(it.currentObject()), 1u);
  }
}

// Lets a test check that a message was logged exactly once, counting across the whole log.
int linesContaining(const std::string& text) {
  const std::vector<std::string> lines = ko_test::logLines();
  return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
    return line.find(text) != std::string::npos;
  }));
}

}  // namespace

TEST(WorldManager, HardBlocksHardAndEveryCollisionIsReportedToBoth) {
  struct Case {
    ko::Solidness mover, other;
    int expected_result;
  };
  // Only a hard mover into a hard object is refused with -1 and stays where it was; in every case
  // both parties see one collision, with the mover as the first object.
  const Case cases[] = {
      {ko::HARD, ko::HARD, -1},
      {ko::HARD, ko::SOFT, 0},
      {ko::SOFT, ko::HARD, 0},
      {ko::SOFT, ko::SOFT, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.mover) + " into " + std::to_string(c.other));
    // Boxes one cell wide: at the target the mover spans x 5 to 6 and the other starts at 6.
    RecordingObject* p_mover = makeBoxObject(ko::Vector(0, 0), 1, 1, c.mover);
    RecordingObject* p_other = makeBoxObject(ko::Vector(6, 0), 1, 1, c.other);
    const ko::Vector target(5, 0);  // boxes that only touch collide
    EXPECT_EQ(world().moveObject(p_mover, target), c.expected_result);
    EXPECT_EQ(p_mover->getPos(), c.expected_result == 0 ? target : ko::Vector(0, 0));
    for (RecordingObject* p_party : {p_mover, p_other}) {
      ASSERT_EQ(p_party->count(ko::COLLISION_EVENT), 1);
      EXPECT_EQ(p_party->seen.back().p_obj1, p_mover);
      EXPECT_EQ(p_party->seen.back().p_obj2, p_other);
      EXPECT_EQ(p_party->seen.back().position, target);
    }
    // Deletion happens only at the update, so the next case starts without this pair.
    world().markForDelete(p_mover);
    world().markForDelete(p_other);
    world().update();
  }
}

TEST(WorldManager, SpectralMoversAndInactiveObjectsNeverCollide) {
  RecordingObject* p_ghost = makeBoxObject(ko::Vector(0, 0), 1, 1, ko::SPECTRAL);
  RecordingObject* p_wall = makeBoxObject(ko::Vector(5, 0), 1, 1, ko::HARD);
  // The ghost lands on the wall, yet neither party is told of a collision.
  EXPECT_EQ(world().moveObject(p_ghost, ko::Vector(5, 0)), 0);
  EXPECT_EQ(p_wall->count(ko::COLLISION_EVENT), 0);

  RecordingObject* p_mover = makeBoxObject(ko::Vector(0, 3), 1, 1, ko::HARD);
  p_wall->setIsActive(false);
  // The mover lands on the inactive hard wall and the move is still allowed.
  EXPECT_EQ(world().moveObject(p_mover, ko::Vector(5, 0)), 0);
  EXPECT_EQ(p_mover->count(ko::COLLISION_EVENT), 0);
}

TEST(WorldManager, AllCollisionsAreReportedBeforeTheMoveIsRefused) {
  RecordingObject* p_mover = makeBoxObject(ko::Vector(0, 0), 1, 1, ko::HARD);
  RecordingObject* p_hard = makeBoxObject(ko::Vector(10, 0), 1, 1, ko::HARD);
  RecordingObject* p_soft = makeBoxObject(ko::Vector(10, 0.5f), 1, 1, ko::SOFT);
  // Both the hard and the soft object overlap the target. The refusal comes only after both are
  // reported, and the hard one comes first, having been made first.
  EXPECT_EQ(world().moveObject(p_mover, ko::Vector(10, 0)), -1);
  EXPECT_EQ(p_mover->count(ko::COLLISION_EVENT), 2);
  EXPECT_EQ(p_hard->count(ko::COLLISION_EVENT), 1);
  EXPECT_EQ(p_soft->count(ko::COLLISION_EVENT), 1);
  EXPECT_EQ(p_mover->seen[0].p_obj2, p_hard);  // solid-list order
  EXPECT_EQ(p_mover->seen[1].p_obj2, p_soft);
}

TEST(WorldManager, OutEventsOnlyWhenCrossingTheBoundary) {
  RecordingObject* p_o = makeBoxObject(ko::Vector(79, 10), 1, 1, ko::SPECTRAL);
  // Only the position counts, not the box. At (80,10) there is no event; (81,10) is outside;
  // (82,10) stays outside and adds none; after the return, (79,-0.5) leaves again.
  const std::vector<std::pair<ko::Vector, int>> moves = {
      {{80, 10}, 0}, {{81, 10}, 1}, {{82, 10}, 1}, {{79, 10}, 1}, {{79, -0.5f}, 2}};
  for (const auto& move : moves) {
    world().moveObject(p_o, move.first);
    EXPECT_EQ(p_o->count(ko::OUT_EVENT), move.second) << move.first.x << "," << move.first.y;
  }
  RecordingObject* p_falling = makeBoxObject(ko::Vector(10, -3), 1, 1, ko::SPECTRAL);
  p_falling->setVelocity(ko::Vector(0, 1));
  // It starts outside at y -3 and moves one cell per update to y 2; entering the boundary never
  // gives an out event.
  for (int i = 0; i < 5; ++i) world().update();
  EXPECT_EQ(p_falling->getPos(), ko::Vector(10, 2));
  EXPECT_EQ(p_falling->count(ko::OUT_EVENT), 0);
}

TEST(WorldManager, UpdateMovesOnlyObjectsWithVelocityInactiveOnesToo) {
  RecordingObject* p_still = makeBoxObject(ko::Vector(5, 5), 1, 1);
  RecordingObject* p_runner = makeBoxObject(ko::Vector(3, 5), 1, 1);
  RecordingObject* p_sleeper = makeBoxObject(ko::Vector(20, 5), 1, 1);
  p_runner->setVelocity(ko::Vector(1, 0));
  p_sleeper->setVelocity(ko::Vector(0, 1));
  p_sleeper->setIsActive(false);
  world().update();
  // At x 4 the runner would touch the still box at 5, and both are hard by default, so it stays at
  // 3.
  EXPECT_EQ(p_runner->getPos(), ko::Vector(3, 5));  // blocked by the still object
  EXPECT_EQ(p_still->count(ko::COLLISION_EVENT), 1);
  // Inactive, yet still moved by its velocity.
  EXPECT_EQ(p_sleeper->getPos(), ko::Vector(20, 6));
}

TEST(WorldManager, DeferredDeletionHandlesRepeatsAndChains) {
  int destroyed = 0;
  auto* p_twice = new RecordingObject;
  p_twice->on_destroy = [&] { ++destroyed; };
  auto* p_second = new RecordingObject;
  p_second->on_destroy = [&] { ++destroyed; };
  auto* p_first = new RecordingObject;
  // A destructor that marks another object, itself again, and creates and
  // marks a new object: all are handled in the same pass.
  p_first->on_destroy = [&] {
    ++destroyed;
    world().markForDelete(p_second);
    world().markForDelete(p_first);
    auto* p_newborn = new RecordingObject;
    p_newborn->on_destroy = [&] { ++destroyed; };
    world().markForDelete(p_newborn);
  };
  // Marking twice succeeds both times but deletes only once. The four deletions are twice, first,
  // second and the newborn, though first marks itself again from its own destructor.
  EXPECT_EQ(world().markForDelete(p_twice), 0);
  EXPECT_EQ(world().markForDelete(p_twice), 0);
  world().markForDelete(p_first);
  world().update();
  EXPECT_EQ(destroyed, 4);
  EXPECT_TRUE(world().getAllObjects(true).isEmpty());
}

TEST(WorldManager, AnObjectAtAReusedAddressCanStillBeMarked) {
  // The allocator may hand a freed object's address to one created later in
  // the same deletion pass; marking that new object must still delete it.
  int destroyed = 0;
  std::vector<RecordingObject*> doomed;
  for (int i = 0; i < 8; ++i) doomed.push_back(new RecordingObject);
  RecordingObject* p_last = doomed.back();
  p_last->on_destroy = [&] {
    for (int i = 0; i < 8; ++i) {
      auto* p_new = new RecordingObject;
      p_new->on_destroy = [&] { ++destroyed; };
      world().markForDelete(p_new);
    }
  };
  // When the last object is destroyed, it makes eight more, each of which may take a freed
  // address; all eight must still be deleted in this pass.
  for (RecordingObject* p_o : doomed) world().markForDelete(p_o);
  world().update();
  EXPECT_EQ(destroyed, 8);
  EXPECT_TRUE(world().getAllObjects(true).isEmpty());
}

TEST(WorldManager, MarkedObjectsStillMoveAndCollideUntilTheEndOfTheUpdate) {
  RecordingObject* p_marked = makeBoxObject(ko::Vector(0, 0), 1, 1);
  RecordingObject* p_mover = makeBoxObject(ko::Vector(3, 0), 1, 1);
  p_marked->setVelocity(ko::Vector(1, 0));
  p_mover->setVelocity(ko::Vector(-1, 0));
  // Marked, yet it still moves and collides until this update ends, and only then goes.
  world().markForDelete(p_marked);
  world().update();
  EXPECT_EQ(p_mover->count(ko::COLLISION_EVENT), 1);
  EXPECT_EQ(world().getAllObjects(true).getCount(), 1);
}

TEST(WorldManager, ViewFollowingKeepsTheViewInsideTheBoundary) {
  world().setBoundary(ko::Box(ko::Vector(), 200, 50));
  world().setView(ko::Box(ko::Vector(), 80, 24));
  RecordingObject* p_o = makeBoxObject(ko::Vector(100, 30), 1, 1, ko::SPECTRAL);
  ASSERT_EQ(world().setViewFollowing(p_o), 0);
  // The view centres on the object: 100-40 and 30-12 give (60,18). At (190,45) the corner clamps
  // to 200-80 and 50-24, giving (120,26).
  EXPECT_EQ(world().getView().getCorner(), ko::Vector(60, 18));
  world().moveObject(p_o, ko::Vector(190, 45));
  EXPECT_EQ(world().getView().getCorner(), ko::Vector(120, 26));
  world().moveObject(p_o, ko::Vector(10, 5));
  EXPECT_EQ(world().getView().getCorner(), ko::Vector(0, 0));
  world().moveObject(p_o, ko::Vector(100.7f, 30.2f));
  // The corner sits on whole cells: 60.7 and 18.2 give 60 and 18.
  EXPECT_EQ(world().getView().getCorner(), ko::Vector(60, 18));

  EXPECT_EQ(world().setViewFollowing(nullptr), 0);
  world().moveObject(p_o, ko::Vector(10, 5));
  // Following stopped, so the view stays where it last was.
  EXPECT_EQ(world().getView().getCorner(), ko::Vector(60, 18));
  p_o->setIsActive(false);
  // An inactive object cannot be followed.
  EXPECT_EQ(world().setViewFollowing(p_o), -1);
}

TEST(WorldManager, AScreenSizedWorldNeverScrolls) {
  RecordingObject* p_o = makeBoxObject(ko::Vector(40, 12), 1, 1, ko::SPECTRAL);
  world().setViewFollowing(p_o);
  for (ko::Vector where : {ko::Vector(79, 23), ko::Vector(0, 0), ko::Vector(200, -40)}) {
    world().moveObject(p_o, where);
    // Boundary and view are the same size, so the corner stays at the origin even for positions
    // outside.
    EXPECT_EQ(world().getView().getCorner(), ko::Vector(0, 0));
  }
}

TEST(WorldManager, DeletingTheFollowedObjectForgetsIt) {
  world().setBoundary(ko::Box(ko::Vector(), 200, 50));
  RecordingObject* p_o = makeBoxObject(ko::Vector(100, 30), 1, 1, ko::SPECTRAL);
  world().setViewFollowing(p_o);
  world().markForDelete(p_o);
  world().update();
  // Whatever object comes next, at whatever address, is not followed.
  for (int i = 0; i < 4; ++i) {
    RecordingObject* p_next = makeBoxObject(ko::Vector(10, 5), 1, 1, ko::SPECTRAL);
    world().moveObject(p_next, ko::Vector(150, 40));
    // Following p_next would move the corner; it stays where p_o left it.
    EXPECT_EQ(world().getView().getCorner(), ko::Vector(60, 18));
  }
}

TEST(WorldManager, DrawsLayersInOrderAndSkipsWhatIsOutOfView) {
  std::string order;
  auto make = [&](const char* name, int altitude, ko::Vector pos) {
    RecordingObject* p_o = makeBoxObject(pos, 1, 1, ko::SPECTRAL);
    p_o->setAltitude(altitude);
    p_o->on_draw = [&order, name] { order += name; };
    return p_o;
  };
  make("c", 3, ko::Vector(1, 1));
  make("a", 0, ko::Vector(2, 2));
  // Altitude goes up, and within one altitude objects come in the order they were made. A box
  // touching the view's corner counts as in view, and x is skipped.
  make("b", 0, ko::Vector(80, 24));    // touches the view's corner
  make("x", 1, ko::Vector(200, 200));  // out of view
  world().draw();
  EXPECT_EQ(order, "abc");

  // A view object is drawn even at (500,500), and the world objects are drawn again.
  auto* p_hud = new RecordingView;  // drawn wherever its position lies
  p_hud->setPosition(ko::Vector(500, 500));
  world().draw();
  EXPECT_EQ(p_hud->draws, 1);
  EXPECT_EQ(order, "abcabc");
}

TEST(WorldManager, ShutDownDeletesEveryObjectAndResetsTheWorld) {
  std::string destroyed;
  auto* p_active = new RecordingObject;
  auto* p_inactive = new RecordingObject;
  p_inactive->setIsActive(false);
  p_inactive->on_destroy = [&] { destroyed += "i"; };
  // An object created by a destructor during the shutdown goes too.
  p_active->on_destroy = [&] {
    destroyed += "a";
    (new RecordingObject)->on_destroy = [&] { destroyed += "n"; };
  };
  world().setBoundary(ko::Box(ko::Vector(3, 3), 200, 50));
  world().shutDown();
  world().shutDown();
  // Active, then the newborn made during shutdown, then inactive; the second shutDown finds
  // nothing to delete.
  EXPECT_EQ(destroyed, "ani");
  EXPECT_TRUE(world().getAllObjects(true).isEmpty());
  const ko::GraphicsManager& graphics = ko::GraphicsManager::getInstance();
  const ko::Box screen(ko::Vector(), static_cast<float>(graphics.getHorizontal()),
                       static_cast<float>(graphics.getVertical()));
  // Boundary and view return to the screen's size, undoing the boundary set above.
  EXPECT_EQ(world().getBoundary(), screen);
  EXPECT_EQ(world().getView(), screen);
}

TEST(WorldManager, ObjectsBeyondItsCapacityAreLoggedOnceAndDeletedAtTheEndOfTheStep) {
  const int extra = 1000;
  ASSERT_EQ(linesContaining("the world is full"), 0);
  std::vector<LiveObject*> made = makeLiveObjects(ko::MAX_OBJECTS_NUM + extra);
  // Objects past MAX_OBJECTS_NUM are refused and logged once. Here they are changed in ways that
  // could put them into the scene graph's lists, and the checks below find none of them there
  // after the update.
  EXPECT_EQ(world().getAllObjects(true).getCount(), ko::MAX_OBJECTS_NUM);
  EXPECT_EQ(linesContaining("the world is full"), 1);
  // Until the end of the step game code may still use what it made, even
  // when an object set inactive leaves room that a refused one could take.
  made.front()->setIsActive(false);
  LiveObject* p_slipped_solid = made.back();
  p_slipped_solid->setSolidness(ko::SPECTRAL);
  p_slipped_solid->setSolidness(ko::HARD);
  p_slipped_solid->setPos(ko::Vector(10, 10));
  LiveObject* p_slipped_active = made[made.size() - 2];
  p_slipped_active->setIsActive(false);
  p_slipped_active->setIsActive(true);
  p_slipped_active->setAltitude(4);
  world().update();
  EXPECT_EQ(LiveObject::alive.size(), static_cast<size_t>(ko::MAX_OBJECTS_NUM));
  const ko::SceneGraph& graph = world().getSceneGraph();
  expectAllAlive(world().getAllObjects(true), "all objects");
  expectAllAlive(graph.solidObjects(), "solid objects");
  for (int altitude = 0; altitude <= ko::MAX_ALTITUDE; ++altitude) {
    expectAllAlive(graph.visibleObjects(altitude), "altitude " + std::to_string(altitude));
  }
  // Once there is room, new objects are taken again.
  world().markForDelete(made[1]);
  world().update();
  auto* p_welcome = new LiveObject;
  world().update();
  EXPECT_EQ(LiveObject::alive.count(p_welcome), 1u);
  EXPECT_EQ(linesContaining("the world is full"), 1);
}

TEST(WorldManager, ShutDownDeletesObjectsThatTheFullWorldRefused) {
  makeLiveObjects(ko::MAX_OBJECTS_NUM + 3);
  world().shutDown();
  // Refused objects go at shutdown too; this also needs every LiveObject from earlier tests
  // already gone.
  EXPECT_TRUE(LiveObject::alive.empty());
}
