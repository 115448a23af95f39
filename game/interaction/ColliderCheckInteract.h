#pragma once

#include <cstdint>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

class DragAndDrop2D;

// A marker on a child node of a movable object (its interaction trigger): it knows the drag
// component of the object it belongs to, so that whatever the trigger touches can reach it.
class ColliderCheckInteract : public engine::Component {
 public:
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    t.Field("layerCanInteractive", &ColliderCheckInteract::layerCanInteractive);
  }

  std::int32_t layerCanInteractive = 0;  // authored, not read
  // The parent node's drag component, found at creation; null when it has none.
  engine::Handle<DragAndDrop2D> dragAndDrop2D;

 protected:
  void Awake() override;
};
