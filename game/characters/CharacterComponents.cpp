#include "game/characters/CharacterComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/characters/SkeletonSkinHandle.h"

void RegisterCharacterComponents(engine::ComponentRegistry& registry) {
  registry.Register<SkeletonSkinHandle>("SkeletonSkinHandle");
  registry.Register<SkeletonSkinHandleUI>("SkeletonSkinHandleUI");
}
