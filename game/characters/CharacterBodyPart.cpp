#include "game/characters/CharacterBodyPart.h"

#include "engine/scene/Node.h"
#include "game/characters/CharacterAnimationHandle.h"
#include "game/characters/CharacterObject.h"
#include "game/interaction/DragAndDrop2D.h"
#include "game/world/ObjectBase.h"

bool CharacterBodyPart::MouthOpenIn(IdleType posture) {
  return posture == IdleType::Stand || posture == IdleType::FootballField || posture == IdleType::Stadium_GoalKeeper;
}

bool CharacterBodyPart::IsDrink(ObjectID::ID kind) {
  using ID = ObjectID::ID;
  switch (kind) {
    case ID::Glass1:
    case ID::GlassLiving:
    case ID::GlassGarden:
    case ID::StudyGlass:
    case ID::SalonGlass1:
    case ID::SalonGlass2:
    case ID::SalonGlass3:
    case ID::StadiumGlass:
      return true;
    default:
      return false;
  }
}

CharacterObject* CharacterBodyPart::Character() const {
  for (engine::Node* n = node().Parent(); n != nullptr; n = n->Parent()) {
    if (auto* character = n->GetComponent<CharacterObject>()) return character;
  }
  return nullptr;
}

CharacterAnimationHandle* CharacterBodyPart::Animation() const {
  CharacterObject* character = Character();
  return character == nullptr ? nullptr : character->AnimationControl();
}

bool CharacterBodyPart::CheckInteractWithBodyPart(DragAndDrop2D& dragDrop) {
  ObjectBase* item = dragDrop.objBase;
  switch (bodyPart) {
    case BodyPart::Hand:
      return CheckHoldingItem(item);
    case BodyPart::Mouth:
      return CheckEatingItem(item);
    case BodyPart::Head:
    case BodyPart::Chest:
    case BodyPart::Leg:
      return false;
  }
  return false;
}

bool CharacterBodyPart::CheckHoldingItem(ObjectBase* item) {
  if (item == nullptr || contentObject == nullptr || item->IsCharacter()) return false;
  if (contentObject->capacityMax < item->weight) return false;
  // A hand holds one thing: what it held falls free.
  if (contentObject->IsContainChildren()) contentObject->DropItemInside(true);
  SetFixItemOnHand(*item);
  if (CharacterAnimationHandle* control = Animation()) {
    control->CallIdle();
    control->currentItem.Reset();
  }
  return true;
}

bool CharacterBodyPart::CheckEatingItem(ObjectBase* item) {
  CharacterAnimationHandle* control = Animation();
  if (control == nullptr || item == nullptr || !MouthOpenIn(control->current_Idle_Type)) return false;
  if (IsDrink(item->objectID)) {
    if (!item->IsOn()) return false;  // an empty vessel
    control->CallAnimationDrink(*item);
    return true;
  }
  if (item->IsFood() && item->IsCooked()) {
    control->CallAnimationEat(*item);
    return true;
  }
  return false;
}

void CharacterBodyPart::SetFixItemOnHand(ObjectBase& obj) {
  if (contentObject == nullptr) return;
  obj.node().SetPosition(contentObject->node().Position());
  if (obj.dragAndDrop != nullptr) {
    obj.dragAndDrop->SetFixPosition(contentObject);
  } else {
    contentObject->SetChild(&obj, true, false);
  }
}

void CharacterBodyPart::DropItemOnHand(bool isFreeDrop) {
  if (contentObject != nullptr) contentObject->DropItemInside(isFreeDrop);
}

void CharacterBodyPart::ResetItemInside() {
  if (contentObject == nullptr) return;
  ObjectBase* item = contentObject->GetItemInside();
  if (item == nullptr || item->objectID == ObjectID::ID::StadiumSoccerBall) return;
  item->node().SetPosition(contentObject->node().Position());
  item->node().SetRotation(node().Rotation());
  item->StopAnimObject();
}
