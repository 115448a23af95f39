#include "game/characters/CharacterComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/characters/CharacterGallery.h"
#include "game/characters/CharacterObject.h"
#include "game/characters/SkeletonSkinHandle.h"

void RegisterCharacterComponents(engine::ComponentRegistry& registry) {
  registry.Register<CharacterObject>("CharacterObject");
  registry.Register<SkeletonSkinHandle>("SkeletonSkinHandle");
  registry.Register<SkeletonSkinHandleUI>("SkeletonSkinHandleUI");
  registry.Register<CharacterGallery>("CharacterGallery");
}
