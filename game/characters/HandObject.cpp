#include "game/characters/HandObject.h"

#include "game/characters/CharacterAnimationHandle.h"
#include "game/characters/CharacterBase.h"
#include "game/characters/CharacterBodyPart.h"
#include "game/characters/CharacterObject.h"

void HandObject::ActionWhenRemoveChild() {
  ObjectBase::ActionWhenRemoveChild();
  if (myBodyPart == nullptr) return;
  CharacterObject* character = myBodyPart->Character();
  if (CharacterAnimationHandle* control = myBodyPart->Animation()) {
    control->currentItem.Reset();
    control->CallIdle();
  }
  SetOrderLayer(100);
  // What came off the head was the hat: the look loses it too.
  if (myBodyPart->bodyPart == CharacterBodyPart::BodyPart::Head && character != nullptr) {
    if (SkeletonSkinHandle* look = character->Look()) {
      look->Equip("", SkinType::Hat);
      character->CallBackCurrentFace();
      if (CharacterBase* base = character->Base()) base->SaveCharacter();
    }
  }
}
