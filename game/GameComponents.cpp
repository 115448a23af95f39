#include "game/GameComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/characters/CharacterComponents.h"
#include "game/characters/CharacterObject.h"
#include "game/interaction/BlockRaycastUI.h"
#include "game/interaction/CallObject.h"
#include "game/interaction/Chair.h"
#include "game/interaction/CheckObjectDrag.h"
#include "game/interaction/ColliderCheckInteract.h"
#include "game/interaction/DragAndDrop2D.h"
#include "game/interaction/DraggableObject.h"
#include "game/interaction/InteractiveSurfaceParameter.h"
#include "game/interaction/TriggerEvent.h"
#include "game/world/GameManager.h"
#include "game/world/ObjectBase.h"
#include "game/world/SDKManager.h"

void RegisterGameComponents(engine::ComponentRegistry& registry) {
  // world/
  registry.Register<ObjectBase>("ObjectBase");
  registry.Register<GameManager>("GameManager");
  registry.Register<SDKManager>("SDKManager");
  // interaction/
  registry.Register<DragAndDrop2D>("DragAndDrop2D");
  registry.Register<CheckObjectDrag>("CheckObjectDrag");
  registry.Register<ColliderCheckInteract>("ColliderCheckInteract");
  registry.Register<Chair>("Chair");
  registry.Register<InteractiveSurfaceParameter>("InteractiveSurfaceParameter");
  registry.Register<TriggerEvent>("TriggerEvent");
  registry.Register<CallObject>("CallObject");
  registry.Register<DraggableObject>("DraggableObject");
  registry.Register<BlockRaycastUI>("BlockRaycastUI");
  // characters/ (the character work extends CharacterObject)
  registry.Register<CharacterObject>("CharacterObject");
  RegisterCharacterComponents(registry);
}
