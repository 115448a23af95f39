#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <optional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {
class Input;
class Node;
class Tweens;
}  // namespace engine

class CheckObjectDrag;
class ObjectBase;

// The drag component of a movable world object, beside its ObjectBase. It carries the object
// under the finger, lets it go, and lets it fall until it lands: on the floor band, on a piece of
// furniture or inside a container, in a character's hand, or at the bottom edge of the room.
//
// Rooms are 2.5D pictures: height doubles as depth. A falling object therefore stops at the height
// where it was picked up (give bodies enough gravity to fall faster than kFastFallSpeed), and every
// carried or falling object has its world z set to its world y at the end of the frame
// (DepthFromHeight).
//
// Colliders on the stand, cannot-stand, floor and character layers (PhysicsLayers) belong to the
// node two levels above them (object, collider group, collider); a blocking collider belongs to
// its own node. Author every collider as a trigger: landing is decided by short downward probes,
// never by contacts.
//
// The drag state. The authored and inspected flags isDragging, isDropping and isTriggerBoxNotStand
// together with the release time make one state, named by State():
//
//   state         isDragging  isDropping  release check pending  each frame
//   Resting       false       false       -                      nothing; a hop may still be moving it
//   Carried       true        false       -                      CarriedFrame: follows the finger
//   ReleaseCheck  false       true        yes                    DroppingFrame: character check,
//                                                                FixDrop, then the landing test
//   Falling       false       true        no                     DroppingFrame: the landing test (Drop)
//
// "Release check pending" is !isTriggerBoxNotStand within kReleaseCheckSeconds of the release.
// isJustRelease marks that the character check of this release has not run yet.
//
//   Resting      -> Carried       SetDragObject (touch routing saw a drag)
//   Carried      -> ReleaseCheck  the finger lifts, or is gone
//   ReleaseCheck -> Falling       FixDrop found no container under the release point, or time ran out
//   ReleaseCheck -> Resting       FixDrop put it onto a fixed place or a surface, or it hops into a
//                                 container (HopInto; the hop ends in ObjectBase::SetChild)
//   Falling      -> Resting       ComeToRest on a surface, in a container or on the floor band;
//                                 FixLowestYDrop's hop back up; a body part took it (SetFixPosition)
//   any          -> Falling       FirstSpawnNewObject: made, thrown or carried in by code
class DragAndDrop2D : public engine::Component {
 public:
  enum class DragState : std::int32_t { Resting = 0, Carried = 1, ReleaseCheck = 2, Falling = 3 };

  // A carried object turns when the finger leads it by this much.
  static constexpr float kFlipThreshold = 0.05f;
  // Faster than this (units per second, downwards) an object passes the floor band until it is
  // back at the height where it was picked up.
  static constexpr float kFastFallSpeed = 10.0f;
  // Nothing rests below this height: it hops back onto the band just above, or, where the room
  // camera's lower edge is higher, onto the band just above that edge, so the rescued thing is
  // wholly in view (a drawing reaches up to kRescueMargin below its feet).
  static constexpr float kLowestY = -5.3f;
  static constexpr float kRescueMargin = 0.1f;
  // A carried thing's shadow: how far under its feet it lies, and how wide it is at the least.
  static constexpr float kShadowDrop = 0.12f;
  static constexpr float kShadowMinWidth = 0.5f;
  // Authored sizes (widths measured from foot markers, weights, capacities) are compared with this
  // much slack, so that a size at a limit counts as at it: a 0.9-wide table measures 0.8999996.
  static constexpr float kSizeTolerance = 1e-4f;
  // The release-time container check runs this long after a release.
  static constexpr double kReleaseCheckSeconds = 0.1;

  DragAndDrop2D();
  ~DragAndDrop2D() override;

  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    t.Field("fixedPositionWhenStart", &DragAndDrop2D::fixedPositionWhenStart)
        .Field("trnLeft", &DragAndDrop2D::trnLeft)
        .Field("trnRight", &DragAndDrop2D::trnRight)
        .Field("trnTop", &DragAndDrop2D::trnTop)
        .Field("trnBottom", &DragAndDrop2D::trnBottom)
        .Field("objCheckInteract", &DragAndDrop2D::objCheckInteract)
        .Field("offset", &DragAndDrop2D::offset)
        .Field("rig", &DragAndDrop2D::rig)
        .Field("raycastDistance", &DragAndDrop2D::raycastDistance)
        .Field("objCannotStand", &DragAndDrop2D::objCannotStand)
        .Field("offsetYDrop", &DragAndDrop2D::offsetYDrop)
        .Field("cacheSortingLayer", &DragAndDrop2D::cacheSortingLayer)
        .Field("isChangeStateDrag", &DragAndDrop2D::isChangeStateDrag)
        .Field("flipRight", &DragAndDrop2D::flipRight);
  }

  // --- fields, in declaration order (authored unless noted) ---
  bool fixedPositionWhenStart = true;        // depth from height once, at creation
  engine::Node* trnLeft = nullptr;           // left foot marker
  engine::Node* trnRight = nullptr;          // right foot marker
  engine::Node* trnTop = nullptr;            // as a container: the lowest height a child is put at
  engine::Node* trnBottom = nullptr;         // as a container, optional: the highest height a child is put at
  engine::Node* objCheckInteract = nullptr;  // the interaction trigger node, off while picked up; may be null
  float width = 0.0f;                        // |right marker x - left marker x| in world units (code)
  bool isDragging = false;                   // follows the finger (code)
  bool isDropping = false;                   // let go and not landed yet (code)
  bool isTriggerBoxNotStand = false;         // the release-time container check is over for this drop (code)
  float timeDropping = -1000.0f;             // game time of the release; long ago until the first one (code)
  glm::vec3 offset{0.0f};                    // from the finger to the object while carried
  engine::Rigidbody2D* rig = nullptr;        // on the same node; found there when not authored
  float raycastDistance = 0.02f;             // length of the downward probes
  std::uint32_t layerStand = 0;              // layer masks, set at creation (code)
  std::uint32_t layerCannotStand = 0;
  std::uint32_t layerFloor = 0;
  std::uint32_t layerBlock = 0;
  std::uint32_t layerCharacter = 0;
  engine::Node* objCannotStand = nullptr;       // authored, not read
  float cachePosYDrag = 0.0f;                   // height at pick-up plus a random allowance (code)
  float offsetYDrop = 0.1f;                     // the largest random allowance
  int cacheSortingLayer = 0;                    // not read
  ObjectBase* objBase = nullptr;                // the object, on the same node (code)
  engine::Handle<ObjectBase> objCacheBase;      // the container the falling object settles into (code)
  engine::InstanceId cacheBlockInstanceID = 0;  // the last blocking collider passed over while carried (code)
  bool isOn = false;                            // its owner's on/off state then (code)
  bool isChangeStateDrag = false;               // not read
  glm::vec3 flipRight{0.0f, 180.0f, 0.0f};      // not read: the object's own flipRight turns it
  bool isJustRelease = false;                   // the character check of this release has not run yet (code)

  // --- properties ---
  // World x of the foot markers (the node's own x without them). Setting one moves that marker
  // to the given local x and measures the width again.
  float GetPosLeft() const;
  void SetPosLeft(float localX);
  float GetPosRight() const;
  void SetPosRight(float localX);
  float GetWidth() const { return width; }
  bool IsDropping() const { return isDropping; }
  DragState State() const;
  bool IsDragging() const { return isDragging; }
  void SetIsDragging(bool value) { isDragging = value; }

  // --- virtual operations, in their fixed order ---
  // Begins carrying (ignored while the first touch, in the frame it began, is over interface).
  virtual void SetDragObject();
  // Throws the object with an impulse for `time` seconds, then lets it fall in as a new object.
  virtual void AddForceForObject(float time, glm::vec3 vectorForce);

  // --- operations ---
  // Press feedback: a non-static object grows to 1.05 / back to 1 over 0.1 s.
  void StartScaleObject();
  void StopScaleObject();
  // Starts falling from where it is, without the release-time container check.
  void FirstSpawnNewObject();
  // Throws the object out, drawn in front of everything.
  void FreeDrop();
  // Ends a fall by attaching to `objectCache` (a character's hand or head takes it).
  void SetFixPosition(ObjectBase* objectCache);
  // As a container, given a falling object's drag component: whether it takes it, and where the
  // child is put (world, depth 0).
  bool IsCanDrop(const DragAndDrop2D* dragDrop) const;
  glm::vec3 GetPosDrop(const DragAndDrop2D* dragDrop) const;
  void AddForceForBall(glm::vec3 vectorForce);
  void StopBall();
  void StopDropObject() { isDragging = false; }
  engine::Node* GetPosSurface() const { return trnTop; }

  // The ObjectBase owning a stand, cannot-stand or floor collider's node: two node levels up, or
  // the highest node above it when the tree is not that deep. Null when that node has none.
  static ObjectBase* OwnerOfCollider(const engine::Node* colliderNode);

 protected:
  void Awake() override;
  void Update() override;

 private:
  // Things hopping onto this object's fixed positions land there now.
  void LandHopsInside(engine::Tweens& tweens);
  void CarriedFrame(engine::Input& input);
  void DroppingFrame();
  // Whether a character's body part took the object on this frame.
  bool DropOnCharacter(engine::Physics2D& physics);
  // The release-time container check under the point where the finger let go.
  void FixDrop(engine::Physics2D& physics);
  // The landing test under the feet.
  void Drop(engine::Physics2D& physics);
  // Comes to rest where it is; in the settle target when that is a container.
  void ComeToRest();  // given: StopDrag
  // Below the lowest height: a small hop back onto the band above it.
  void FixLowestYDrop();
  // The height a rescued thing hops back to (before its random allowance).
  float RescueLine();
  // A drop the finger let go of has ended: the drop sound, once.
  void Landed();
  // The soft shadow under a thing while a finger carries it.
  void ShowCarryShadow();
  void HideCarryShadow();
  void HopInto(ObjectBase* owner);
  void MarkDepthFromHeight();
  engine::Tweens& RoomTweens() const;
  void SetBodyKinematic(bool stopped);
  void SetBodyDynamic();
  float BodyVelocityY() const;
  void MeasureWidth();
  // The feet as a span, smallest x first (a turned object has its left marker on the right).
  glm::vec2 FeetSpan() const;
  // Probe hits that are not part of this object itself. `sweep` lifts the start of the probe by
  // that much and lengthens it as much: the landing test covers the whole way the object fell
  // since the last one, so a fast fall cannot pass through a thin surface between two frames.
  std::vector<engine::RaycastHit2D> ProbeAll(engine::Physics2D& physics, glm::vec2 from, std::uint32_t mask,
                                             float sweep = 0.0f) const;
  std::optional<engine::RaycastHit2D> Probe(engine::Physics2D& physics, glm::vec2 from, std::uint32_t mask,
                                            float sweep = 0.0f) const;
  // Whether the short probe from a foot, without a sweep, touches a surface of `owner`.
  bool StandsOn(engine::Physics2D& physics, glm::vec2 foot, const ObjectBase* owner) const;
  // How far the object fell since the last landing test of this drop; 0 for the first.
  float FallSinceLastTest() const;
  // Lifts the object by `rise` (a fall caught by the sweep ends where it crossed the surface).
  void Rise(float rise);
  engine::Routine ThrowRoutine(float time, glm::vec3 vectorForce);
  // The touch controller of the room this object is in, which knows the room's edges; null
  // outside a room.
  const CheckObjectDrag* RoomTouches();

  bool pointerSeen_ = false;        // a touch has been seen since carrying began
  std::optional<float> lastTestY_;  // the height at the last landing test of this drop
  glm::vec3 releasePoint_{0.0f};    // world point where the finger let go the last time
  engine::Handle<CheckObjectDrag> roomTouches_;
  bool landingSoundDue_ = false;         // let go by a finger and not landed yet
  engine::Handle<engine::Node> shadow_;  // made on the first carry
};
