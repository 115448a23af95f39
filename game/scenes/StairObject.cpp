#include "game/scenes/StairObject.h"

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "game/interaction/DragAndDrop2D.h"
#include "game/scenes/DoorMainController.h"
#include "game/world/GameManager.h"

void StairObject::OnAwake() {
  ObjectBase::OnAwake();
  doorMain = node().GetComponent<DoorMainController>();
}

void StairObject::ActionWhenAddChild() {
  ObjectBase::ActionWhenAddChild();
  // The child just added is the container's last one; only a character walks the stair.
  engine::Node* container = trnContainChildren;
  if (container == nullptr || container->ChildCount() == 0) return;
  ObjectBase* child = container->GetChild(container->ChildCount() - 1)->GetComponent<ObjectBase>();
  if (child == nullptr || !child->IsCharacter()) return;

  const GameManager* store = RoomStore();
  const bool roomWhole = store != nullptr && store->IsLoadedAllObject();
  if (!roomWhole || doorMain == nullptr || !doorMain->TransitionStair(*child)) {
    StepOff(*child);
    return;
  }
  isLoading = true;
  engine::LogLine() << kChangeFloorHere;
}

void StairObject::StepOff(ObjectBase& character) {
  // It stays where it stands, free of the stair. Falling again it would land on the stair once
  // more, be turned back once more, and never come to rest.
  character.UnlinkFromHost();
  character.SavePosObject();
}
