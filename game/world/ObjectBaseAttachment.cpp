// The attachment operations of ObjectBase that rooms need to rebuild their nesting and that picking
// an object up needs. Snapping onto fixed positions, masks and taking contents out come with the
// drag controller, which is where they are used.

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "game/world/ObjectBase.h"

glm::vec3 ObjectBase::GetPositionFixed(int indexPos) const {
  if (indexPos < 0 || static_cast<std::size_t>(indexPos) >= listTranformFixedPosition.size() ||
      listTranformFixedPosition[static_cast<std::size_t>(indexPos)] == nullptr) {
    engine::LogLine() << "WORLD: '" << node().Path() << "' has no fixed position " << indexPos;
    return node().Position();
  }
  return listTranformFixedPosition[static_cast<std::size_t>(indexPos)]->Position();
}

bool ObjectBase::SetChild(ObjectBase* objBaseChild, bool isDroping, bool isInitStartPos) {
  (void)isInitStartPos;  // used by surfaces that seat a character, with the interaction table
  if (objBaseChild == nullptr || objBaseChild == this) return false;
  if (trnContainChildren == nullptr || trnContainChildren->IsChildOf(&objBaseChild->node())) {
    engine::LogLine() << "WORLD: '" << node().Path() << "' has no container for '" << objBaseChild->node().Path() << "'";
    return false;
  }
  objBaseChild->objectData.guidParent = _guidString;
  objBaseChild->parentCache = this;
  objBaseChild->node().SetParent(trnContainChildren, /*worldPositionStays=*/true);
  if (isDroping) {
    objBaseChild->SetOrderLayer(-1);
    StopDrag();
    ActionWhenAddChild();
    objBaseChild->ActionWhenBecameChild();
    return true;
  }
  // A restored character: until the interaction table exists every pair answers "None".
  ActionWhenAddChild();
  return true;
}

void ObjectBase::ForceDrag() {
  SetOrderLayer(1000);
  objectData.guidParent.clear();
  ActiveColision(false);
  node().SetParent(nullptr, /*worldPositionStays=*/true);
  node().SetLocalEulerAngles(glm::vec3(0.0f));
  const bool hadSlot = indexFixedPosition >= 0;
  if (ObjectBase* parent = parentCache.Get()) {
    parent->ActionWhenRemoveChild();
    if (hadSlot) {
      std::erase(parent->listIndexFixedPosition, indexFixedPosition);
      IndexFixedPosition(-1);
      IsFixedWithInteractOther(false);
    }
  }
  if (!hadSlot) engine::LogLine() << "End Start Drag";
  parentCache.Reset();
  IndexFixedPosition(-1);
}
