#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/characters/SkinType.h"
#include "game/interaction/BodyPartDropTarget.h"
#include "game/world/ObjectID.h"

class CharacterAnimationHandle;
class CharacterBase;
class CharacterObject;
class ClothObject;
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
  // The head: a hat is worn, a headphone put on.
  bool CheckInstanceAnimOnHead(ObjectBase* item);
  // The chest and the legs: a garment is worn, and what it replaces falls into the room.
  bool CheckReplaceCostume(ObjectBase* item);
  void ChangeObjectOnHead(ClothObject& cloth);
  bool ReplaceCostume(ClothObject& cloth);  // given: ReplaceCostume (true when it dressed)
  void RemoveCostumeOut(const std::vector<std::string>& holdingSkin);
  // Which garment kinds this zone takes.
  bool CheckType(SkinType type) const;
  // A real garment (the default shirt and skirt vanish when taken off).
  static bool CheckIfValidCostume(const std::string& skinID);
  // The kind a garment taken off falls into the room as.
  static ObjectID::ID LooseKindOf(const std::string& skinID);
  // The names that come off when a garment of this kind is put on, from what is worn now.
  std::vector<std::string> WornUnder(SkinType type) const;
  void RefreshCondtion() { justChanged = false; }  // given: RefreshCondtion
  // Moves obj onto the holder and fixes it there.
  void SetFixItemOnHand(ObjectBase& obj);
  void DropItemOnHand(bool isFreeDrop);
  // Puts what the holder holds back in place (after a posture change moved the hands).
  void ResetItemInside();

  CharacterObject* Character() const;
  CharacterAnimationHandle* Animation() const;

 private:
  static engine::Routine Refresh(engine::Handle<CharacterBodyPart> self, double seconds);
  static engine::Routine HatIntoPlace(engine::Handle<ObjectBase> hat);
};
