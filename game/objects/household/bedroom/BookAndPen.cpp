/*
 * Dresses books and pens from their saved indexSprite as they start, then keeps their look in step
 * with where they are. A book leaves its pose on a drop to HolderAwareItem and adds sounds and the
 * reading look. A pen works out its own pose through InPenHolder, both when dropped and when
 * attached.
 */
#include "game/objects/household/bedroom/BookAndPen.h"

#include <string_view>

#include "engine/scene/Node.h"
#include "game/objects/families/Pose.h"
#include "game/objects/families/SpriteVariant.h"

namespace {

// Renderer `slot` of the pair takes the entry of `list` that the saved index picks.
void PickLook(const std::vector<engine::SpriteRenderer*>& renderers, std::size_t slot,
              const std::vector<engine::AssetRef>& list, const ObjectBase& owner, std::string_view listName) {
  // A missing renderer is skipped, so an item with only one of the pair still gets that one
  // dressed.
  if (slot >= renderers.size() || renderers[slot] == nullptr) return;
  if (const engine::AssetRef* look = variant::Pick(list, owner.indexSprite, owner, listName)) {
    renderers[slot]->SetSprite(*look);
  }
}

}  // namespace

void Book::OnStart() {
  HolderAwareItem::OnStart();
  PickLook(sprOnOff, 0, sprBookTypeVerticle, *this, "sprBookTypeVerticle");
  PickLook(sprOnOff, 1, sprBookTypeHorizontal, *this, "sprBookTypeHorizontal");
  if (overlapSprite != nullptr) {
    if (const engine::AssetRef* open = variant::Pick(sprBookTypeOpen, indexSprite, *this, "sprBookTypeOpen")) {
      overlapSprite->SetSprite(*open);
    }
    // Done even when no open look was picked. IsOpen reads this same flag, so a book starts out
    // closed.
    overlapSprite->SetEnabled(false);
  }
}

void Book::OnChangeStateDrag() {
  HolderAwareItem::OnChangeStateDrag();
  pose::Sound(*this, audioBookTake, false);
}

void Book::OnDropped() {
  HolderAwareItem::OnDropped();
  pose::Sound(*this, audioBookDrop, false);
}

void Book::Settled(bool stored) { SetIsFixedWithInteractOther(stored); }

// Opening switches renderers and shapes off directly, without a pose. Closing relies on SetPose to
// bring the loose pair back, so a book that stood upright before reading ends up lying.
void Book::AnimOn(bool reading) {
  if (reading) {
    for (engine::SpriteRenderer* renderer : sprOnOff) {
      if (renderer != nullptr) renderer->SetEnabled(false);
    }
    for (engine::Collider2D* shape : arrayPoly) shape->SetEnabled(false);
  } else {
    SetPose(kLoosePose);
  }
  if (overlapSprite != nullptr) overlapSprite->SetEnabled(reading);
}

void Pen::OnStart() {
  HolderAwareItem::OnStart();
  PickLook(sprOnOff, 0, sprPenType, *this, "sprPenType");
  PickLook(sprOnOff, 1, sprPenType, *this, "sprPenType");
}

bool Pen::InPenHolder() const {
  const ObjectBase* parent = parentCache.Get();
  if (parent == nullptr) return false;
  // The name test is a case-sensitive substring match: "HandHolder" passes, "handholder" does not.
  return parent->objectID == HolderKind() || parent->node().Name().find("Holder") != std::string::npos;
}

void Pen::OnDropped() { SetPose(InPenHolder() ? kStoredPose : kLoosePose); }

void Pen::ActionWhenBecameChild() {
  SetPose(InPenHolder() ? kStoredPose : kLoosePose);
  // Set whatever the parent is, even where the pose above came out loose; a book passes on its
  // `stored` flag instead.
  SetIsFixedWithInteractOther(true);
}
