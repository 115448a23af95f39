#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/world/ObjectID.h"

namespace engine {
class SkeletonAnimation;
}

class CharacterObject;
class ObjectBase;

// Postures of a character, chosen from the kind of the place it is on.
enum class IdleType : std::int32_t {  // given: Idle_Type
  Stand = 0,
  Sit = 1,
  Lie = 2,
  Hang = 3,
  Sit_Toilet = 4,
  Lie_Bath = 5,
  DancingCarpet = 6,
  Casher = 7,
  LNYPoseSlot = 8,
  YogaCarpet = 9,
  FootballField = 10,
  Stadium_Seating = 11,
  Stadium_GoalKeeper = 12,
  Stadium_Penalty = 13,
  Sit_Student = 14,
  Sit_Teacher = 15,
  Teacher_Place = 16,
};

// What a posture choice reads besides the posture.
struct PostureInputs {
  std::string currentAnim;       // the animation the record names
  std::string trackAnim;         // the animation now on track 0
  bool headphoneOnHead = false;  // the head holder's first object is a headphone
  bool isPutDownStand = false;   // just dropped without a parent
  std::string idleTransAnim;     // the transition fields as the last choice left them
  float transTime = 0.0f;
};

// What a posture choice plays: the transition (for transTime seconds, none at 0 or less), then the
// idle looping. clearFaceNow: the face overrides go at once; resetFaceAfter: after the transition.
struct PostureChoice {
  std::string idleAnim;
  std::string idleTransAnim;
  float transTime = 0.0f;
  bool resetFaceAfter = true;
  bool clearFaceNow = false;
};

// The posture a place kind gives; Stand for no place and for every kind that gives none.
IdleType PostureForPlace(ObjectID::ID placeKind);
// The posture rules: which idle and transition a posture plays, given what the character plays now.
PostureChoice ChoosePosture(IdleType posture, const PostureInputs& in);

// Animation waits, in seconds (the art's transitions).
namespace PostureTimes {
inline constexpr float kIdleToSit = 0.53f;
inline constexpr float kPutDown = 0.66f;
inline constexpr float kLieDown = 0.66f;
inline constexpr float kIntoBathtub = 0.33f;
inline constexpr float kDrink = 2.4f;
inline constexpr float kEat = 1.73f;
}  // namespace PostureTimes

// Plays a character's postures and actions on track 0 of its figure, and writes the animation it
// settles in to the character's record, so that a reopened room shows it the same way.
class CharacterAnimationHandle : public engine::Component {
 public:
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    t.Field("current_Idle_Type", &CharacterAnimationHandle::current_Idle_Type)
        .Field("idleAnim", &CharacterAnimationHandle::idleAnim)
        .Field("idleTransAnim", &CharacterAnimationHandle::idleTransAnim)
        .Field("transTime", &CharacterAnimationHandle::transTime);
  }

  IdleType current_Idle_Type = IdleType::Stand;
  std::string idleAnim = "idle";
  std::string idleTransAnim;
  float transTime = 0.0f;
  bool isPutDownStand = false;
  bool isEating = false;
  // The surface the character was last placed on (copied: the furniture may go).
  struct Surface {
    bool present = false;
    glm::vec3 offsetToSurface{0.0f};
    bool isFlip = false;
    bool isIgnoreFlip = false;
  };
  Surface currentSurface;
  engine::Handle<ObjectBase> currentItem;
  engine::Handle<ObjectBase> currentFood;

  // The posture of the place the character is on now.
  void CallIdle();
  void CallIdle(IdleType idleType);
  void CheckCurrentPlace();
  // Plays animName looping, behind animTransName for timeTrans seconds when timeTrans > 0.
  void CallAnimWithTransaction(const std::string& animTransName, const std::string& animName, float timeTrans,
                               bool isResetFace);
  // A drink or a food dropped on the mouth: the first hand takes it and the character drinks or eats.
  void CallAnimationDrink(ObjectBase& drink);
  void CallAnimationEat(ObjectBase& food);
  // Run by the figure's "drink" and "slap" events.
  void DrinkTheDrink();
  void EatTheFood();
  // Run by the figure's "kick" and "throw_basketball" events: the hands let the ball go and the
  // posture is chosen again. The ball's own flight belongs to the ball.
  void KickBall(bool isFlip);
  void ThrowBall(bool isFlip);
  // An emote: its animation loops, and after timer x 3 seconds (timer > 0) the posture's idle returns.
  void CallEmo(const std::string& animationName, float timer, ObjectBase* item);
  void PlayItemAnim(bool isLoop);
  void StopItemAnim();

  // The animation now on track 0, or "".
  std::string TrackAnimation() const;
  engine::SkeletonAnimation* Figure() const;

 protected:
  void Awake() override;

 private:
  // True while the room opens and `anim` is an emote the room's emote view knows for what the
  // character holds: it was put back playing it.
  bool IsRestoringEmote(const CharacterObject& character, const std::string& anim) const;
  static engine::Routine WaitAnimation(engine::Handle<CharacterAnimationHandle> self, std::string animName,
                                       float timeTrans, bool isResetFace);
  static engine::Routine EmoTimer(engine::Handle<CharacterAnimationHandle> self, float seconds);
  void Play(const std::string& name, bool loop);
  void Settle(const std::string& name);
  CharacterObject* Character() const;
  ObjectBase* FirstInHolder(std::int32_t role) const;
  void CancelPending();

  engine::RoutineHandle pending_;
};
