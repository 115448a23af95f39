/*
 * Adds nine component types to the registry it is handed, each under a string equal to its class
 * name, and keeps no state of its own.
 */
#include "game/interaction/InteractionComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/interaction/BlockRaycastUI.h"
#include "game/interaction/CallObject.h"
#include "game/interaction/Chair.h"
#include "game/interaction/CheckObjectDrag.h"
#include "game/interaction/ColliderCheckInteract.h"
#include "game/interaction/DragAndDrop2D.h"
#include "game/interaction/DraggableObject.h"
#include "game/interaction/InteractiveSurfaceParameter.h"
#include "game/interaction/TriggerEvent.h"

void RegisterInteractionComponents(engine::ComponentRegistry& registry) {
  // The template argument and the string are independent: renaming a class leaves its registered
  // name as it was until the string is edited too.
  registry.Register<DragAndDrop2D>("DragAndDrop2D");
  registry.Register<CheckObjectDrag>("CheckObjectDrag");
  registry.Register<ColliderCheckInteract>("ColliderCheckInteract");
  registry.Register<Chair>("Chair");
  registry.Register<InteractiveSurfaceParameter>("InteractiveSurfaceParameter");
  registry.Register<TriggerEvent>("TriggerEvent");
  registry.Register<CallObject>("CallObject");
  registry.Register<DraggableObject>("DraggableObject");
  registry.Register<BlockRaycastUI>("BlockRaycastUI");
}
