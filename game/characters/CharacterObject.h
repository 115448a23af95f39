#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/routine/Routine.h"
#include "game/characters/SkeletonSkinHandle.h"
#include "game/world/ObjectBase.h"

namespace engine {
class BoxCollider2D;
class CapsuleCollider2D;
class TrackEntry;
struct Event;
}  // namespace engine

class CharacterAnimationHandle;
class CharacterBase;
class CharacterBodyPart;
enum class IdleType : std::int32_t;

// A character standing in a room: a world object that hangs from the finger while carried,
// settles onto seats, beds and bars when dropped and then takes the posture of the place, and
// reacts to the events its figure's animations fire. Its companions on the same node are
// CharacterBase (identity and look) and CharacterAnimationHandle (postures); child 0 is the
// figure, children 1 to 3 the holders of the two hands and the head, "Parts" the body parts.
class CharacterObject : public ObjectBase {
 public:
  // The drop and seat move takes this long.
  static constexpr float kSettleSeconds = 0.2f;
  // Rays down from the character and the finger are this long.
  static constexpr float kProbeLength = 0.1f;
  // A character let go of over furniture that has no place for it slides down to this height, the
  // line characters stand on, in this long.
  static constexpr float kFloorStandY = -3.8f;
  static constexpr float kSlideOffSeconds = 0.35f;

  // Furniture that has no place for a character (a shelf, a counter, a table).
  static bool IsNoPlaceForCharacters(const ObjectBase& furniture);

  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    ObjectBase::Describe(t);
    t.Field("characterPartCollider", &CharacterObject::characterPartCollider)
        .Field("stadiumFieldLayer", &CharacterObject::stadiumFieldLayer)
        .Field("audioBall1", &CharacterObject::audioBall1)
        .Field("audioBall2", &CharacterObject::audioBall2)
        .Field("grabSFXClip", &CharacterObject::grabSFXClip)
        .Field("sizeSet", &CharacterObject::sizeSet)
        .Field("offsetSet", &CharacterObject::offsetSet)
        .Field("offset", &CharacterObject::offset);
  }

  engine::Node* characterPartCollider = nullptr;  // the body parts' node, scaled with the body size
  std::uint32_t stadiumFieldLayer = 0;            // layer mask of the stadium's playing field
  engine::AssetRef audioBall1;
  engine::AssetRef audioBall2;
  engine::AssetRef grabSFXClip;      // a hand or the head takes something
  std::vector<glm::vec2> sizeSet;    // drag collider size per body-size index
  std::vector<glm::vec2> offsetSet;  // drag collider offset per body-size index
  bool didSetUpEmo = false;
  glm::vec3 offset{0.0f};  // from a parent's top point to where the character stands on it
  SkeletonSkinHandle::FaceOverrides replace_dict;

  bool IsCharacter() const override { return true; }

  void OnAwake() override;
  void OnStart() override;
  void StartDrag() override;
  void InteractSurface(ObjectBase* host, bool isInitStartPos) override;
  void OnChangeStateDrag() override;
  void OffChangeStateDrag() override;
  void OnDropped() override;
  void FlipObject(bool isRight) override;
  void CheckMovingAnimWhenDrag(float movingDis) override;

  // Chooses the posture again after a drop or a placement.
  void SetUpEmo();
  // The touch collider for a posture: the sleep one while lying, the drag one otherwise.
  void ChangeColliderMode(IdleType idleType);
  // Follows the look's body size with the colliders.
  void ResizeBox();
  // Every event of the figure's animations.
  void HandleEvent(const engine::TrackEntry& trackEntry, const engine::Event& e);
  // The character took something into a hand, its mouth or onto its head.
  void PlayGrabSound() { PlaySound(grabSFXClip, /*isLoop=*/false); }
  // Plays animName looping unless it is already the current animation.
  void ChangeToAnim(const std::string& animName);

  // Face swaps asked for by animation events, laid over the look while present.
  void AddToReplaceFace(SkinType type, const std::string& skin);
  void RemoveToReplaceFace(SkinType type, const std::string& skin);
  void ResetFace();
  void CallBackCurrentFace();

  // The companions (null only on a damaged template).
  CharacterAnimationHandle* AnimationControl() const { return animationControl_; }
  CharacterBase* Base() const { return characterBase_; }
  SkeletonSkinHandle* Look() const;
  // The holder for a role marker (0 first hand, 1 second hand, 3 head); null when missing.
  ObjectBase* Holder(std::int32_t role) const;
  // The first object a holder holds, or null.
  ObjectBase* HeldIn(std::int32_t role) const;
  bool FacesRight() const;
  // A look with a hat gets the hat object on its head back.
  void RestoreHat();

 private:
  // Steps 2 to 4 of a drop onto a parent: face the surface, then move onto it (or not).
  void SettleOnParent(bool moveThere, bool keepLocalPlace);
  void AfterSettle();
  void SlideOffToFloor();
  // Let go of over a floor door (layer 13): that door takes the character to its floor.
  void TakeFloorDoorUnderPointer();
  void DrawInFrontOfSeatmates();
  static engine::Routine WhenFigureArrives(engine::Handle<CharacterObject> self);

  CharacterAnimationHandle* animationControl_ = nullptr;
  CharacterBase* characterBase_ = nullptr;
  engine::BoxCollider2D* dragCollider_ = nullptr;
  engine::CapsuleCollider2D* sleepCollider_ = nullptr;
  engine::ScopedConnection eventConnection_;
  engine::ScopedConnection sizeConnection_;
  engine::ScopedConnection hatConnection_;
  bool hatRestored_ = false;
};
