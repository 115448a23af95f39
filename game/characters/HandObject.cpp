/*
 * Clears up after something leaves a character's hand or head: the held item is forgotten and the
 * body part goes back to idle, the open emote panel is refreshed, and a hat taken off the head is
 * removed from the look and saved. Nothing beyond the base class step happens while an event is
 * moving items between hands.
 */
#include "game/characters/HandObject.h"

#include "engine/scene/Scene.h"
#include "game/characters/CharacterAnimationHandle.h"
#include "game/characters/CharacterBase.h"
#include "game/characters/CharacterBodyPart.h"
#include "game/characters/CharacterEventHandle.h"
#include "game/characters/CharacterObject.h"
#include "game/characters/EmoGroupControlView.h"

void HandObject::ActionWhenRemoveChild() {
  ObjectBase::ActionWhenRemoveChild();
  if (myBodyPart == nullptr) return;
  CharacterObject* character = myBodyPart->Character();
  // An emote event moving items between the hands: the emote goes on.
  const CharacterEventHandle* events = character != nullptr ? CharacterEventHandle::Of(*character) : nullptr;
  if (events != nullptr && events->IsMovingItems()) return;
  if (CharacterAnimationHandle* control = myBodyPart->Animation()) {
    control->currentItem.Reset();
    control->CallIdle();
  }
  SetOrderLayer(100);
  if (EmoGroupControl_View* view =
          character != nullptr ? EmoGroupControl_View::OpenIn(node().GetScene()->GetEngine()) : nullptr) {
    view->CheckCharacterEmoButton();
    if (view->emoTabs != nullptr) view->emoTabs->HideEmoTab();
  }
  // What came off the head was the hat: the look loses it too.
  if (myBodyPart->bodyPart == CharacterBodyPart::BodyPart::Head && character != nullptr) {
    if (SkeletonSkinHandle* look = character->Look()) {
      // Equip re-assembles the figure without face swaps and saves nothing, so the current face is
      // asked for again and the character saved afterwards, in that order.
      look->Equip("", SkinType::Hat);
      character->CallBackCurrentFace();
      if (CharacterBase* base = character->Base()) base->SaveCharacter();
    }
  }
}
