/*
 * Ties the type names used in scene and template data to the component classes created for them.
 */
#include "game/world/WorldComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/world/GameManager.h"
#include "game/world/ObjectBase.h"
#include "game/world/SDKManager.h"

void RegisterWorldComponents(engine::ComponentRegistry& registry) {
  registry.Register<ObjectBase>("ObjectBase");
  registry.Register<GameManager>("GameManager");
  registry.Register<SDKManager>("SDKManager");
}
