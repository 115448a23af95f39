/*
 * Turns the mouth's trigger contacts into calls on other objects: a slot collider gets SpawnSeed,
 * while bed colliders are counted, so the bag on the parent node hears only the first one entered
 * and the last one left.
 */
#include "game/objects/household/garden/SeedBagCollision.h"

#include "engine/scene/Node.h"
#include "game/world/ObjectBase.h"

namespace {

// The bag is the object on the mouth's parent node.
ObjectBase* BagOf(const engine::Node& mouth) {
  engine::Node* parent = mouth.Parent();
  return parent == nullptr ? nullptr : parent->GetComponent<ObjectBase>();
}

}  // namespace

void SeedBagCollision::OnTriggerEnter2D(engine::Collider2D& other) {
  engine::Node* hit = other.GetNode();
  if (hit == nullptr) return;
  if (hit->CompareTag(tagFlowerLand)) {
    ObjectBase* bag = BagOf(node());
    // The count goes up even when no bag is found; two overlapping beds count 1, 2, 1, 0 and tip
    // it once.
    if (++landsUnder_ == 1 && bag != nullptr) bag->OnState(false);
    return;
  }
  if (!hit->CompareTag(tagFlowerSlot)) return;
  if (ObjectBase* slot = hit->GetComponent<ObjectBase>()) slot->SpawnSeed();
}

void SeedBagCollision::OnTriggerExit2D(engine::Collider2D& other) {
  engine::Node* hit = other.GetNode();
  if (hit == nullptr || !hit->CompareTag(tagFlowerLand) || landsUnder_ == 0) return;
  ObjectBase* bag = BagOf(node());
  if (--landsUnder_ == 0 && bag != nullptr) bag->OffState(false);
}
