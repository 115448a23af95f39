/*
 * Reads only the direct parent, once, so moving this node later leaves the handle unchanged.
 */
#include "game/interaction/ColliderCheckInteract.h"

#include "engine/scene/Node.h"
#include "game/interaction/DragAndDrop2D.h"

void ColliderCheckInteract::Awake() {
  const engine::Node* parent = node().Parent();
  dragAndDrop2D = parent == nullptr ? nullptr : parent->GetComponent<DragAndDrop2D>();
}
