#include "game/characters/CharacterComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/characters/CharacterObject.h"

void RegisterCharacterComponents(engine::ComponentRegistry& registry) {
  registry.Register<CharacterObject>("CharacterObject");
}
