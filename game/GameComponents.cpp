/*
 * Gathers the component registration of each game folder behind one call, which Game::Create makes
 * right after the engine's own components are registered and before it adds the demo scene
 * builders.
 */
#include "game/GameComponents.h"

#include "game/characters/CharacterComponents.h"
#include "game/creator/CreatorComponents.h"
#include "game/interaction/InteractionComponents.h"
#include "game/objects/ObjectComponents.h"
#include "game/scenes/SceneFlow.h"
#include "game/world/WorldComponents.h"

void RegisterGameComponents(engine::ComponentRegistry& registry) {
  // Bottom up, as the folders depend on each other.
  RegisterWorldComponents(registry);
  RegisterInteractionComponents(registry);
  RegisterCharacterComponents(registry);
  RegisterObjectComponents(registry);
  RegisterCreatorComponents(registry);
  RegisterSceneComponents(registry);
}
