/*
 * Headphones switch between an object look and a worn look, depending on where they are put.
 * ActionWhenBecameChild finds out whether the new place is a head, SetWearing swaps looks,
 * colliders and sound, and SetScaleWearing fits them to the character. Dragging them off undoes
 * the worn state.
 */
#include "game/objects/household/study/HeadPhone.h"

#include "game/characters/CharacterObject.h"
#include "game/characters/SkeletonSkinHandle.h"
#include "game/characters/SkinList.h"

void HeadPhone::OnAwake() {
  ObjectBase::OnAwake();
  // Start as an object: the worn look only once on a head.
  if (wearingObject != nullptr) wearingObject->SetActive(false);
  if (wearOnCollider != nullptr) wearOnCollider->SetEnabled(false);
}

void HeadPhone::OnState(bool initState) {
  SetIsOn(true);
  if (!initState) PlaySound(audioOn, /*isLoop=*/true);
}

void HeadPhone::OffState(bool initState) {
  SetIsOn(false);
  if (!initState) PlaySound(audioOff, /*isLoop=*/false);
}

void HeadPhone::ActionWhenBecameChild() {
  ObjectBase::ActionWhenBecameChild();
  // Passing true takes the state over without a sound; on a head, SetWearing starts the music
  // afterwards.
  if (isOn) {
    OnState(true);
  } else {
    OffState(true);
  }
  // The head holder is the grandparent, with one node in between. If either level is missing, the
  // headphones count as not worn.
  const engine::Node* holder = node().Parent() == nullptr ? nullptr : node().Parent()->Parent();
  if (holder == nullptr || holder->Name() != kHeadHolderName) return;
  SetWearing(true);
  if (CharacterObject* character = Wearer()) SetScaleWearing(*character);
}

void HeadPhone::StartDrag() {
  if (isWearing_) SetWearing(false);
  ObjectBase::StartDrag();
}

// Being worn is separate from isOn, which stays as it was even though the music starts or stops.
void HeadPhone::SetWearing(bool on) {
  isWearing_ = on;
  if (defaultObject != nullptr) defaultObject->SetActive(!on);
  if (wearingObject != nullptr) wearingObject->SetActive(on);
  if (wearOnCollider != nullptr) wearOnCollider->SetEnabled(on);
  if (wearOffCollider != nullptr) wearOffCollider->SetEnabled(!on);
  if (on) {
    // The node itself stays at scale 1, so the size factor acts on wearingObject alone.
    node().SetLocalScale(glm::vec3(1.0f));
    PlaySound(audioOn, /*isLoop=*/true);
  } else {
    if (wearingObject != nullptr) wearingObject->SetLocalScale(glm::vec3(1.0f));
    StopSound();
  }
}

CharacterObject* HeadPhone::Wearer() const {
  for (engine::Node* up = node().Parent(); up != nullptr; up = up->Parent()) {
    if (auto* character = up->GetComponent<CharacterObject>()) return character;
  }
  return nullptr;
}

void HeadPhone::SetScaleWearing(CharacterObject& character) {
  // The holder is the head anchor: the headphones sit where it holds them, upright.
  node().SetLocalPosition(glm::vec3(0.0f));
  node().SetLocalEulerAngles(glm::vec3(0.0f));
  // Without a look, a catalogue or a usable size the factor stays 1. A size of 1.2 over a default
  // of 0.8 gives 1.5.
  float factor = 1.0f;
  if (SkeletonSkinHandle* look = character.Look()) {
    if (const SkinList* catalogue = look->Catalogue()) {
      const float* size = catalogue->Size(look->currentSize);
      const float* normal = catalogue->Size(SkeletonSkinHandle::kDefaultSize);
      if (size != nullptr && normal != nullptr && *normal > 0.0f) factor = *size / *normal;
    }
  }
  if (wearingObject != nullptr) wearingObject->SetLocalScale(glm::vec3(factor, factor, 1.0f));
  // The routine gets a handle, not a pointer, because the character may be gone when the wait
  // ends.
  Routines().Start(IdleAgainLater(engine::Handle<CharacterObject>(&character)));
}

engine::Routine HeadPhone::IdleAgainLater(engine::Handle<CharacterObject> character) {
  co_await engine::WaitSeconds(kIdleAgainSeconds);
  CharacterObject* wearer = character.Get();
  if (wearer == nullptr) co_return;
  const std::string& anim = wearer->CurrentAnim();
  // A character busy with another animation is not interrupted.
  if (anim.empty() || anim == "idle") wearer->SetUpEmo();
}
