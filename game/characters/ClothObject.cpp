/*
 * Chooses which catalogue picture a loose garment shows from the parent it currently has. A hook
 * gives the carried picture, a head hides the item's own renderer, and other places give the
 * outside picture. The overrides call their ObjectBase version before they read parentCache. The
 * skin pointer, filled from skinName, is shared state: while it is null the two icon setters
 * change nothing.
 */
#include "game/characters/ClothObject.h"

#include <algorithm>

#include "engine/scene/Node.h"
#include "game/characters/SkeletonSkinHandle.h"
#include "game/characters/Skin.h"
#include "game/characters/SkinCatalogue.h"
#include "game/characters/SkinList.h"
#include "game/world/GameManager.h"

namespace {

bool OnHook(const ObjectBase* parent) { return parent != nullptr && parent->objectID == ObjectID::ID::StudyCloseHook; }

}  // namespace

// Clears the pointer first, so a failed lookup leaves null and not the entry of an earlier
// skinName.
void ClothObject::LookUpSkin() {
  skin = nullptr;
  engine::Scene* scene = node().GetScene();
  if (scene == nullptr) return;
  if (const auto catalogue = scene->GetEngine().Module<SkinCatalogue>().Get()) skin = catalogue->GetSkin(skinName);
}

const Skin* ClothObject::Entry() {
  if (skin == nullptr) LookUpSkin();
  return skin;
}

// Switches the renderer back on, undoing SetUpInsideHead. For an item on a head, SetUpInsideHead
// must therefore come after the picture is chosen.
void ClothObject::ShowPicture(const std::string& sprite, float scale) {
  if (spriteRender == nullptr) return;
  spriteRender->SetEnabled(true);
  spriteRender->SetSprite(engine::AssetRef{sprite});
  spriteRender->node().SetLocalScale(glm::vec3(scale));
}

void ClothObject::SetOusideIcon() {
  if (skin == nullptr) return;
  if (!skin->outsideIcon.empty()) {
    ShowPicture(skin->outsideIcon, 1.0f);
  } else {
    ShowPicture(skin->icon, 0.5f);
  }
}

void ClothObject::SetCarriedIcon() {
  if (skin != nullptr) ShowPicture(skin->icon, 0.7f);
}

// Matches the holder by its node name, so renaming that node would stop hats from being hidden and
// placed.
bool ClothObject::IsOnHead() const {
  const ObjectBase* parent = parentCache.Get();
  return parent != nullptr && parent->node().Name() == "HolderHead";
}

void ClothObject::OnStart() {
  ObjectBase::OnStart();
  LookUpSkin();
  if (OnHook(parentCache.Get())) {
    SetCarriedIcon();
  } else {
    SetOusideIcon();
  }
  if (IsOnHead()) SetUpInsideHead();
}

void ClothObject::UpdateItemVisual() {
  if (skinName.empty()) {
    // Nothing to stand for: gone for good, record and all, not respawned at every opening.
    if (GameManager* store = RoomStore()) {
      store->dictObjectData.Remove(GuidObject());
      store->SetIsChangeData(true);
    }
    engine::Destroy(&node());
    return;
  }
  // Looks up afresh because skinName may have changed; Entry would keep the pointer it already
  // has.
  LookUpSkin();
  if (isFixedWithInteractOther) {
    SetCarriedIcon();
  } else {
    SetOusideIcon();
  }
  // Worn, the figure draws it: its own picture stays hidden.
  if (IsOnHead()) SetUpInsideHead();
}

void ClothObject::StartDrag() {
  RemoveMask();
  ObjectBase::StartDrag();
  // Taken off a head it is its own size again.
  node().SetLocalScale(glm::vec3(1.0f));
  // An item that has children of its own keeps the outside picture even while dragged.
  if (IsContainChildren()) {
    SetOusideIcon();
  } else {
    SetCarriedIcon();
  }
}

void ClothObject::OnDropped() {
  ObjectBase::OnDropped();
  ObjectBase* parent = parentCache.Get();
  if (parent == nullptr) {
    SetOusideIcon();
    return;
  }
  if (OnHook(parent)) {
    SetOwnCollisionActive(false);
    SetCarriedIcon();
    return;
  }
  SetOusideIcon();
  if (IsOnHead()) SetUpInsideHead();
}

void ClothObject::ActionWhenBecameChild() {
  ObjectBase::ActionWhenBecameChild();
  if (OnHook(parentCache.Get())) {
    SetOwnCollisionActive(false);
    SetCarriedIcon();
    return;
  }
  SetOusideIcon();
  if (IsOnHead()) SetUpInsideHead();
}

void ClothObject::OffChangeStateDrag() {
  ObjectBase::OffChangeStateDrag();
  if (IsOnHead()) SetUpInsideHead();
}

void ClothObject::ActionWhenAddChild() {
  ObjectBase::ActionWhenAddChild();
  listIndexFixedPosition.push_back(0);
}

void ClothObject::ActionWhenRemoveChild() {
  ObjectBase::ActionWhenRemoveChild();
  // Takes out a single 0, matching the one pushed for each added child; with none left the list
  // stays as it is.
  const auto it = std::find(listIndexFixedPosition.begin(), listIndexFixedPosition.end(), 0);
  if (it != listIndexFixedPosition.end()) listIndexFixedPosition.erase(it);
}

void ClothObject::SetUpInsideHead() {
  if (spriteRender != nullptr) spriteRender->SetEnabled(false);
  Routines().Start(InsideHead(engine::Handle<ClothObject>(this)));
}

engine::Routine ClothObject::InsideHead(engine::Handle<ClothObject> self) {
  co_await engine::WaitSeconds(0.2);
  // The item may be destroyed or dragged off during the wait. Without the second check, the head
  // scale would overwrite the 1.0 that StartDrag set.
  if (!self.IsValid() || !self->IsOnHead()) co_return;
  self->node().SetLocalScale(glm::vec3(kOnHeadScale));
  self->node().SetLocalPosition(glm::vec3(0.5f, -0.1f, 0.0f));
}
