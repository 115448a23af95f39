#include "game/GameComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/characters/CharacterObject.h"
#include "game/world/GameManager.h"
#include "game/world/ObjectBase.h"
#include "game/world/SDKManager.h"

void RegisterGameComponents(engine::ComponentRegistry& registry) {
  // world/
  registry.Register<ObjectBase>("ObjectBase");
  registry.Register<GameManager>("GameManager");
  registry.Register<SDKManager>("SDKManager");
  // characters/ (the character work extends CharacterObject)
  registry.Register<CharacterObject>("CharacterObject");
}
