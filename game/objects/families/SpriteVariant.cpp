/*
 * Applies a sprite chosen from a list by index, at start and on request; an index outside the list
 * changes neither the sprite nor the saved value.
 */
#include "game/objects/families/SpriteVariant.h"

void SpriteVariant::OnStart() {
  ObjectBase::OnStart();
  if (spriteRender == nullptr) return;
  if (const engine::AssetRef* look = variant::Pick(sprs, indexSprite, *this, "sprs")) spriteRender->SetSprite(*look);
}

bool SpriteVariant::ShowVariant(std::int32_t index) {
  const engine::AssetRef* look = variant::Pick(sprs, index, *this, "sprs");
  if (look == nullptr) return false;
  if (spriteRender != nullptr) spriteRender->SetSprite(*look);
  SetIndexSprite(index);
  return true;
}
