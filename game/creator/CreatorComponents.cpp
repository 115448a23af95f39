/*
 * Gives a component registry the types used by the creator, the roster and the room cast, each
 * under a string equal to its class name. It keeps no state, so another registry needs its own
 * call.
 */
#include "game/creator/CreatorComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/creator/CreatorWidgets.h"
#include "game/creator/MultiCharacterSelection.h"
#include "game/creator/SceneSocialControl.h"
#include "game/creator/SkinCustom.h"
#include "game/creator/SkinCustom_View.h"

void RegisterCreatorComponents(engine::ComponentRegistry& registry) {
  // The compiler does not tie these strings to the types: renaming a class leaves its registered
  // name as it was until the string is changed as well.
  registry.Register<SkinCustom>("SkinCustom");
  registry.Register<SkinCustom_View>("SkinCustom_View");
  registry.Register<ButtonSkinEquip>("ButtonSkinEquip");
  registry.Register<ButtonBodyColor>("ButtonBodyColor");
  registry.Register<ButtonChangeBodySize>("ButtonChangeBodySize");
  registry.Register<ButtonTypeSelect>("ButtonTypeSelect");
  registry.Register<ContentSizeControl>("ContentSizeControl");
  registry.Register<ScrollViewUIBase>("ScrollViewUIBase");
  registry.Register<CreatorPop>("CreatorPop");
  registry.Register<MultiCharacterSelection>("MultiCharacterSelection");
  registry.Register<CharacterButton>("CharacterButton");
  registry.Register<SceneSocialControl>("SceneSocialControl");
  registry.Register<ContactControl_View>("ContactControl_View");
  registry.Register<ContactButton>("ContactButton");
}
