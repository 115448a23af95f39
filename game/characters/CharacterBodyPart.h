#pragma once

#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/interaction/BodyPartDropTarget.h"
#include "game/world/ObjectID.h"

class CharacterAnimationHandle;
class CharacterBase;
class CharacterObject;
class ObjectBase;
enum class IdleType : std::int32_t;

// A touch zone of a character (on the character layer): what is let go over it is held, eaten or
// drunk, or refused and left to fall.
class CharacterBodyPart : public engine::Component, public BodyPartDropTarget {
 public:
  enum class BodyPart : std::int32_t { Head = 0, Chest = 1, Leg = 2, Hand = 3, Mouth = 4 };

  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    t.Field("bodyPart", &CharacterBodyPart::bodyPart).Field("contentObject", &CharacterBodyPart::contentObject);
  }

  BodyPart bodyPart = BodyPart::Hand;
  ObjectBase* contentObject = nullptr;  // the holder of a hand or the head
  bool justChanged = false;

  // Whether the mouth takes food and drink in this posture.
  static bool MouthOpenIn(IdleType posture);
  // Kinds that are drunk rather than eaten.
  static bool IsDrink(ObjectID::ID kind);

  bool CheckInteractWithBodyPart(DragAndDrop2D& dragDrop) override;
  bool CheckHoldingItem(ObjectBase* item);
  bool CheckEatingItem(ObjectBase* item);
  // Moves obj onto the holder and fixes it there.
  void SetFixItemOnHand(ObjectBase& obj);
  void DropItemOnHand(bool isFreeDrop);
  // Puts what the holder holds back in place (after a posture change moved the hands).
  void ResetItemInside();

  CharacterObject* Character() const;
  CharacterAnimationHandle* Animation() const;
};
