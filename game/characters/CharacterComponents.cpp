/*
 * Enters the character component types in the registry, each under the string by which templates
 * and scenes name it. The function keeps no state and only fills the registry it is given, so it
 * has to run before data naming these types is loaded.
 */
#include "game/characters/CharacterComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/characters/CharacterAnimationHandle.h"
#include "game/characters/CharacterBase.h"
#include "game/characters/CharacterBodyPart.h"
#include "game/characters/CharacterEventHandle.h"
#include "game/characters/CharacterGallery.h"
#include "game/characters/CharacterObject.h"
#include "game/characters/ClothObject.h"
#include "game/characters/EmoGroupControlView.h"
#include "game/characters/HandObject.h"
#include "game/characters/SkeletonSkinHandle.h"

void RegisterCharacterComponents(engine::ComponentRegistry& registry) {
  // The string is a key of its own, apart from the class name. When a class is renamed the string
  // must stay, or data that carries the old name no longer finds its type.
  registry.Register<CharacterObject>("CharacterObject");
  registry.Register<CharacterAnimationHandle>("CharacterAnimationHandle");
  registry.Register<CharacterBase>("CharacterBase");
  registry.Register<CharacterBodyPart>("CharacterBodyPart");
  registry.Register<HandObject>("HandObject");
  registry.Register<ClothObject>("ClothObject");
  registry.Register<SkeletonSkinHandle>("SkeletonSkinHandle");
  registry.Register<SkeletonSkinHandleUI>("SkeletonSkinHandleUI");
  registry.Register<CharacterGallery>("CharacterGallery");
  registry.Register<CharacterEventHandle>("CharacterEventHandle");
  registry.Register<EmoGroupControl_View>("EmoGroupControl_View");
  registry.Register<GroupTabContent>("GroupTabContent");
  registry.Register<EmoButton>("EmoButton");
  registry.Register<ToggleObject>("ToggleObject");
  registry.Register<MecanimUIGraphicAnim>("MecanimUIGraphicAnim");
}
