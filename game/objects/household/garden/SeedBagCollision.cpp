#include "game/objects/household/garden/SeedBagCollision.h"

#include "engine/scene/Node.h"
#include "game/world/ObjectBase.h"

void SeedBagCollision::OnTriggerEnter2D(engine::Collider2D& other) {
  engine::Node* slotNode = other.GetNode();
  if (slotNode == nullptr || !slotNode->CompareTag(tagFlowerSlot)) return;
  if (ObjectBase* slot = slotNode->GetComponent<ObjectBase>()) slot->SpawnSeed();
}
