/*
 * Decides what a character does with an object let go over one of its zones, and carries it out.
 * CheckInteractWithBodyPart picks a check by zone: hands hold, the mouth eats or drinks, the head
 * takes hats and headphones, the chest and legs take clothes. A check returns true when the
 * character took the object and false when it refused it. Head and clothes changes share
 * justChanged, which turns away further drops until the Refresh routine clears it. They also save
 * the look as part of the change, while posture and emotes go through the character's animation
 * handle.
 */
#include "game/characters/CharacterBodyPart.h"

#include "engine/core/Random.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"
#include "game/characters/CharacterAnimationHandle.h"
#include "game/characters/CharacterBase.h"
#include "game/characters/CharacterEventHandle.h"
#include "game/characters/CharacterObject.h"
#include "game/characters/ClothObject.h"
#include "game/characters/EmoGroupControlView.h"
#include "game/characters/Skin.h"
#include "game/interaction/DragAndDrop2D.h"
#include "game/world/GameManager.h"
#include "game/world/Motion.h"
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
  // The search starts at the parent and the nearest ancestor with a CharacterObject wins, so a
  // zone may sit at any depth under its character.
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
      return CheckInstanceAnimOnHead(item);
    case BodyPart::Leg:
      // The soccer ball goes to the foot once the ball games are in; anything else is clothes.
      return CheckReplaceCostume(item);
    case BodyPart::Chest:
      return CheckReplaceCostume(item);
  }
  return false;
}

bool CharacterBodyPart::CheckHoldingItem(ObjectBase* item) {
  if (item == nullptr || contentObject == nullptr || item->IsCharacter()) return false;
  // An item exactly as heavy as capacityMax is still taken; just a heavier one is refused.
  if (contentObject->capacityMax < item->weight) return false;
  // A hand holds one thing: what it held falls free.
  if (contentObject->IsContainChildren()) contentObject->DropItemInside(true);
  SetFixItemOnHand(*item);
  if (CharacterAnimationHandle* control = Animation()) {
    // The emote view, when one is open, is set up for the new item before the idle is chosen.
    // currentItem is cleared last, so item-moving emote events find nothing to move until an emote
    // names an item again.
    if (auto* view = EmoGroupControl_View::OpenIn(node().GetScene()->GetEngine())) view->EmoAutoInit(*control, *item);
    control->CallIdle();
    control->currentItem.Reset();
  }
  if (CharacterObject* character = Character()) character->PlayGrabSound();
  return true;
}

bool CharacterBodyPart::CheckEatingItem(ObjectBase* item) {
  CharacterAnimationHandle* control = Animation();
  // The posture decides before the item does: a sitting or lying character refuses food and drink
  // alike.
  if (control == nullptr || item == nullptr || !MouthOpenIn(control->current_Idle_Type)) return false;
  if (IsDrink(item->objectID)) {
    if (!item->IsOn()) return false;  // an empty vessel
    control->CallAnimationDrink(*item);
    if (CharacterObject* character = Character()) character->PlayGrabSound();
    return true;
  }
  // Raw food is refused here, so the mouth returns false for it.
  if (item->IsFood() && item->IsCooked()) {
    control->CallAnimationEat(*item);
    if (CharacterObject* character = Character()) character->PlayGrabSound();
    return true;
  }
  return false;
}

void CharacterBodyPart::SetFixItemOnHand(ObjectBase& obj) {
  if (contentObject == nullptr) return;
  obj.node().SetPosition(contentObject->node().Position());
  // An item that can be dragged is fixed through its own drag component; one without it is made a
  // child of the holder directly.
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
  // The soccer ball is left alone because HoldFootBall puts it at its own football anchor, and
  // moving it to the holder would undo that.
  if (item == nullptr || item->objectID == ObjectID::ID::StadiumSoccerBall) return;
  item->node().SetPosition(contentObject->node().Position());
  // The position comes from the holder, but the rotation comes from this zone's own node.
  item->node().SetRotation(node().Rotation());
  item->StopAnimObject();
}

// --- headwear and clothes ---

engine::Routine CharacterBodyPart::Refresh(engine::Handle<CharacterBodyPart> self, double seconds) {
  co_await engine::WaitSeconds(seconds);
  // The zone may be destroyed during the wait, hence the handle instead of a plain pointer.
  if (self.IsValid()) self->RefreshCondtion();
}

engine::Routine CharacterBodyPart::HatIntoPlace(engine::Handle<ObjectBase> hat) {
  co_await engine::WaitSeconds(0.25);
  if (!hat.IsValid()) co_return;
  // The hat's place on the head is the head holder's own.
  hat->node().SetLocalPosition(glm::vec3(0.0f));
  hat->node().SetLocalEulerAngles(glm::vec3(0.0f));
  hat->node().SetLocalScale(glm::vec3(ClothObject::kOnHeadScale));
}

// A jumpsuit is taken by both the chest and the legs. Items for the back go to the chest alone and
// shoes to the legs alone, while hands and mouth take no garment.
bool CharacterBodyPart::CheckType(SkinType type) const {
  switch (bodyPart) {
    case BodyPart::Head:
      return type == SkinType::Hat;
    case BodyPart::Chest:
      return type == SkinType::Shirt || type == SkinType::Jacket || type == SkinType::Jumpsuit ||
             type == SkinType::ItemBack;
    case BodyPart::Leg:
      return type == SkinType::Skirt || type == SkinType::Jumpsuit || type == SkinType::Shoes;
    case BodyPart::Hand:
    case BodyPart::Mouth:
      return false;
  }
  return false;
}

bool CharacterBodyPart::CheckIfValidCostume(const std::string& skinID) {
  // An empty name means that nothing was worn in the slot. "Shirt/Shirt2" passes, while
  // "Shirt/Shirt1" does not and so never drops into the room.
  return !skinID.empty() && skinID != "Shirt/Shirt1" && skinID != "Skirt/Skirt1";
}

ObjectID::ID CharacterBodyPart::LooseKindOf(const std::string& skinID) {
  // The match is by part of the name and by case, with "Shoe" tried before "Hat". Whatever matches
  // neither becomes a Shirt object, skirts included: "Skirt/Skirt2" gives Shirt.
  if (skinID.find("Shoe") != std::string::npos) return ObjectID::ID::Shoe;
  if (skinID.find("Hat") != std::string::npos) return ObjectID::ID::Hat;
  return ObjectID::ID::Shirt;
}

bool CharacterBodyPart::CheckInstanceAnimOnHead(ObjectBase* item) {
  if (justChanged) return false;
  // Set before the item is looked at, so a refused drop also closes the head for 0.1 seconds.
  // Refresh is started ahead of the other returns, so the flag is cleared whichever way the method
  // ends.
  justChanged = true;
  Routines().Start(Refresh(engine::Handle<CharacterBodyPart>(this), 0.1));
  if (item == nullptr || contentObject == nullptr) return false;
  if (item->objectID == ObjectID::ID::Hat) {
    auto* cloth = dynamic_cast<ClothObject*>(item);
    if (cloth == nullptr || cloth->Entry() == nullptr || !CheckType(cloth->skin->type)) return false;
    ChangeObjectOnHead(*cloth);
    return true;
  }
  if (item->objectID == ObjectID::ID::StudyHeadPhone) {
    CharacterObject* character = Character();
    if (contentObject->IsContainChildren()) contentObject->DropItemInside(true);
    SetFixItemOnHand(*item);
    if (character != nullptr) {
      // A headphone takes the hat's place: the hat slot is emptied and the look saved without it.
      if (SkeletonSkinHandle* look = character->Look()) look->Equip("", SkinType::Hat);
      if (CharacterBase* base = character->Base()) {
        base->SaveCharacter();
        base->PlayChangeEffect();
      }
      character->CallBackCurrentFace();
    }
    if (CharacterAnimationHandle* control = Animation()) control->currentItem.Reset();
    if (character != nullptr) character->PlayGrabSound();
    return true;
  }
  return false;
}

void CharacterBodyPart::ChangeObjectOnHead(ClothObject& cloth) {
  CharacterObject* character = Character();
  if (character == nullptr || contentObject == nullptr) return;
  // The old head object must leave the holder before the new hat is fixed there, as the head
  // carries one thing at a time.
  if (contentObject->IsContainChildren()) contentObject->DropItemInside(true);
  if (SkeletonSkinHandle* look = character->Look()) look->Equip(cloth.SkinName(), SkinType::Hat);
  character->CallBackCurrentFace();
  if (CharacterBase* base = character->Base()) base->SaveCharacter();
  // The hat object stays on the head, unseen, as the thing that carries the hat.
  SetFixItemOnHand(cloth);
  // The skin now shows the hat, so the object's own sprite would draw a second one.
  if (cloth.spriteRender != nullptr) cloth.spriteRender->SetEnabled(false);
  if (CharacterBase* base = character->Base()) base->PlayChangeEffect();
  if (CharacterAnimationHandle* control = Animation()) control->CallIdle();
  Routines().Start(HatIntoPlace(engine::Handle<ObjectBase>(&cloth)));
}

bool CharacterBodyPart::CheckReplaceCostume(ObjectBase* item) {
  // The cast gives null for a null item as well as for one that is not clothing, so both are
  // refused here. A garment with something inside it is refused too.
  auto* cloth = dynamic_cast<ClothObject*>(item);
  if (cloth == nullptr || cloth->IsContainChildren() || cloth->Entry() == nullptr || !CheckType(cloth->skin->type)) {
    return false;
  }
  return ReplaceCostume(*cloth);
}

std::vector<std::string> CharacterBodyPart::WornUnder(SkinType type) const {
  std::vector<std::string> names;
  const CharacterObject* character = Character();
  const SkeletonSkinHandle* look = character == nullptr ? nullptr : character->Look();
  if (look == nullptr) return names;
  const auto worn = [&](SkinType t) { names.push_back(look->skinSlots[static_cast<std::size_t>(t)]); };
  if (bodyPart == BodyPart::Chest || bodyPart == BodyPart::Leg) {
    // A jumpsuit shares the body with shirts, jackets and skirts, so putting on one of these takes
    // off the jumpsuit as well as the garment of the same kind. A jacket leaves the shirt on. With
    // no jumpsuit and "Shirt/Shirt3" worn, a new shirt gives {"", "Shirt/Shirt3"}, and
    // RemoveCostumeOut later skips the empty name.
    if (type == SkinType::Shirt || type == SkinType::Jacket || type == SkinType::Skirt) {
      worn(SkinType::Jumpsuit);
      worn(type);
    } else if (type == SkinType::Jumpsuit) {
      for (SkinType t : {SkinType::Jumpsuit, SkinType::Shirt, SkinType::Skirt, SkinType::Jacket}) worn(t);
    } else {
      worn(type);
    }
  } else {
    worn(type);
  }
  return names;
}

bool CharacterBodyPart::ReplaceCostume(ClothObject& cloth) {
  // One release dresses once: a second drop this soon falls to the floor.
  if (justChanged) return false;
  CharacterObject* character = Character();
  SkeletonSkinHandle* look = character == nullptr ? nullptr : character->Look();
  if (look == nullptr || cloth.skin == nullptr) return false;
  justChanged = true;
  const SkinType type = cloth.skin->type;
  // Read before Equip, which fills the slot with the new garment; read afterwards, the list would
  // name the new garment instead of the old one.
  const std::vector<std::string> off = WornUnder(type);
  look->Equip(cloth.SkinName(), type);
  character->CallBackCurrentFace();
  if (CharacterBase* base = character->Base()) base->SaveCharacter();
  RemoveCostumeOut(off);
  if (GameManager* store = cloth.RoomStore()) {
    // The garment is part of the look from here on, so its record leaves the room's data and the
    // room is marked as changed.
    store->dictObjectData.Remove(cloth.GuidObject());
    store->SetIsChangeData(true);
  }
  Routines().Start(Refresh(engine::Handle<CharacterBodyPart>(this), 0.01));
  // Only the worn item's own moves stop: the rest of the room goes on.
  if (engine::Tweens* tweens = Motion::TweensOf(cloth.node())) {
    // Both the tweens on the node and the hop, which runs under its own id, end before the node is
    // destroyed, so none goes on moving a node that is gone.
    tweens->Kill(&cloth.node());
    tweens->Kill(cloth.HopTweenId());
  }
  engine::Destroy(&cloth.node());
  return true;
}

void CharacterBodyPart::RemoveCostumeOut(const std::vector<std::string>& holdingSkin) {
  CharacterObject* character = Character();
  if (character != nullptr) {
    if (CharacterBase* base = character->Base()) base->PlayChangeEffect();
  }
  GameManager* store = character == nullptr ? nullptr : character->RoomStore();
  if (store == nullptr) return;
  for (const std::string& name : holdingSkin) {
    if (!CheckIfValidCostume(name)) continue;
    // Each garment starts one unit above the zone with its own sideways shift, so that several do
    // not fall on one spot. For a zone at x 2, y 3 they appear between x 1.5 and 2.5 at y 4.
    const glm::vec3 at = node().Position() + glm::vec3(engine::Random::Range(-0.5f, 0.5f), 1.0f, 0.0f);
    store->CreateNewObject(LooseKindOf(name), nullptr, at, true, name, 0);
  }
}
