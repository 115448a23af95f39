/*
 * Dresses the pad's two renderers from two lists with the same indexSprite, then shows one of them
 * at a time through AnimOn. A missing renderer or an empty list skips just its own half.
 */
#include "game/objects/families/GamingHandle.h"

#include "game/objects/families/SpriteVariant.h"

void GamingHandle::OnStart() {
  ObjectBase::OnStart();
  // A pad of one colour authors its looks on the renderers and no lists.
  if (spriteRender != nullptr && !spriteIndex.empty()) {
    if (const engine::AssetRef* look = variant::Pick(spriteIndex, indexSprite, *this, "spriteIndex")) {
      spriteRender->SetSprite(*look);
    }
  }
  if (spriteUsingRender != nullptr && !sprUsing.empty()) {
    if (const engine::AssetRef* look = variant::Pick(sprUsing, indexSprite, *this, "sprUsing")) {
      spriteUsingRender->SetSprite(*look);
    }
  }
  // Comes last so that the pad starts in its resting look whichever of the two nodes the scene
  // left active.
  AnimOn(false);
}

void GamingHandle::AnimOn(bool inUse) {
  inUse_ = inUse;
  if (spriteUsingRender != nullptr) spriteUsingRender->node().SetActive(inUse);
  if (spriteRender != nullptr) spriteRender->node().SetActive(!inUse);
}
