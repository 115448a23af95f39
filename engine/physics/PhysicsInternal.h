#pragma once

// Private to engine/physics: the Box2D side of Physics2D, Rigidbody2D and the colliders.
// Game code and public headers never include this file.

#include <box2d/b2_distance.h>
#include <box2d/b2_dynamic_tree.h>
#include <box2d/box2d.h>

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

class Collider2D;
class Node;
class Physics2D;
namespace physics_detail {

struct ColliderProxy;

// The xy part of a node's world transform: a 2x2 linear part (rotation, scale, mirroring) and a
// translation. The game's flips are 180 degree turns about y, which land here as mirroring.
struct Affine2 {
  glm::mat2 a{1.0f};
  glm::vec2 t{0.0f};
  glm::vec2 Apply(const glm::vec2& p) const { return a * p + t; }
};

Affine2 NodeAffine(const Node& node);
// A body's frame for a node: its world position and the turn of its local y axis about z. What
// is left (scale, mirroring) is baked into the shapes.
b2Transform FrameOf(const Affine2& m);
// m seen from `frame`.
Affine2 Relative(const b2Transform& frame, const Affine2& m);

inline b2Vec2 ToB2(const glm::vec2& v) { return {v.x, v.y}; }
inline glm::vec2 ToGlm(const b2Vec2& v) { return {v.x, v.y}; }

inline b2BodyType ToB2Type(RigidbodyType2D type) {
  switch (type) {
    case RigidbodyType2D::Kinematic:
      return b2_kinematicBody;
    case RigidbodyType2D::Static:
      return b2_staticBody;
    case RigidbodyType2D::Dynamic:
      break;
  }
  return b2_dynamicBody;
}

struct BodyProxy {
  Rigidbody2D* rigidbody = nullptr;  // null for a collider's own static body
  Node* node = nullptr;
  b2Body* body = nullptr;
  std::uint64_t syncedVersion = 0;
  std::vector<ColliderProxy*> colliders;  // colliders whose fixtures are on this body
  bool massDirty = true;
  std::size_t index = 0;  // in World::bodies
};

// One piece of a trigger, in its body's frame like a fixture but kept out of Box2D: a trigger
// never pushes, and a room of thousands of them in Box2D's broad phase paid a pair update for
// each. World::triggerTree holds their boxes for the trigger pass and the queries.
struct TriggerShape {
  ColliderProxy* owner = nullptr;
  std::variant<b2PolygonShape, b2CircleShape, b2EdgeShape> shape;
  int32 treeId = b2_nullNode;

  const b2Shape& Shape() const {
    return std::visit([](const auto& s) -> const b2Shape& { return s; }, shape);
  }
};

// A shape of the world as the pair test and the queries see it: a fixture's or a trigger's.
struct Piece {
  const b2Shape* shape = nullptr;
  const b2Body* body = nullptr;
};

// An enabled collider in the world. A solid one's fixtures carry a pointer to it as user data; a
// trigger has no fixtures, only triggerShapes.
struct ColliderProxy {
  Collider2D* collider = nullptr;
  Node* node = nullptr;
  InstanceId id = 0;
  BodyProxy* body = nullptr;           // where the fixtures are; null until the first sync
  std::unique_ptr<BodyProxy> ownBody;  // the static body of a collider without a Rigidbody2D
  std::vector<b2Fixture*> fixtures;
  std::vector<TriggerShape> triggerShapes;
  // The body moved since triggerShapes' boxes in World::triggerTree were made (World::RefreshBoxes).
  bool boxesStale = false;
  std::uint64_t syncedVersion = 0;
  std::uint64_t resolvedEpoch = 0;
  Affine2 builtRelative;  // the shapes' node-to-body transform when they were built
  bool shapeDirty = true;
  int layer = 0;
  bool trigger = false;
  std::size_t index = 0;        // in World::colliders
  std::uint64_t movedPass = 0;  // the trigger pass that must look at it again (World::MarkMoved)
  std::size_t movedSlot = 0;    // its place in World::moved while movedPass is the current pass
  // The other side of each of its pairs in World::pairs: leaving the world ends only those,
  // without a walk over every pair.
  std::vector<ColliderProxy*> partners;
  // Left the world: its pairs have ended. Kept in World::graveyard until the next trigger pass
  // drops those pairs, so that they can tell without a search for each.
  bool gone = false;
};

inline ColliderProxy* ProxyOf(b2Fixture* fixture) {
  return reinterpret_cast<ColliderProxy*>(fixture->GetUserData().pointer);
}

enum class TriggerKind : int { Enter = 0, Stay = 1, Exit = 2 };

struct TriggerPair {
  InstanceId a = 0;  // a < b
  InstanceId b = 0;
  Handle<Collider2D> ca;
  Handle<Collider2D> cb;
  // Valid while the pair is in World::pairs (a collider that left stays readable until the next
  // trigger pass drops its pairs); queued events go by the handles.
  ColliderProxy* pa = nullptr;
  ColliderProxy* pb = nullptr;
  bool Ended() const;
  bool operator<(const TriggerPair& o) const { return a < o.a || (a == o.a && b < o.b); }
};

inline bool TriggerPair::Ended() const { return pa->gone || pb->gone; }

struct TriggerEvent {
  TriggerKind kind = TriggerKind::Enter;
  TriggerPair pair;
  // World::pairEnds when the event was queued: while it is unchanged, the pair of an enter or stay
  // is still in World::pairs and need not be looked up there again.
  std::uint64_t pairEnds = 0;
};

class LayerFilter final : public b2ContactFilter {
 public:
  explicit LayerFilter(const std::array<std::uint32_t, 32>& matrix) : matrix_(&matrix) {}
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;

 private:
  const std::array<std::uint32_t, 32>* matrix_;
};

struct World {
  explicit World(Physics2D& owner);
  ~World();

  // --- bodies of Rigidbody2D components ---
  void AddBody(Rigidbody2D& rigidbody);
  void RemoveBody(Rigidbody2D& rigidbody);
  void ApplyMass(BodyProxy& body);

  // --- colliders ---
  void AddCollider(Collider2D& collider);
  // Takes the collider out of the world; its overlaps end (exit events queued when notify).
  void RemoveCollider(Collider2D& collider, bool notify);

  // Queries read layers from the nodes themselves and never need the contact filter refreshed.
  void Sync(bool forQuery = false);
  void WriteBack();
  void FindTriggerPairs();
  // The collider's overlaps may have changed (it moved, was rebuilt, its body was switched on or
  // off): the next trigger pass tests it again; pairs of colliders that did not move carry over.
  void MarkMoved(ColliderProxy& proxy);
  void MarkBodyMoved(BodyProxy& body);

  bool LayersCollide(int a, int b) const { return (layerMatrix[static_cast<std::size_t>(a)] >> b & 1u) != 0; }

  // Brings the boxes of triggers whose bodies moved up to date in triggerTree: before a trigger
  // pass and before a query.
  void RefreshBoxes();

  Physics2D& owner;
  std::array<std::uint32_t, 32> layerMatrix;
  LayerFilter filter;
  b2World world;
  b2DynamicTree triggerTree;   // of TriggerShape*
  std::size_t staleBoxes = 0;  // colliders with boxesStale set
  std::vector<std::unique_ptr<BodyProxy>> bodies;
  std::unordered_map<const Node*, BodyProxy*> bodyByNode;
  std::vector<std::unique_ptr<ColliderProxy>> colliders;
  std::uint64_t epoch = 1;  // grows when a Rigidbody2D comes or goes: owners are looked up again
  bool filterDirty = false;

  // Overlapping now, sorted. A collider leaving the world ends its pairs (TriggerPair::Ended)
  // and the next trigger pass removes them in one go.
  std::vector<TriggerPair> pairs;
  std::vector<std::unique_ptr<ColliderProxy>> graveyard;  // see ColliderProxy::gone
  std::size_t endedPairs = 0;
  std::uint64_t pairEnds = 1;  // grows whenever a pair may have left `pairs` (see TriggerEvent)
  // Indices in `pairs` of those whose stays someone hears, while neither the pairs nor anyone's
  // trigger hooks changed (Node::TriggerHooksEpoch): a resting room walks only these.
  // Each with a copy of its pair, so that a resting room's stays are read in one run of memory
  // rather than picked out of the much longer `pairs`.
  struct HeardStay {
    std::size_t index = 0;  // in `pairs`
    TriggerPair pair;
    // Which nodes handle stays (1: pair.pa's, 2: pair.pb's), as they did at heardStaysEpoch.
    std::uint8_t sides = 0;
  };
  std::vector<HeardStay> heardStays;
  std::uint64_t heardStaysEpoch = 0;  // 0: to be worked out again
  // Marked by MarkMoved in this pass; a collider that left the world leaves a null behind.
  std::vector<ColliderProxy*> moved;
  std::uint64_t triggerPass = 1;
  bool fullTriggerPass = true;  // after a change of the layer matrix: test every trigger
  // Waiting to be sent, from eventsHead on: handlers may add more while they are sent.
  std::vector<TriggerEvent> events;
  std::size_t eventsHead = 0;
  bool dispatching = false;
  // A pass of a room at rest queues no stays: Physics2D::DispatchTriggers sends those of
  // heardStays straight from `pairs`, from this index on (kNoRestingStays: none waiting).
  static constexpr std::size_t kNoRestingStays = static_cast<std::size_t>(-1);
  std::size_t restingStaysNext = kNoRestingStays;
  std::uint64_t restingStaysEnds = 0;  // pairEnds when that pass ran
  // The resting stays not sent yet become queued events (before `pairs` changes under them).
  void QueueRestingStays();

  // The events of a pass that moved something, in their order, when nothing else waits: enters
  // and stays by their index in `pairs` (the pair is not copied), exits in passExits. Sent by
  // Physics2D::DispatchTriggers from passEventsNext on, like the resting stays.
  struct PassEvent {
    TriggerKind kind = TriggerKind::Enter;
    std::size_t index = 0;
  };
  std::vector<PassEvent> passEvents;
  std::vector<TriggerEvent> passExits;
  std::size_t passEventsNext = kNoRestingStays;
  std::uint64_t passEventsEnds = 0;  // pairEnds when that pass ran
  // The pass events not sent yet become queued events, as QueueRestingStays does.
  void QueuePassEvents();

 private:
  void SyncCollider(ColliderProxy& proxy);
  BodyProxy* ResolveOwner(const ColliderProxy& proxy) const;
  void AttachTo(ColliderProxy& proxy, BodyProxy* target);
  void DestroyFixtures(ColliderProxy& proxy);
  void DestroyTriggerShapes(ColliderProxy& proxy);
  void SetBoxesStale(ColliderProxy& proxy, bool stale);
  // New overlaps of the colliders moved in this pass, appended to `found` (unsorted, a pair maybe
  // more than once): one query per moved piece (Box2D's broad phase for solid fixtures, which only
  // a moved trigger needs, and triggerTree), or, when most of the world moved (a room just built),
  // one sweep over every piece.
  void QueryMoved(std::vector<TriggerPair>& found);
  void SweepMoved(std::vector<TriggerPair>& found);
  void BuildFixtures(ColliderProxy& proxy);
  void Report(Collider2D& collider, const std::string& problem, const std::string& key = {});
};

}  // namespace physics_detail
}  // namespace engine
