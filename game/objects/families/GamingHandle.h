#pragma once

#include <vector>

#include "engine/assets/AssetManager.h"
#include "engine/render/SpriteRenderer.h"
#include "game/characters/CharacterEventHandle.h"
#include "game/world/ObjectBase.h"

// A game pad (the living room's, the study's): its saved indexSprite picks its colour from
// `spriteIndex`, and the same colour in use (the lit screen and buttons) from `sprUsing`. While a
// character plays with it (the "gaming" emote) the in-use look shows instead of the resting one;
// when the character's hands rest again the resting look comes back.
class GamingHandle : public ObjectBase, public EmoteGamePad {
 public:
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    ObjectBase::Describe(t);
    t.Field("spriteIndex", &GamingHandle::spriteIndex)
        .Field("sprUsing", &GamingHandle::sprUsing)
        .Field("spriteUsingRender", &GamingHandle::spriteUsingRender);
  }

  std::vector<engine::AssetRef> spriteIndex;  // the resting looks, by indexSprite
  std::vector<engine::AssetRef> sprUsing;     // the in-use looks, by indexSprite
  engine::SpriteRenderer* spriteUsingRender = nullptr;

  void OnStart() override;
  void AnimOn(bool inUse) override;
  bool IsInUse() const { return inUse_; }

 private:
  bool inUse_ = false;
};
