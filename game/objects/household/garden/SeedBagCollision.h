#pragma once

#include <string>

#include "engine/physics/Collider2D.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

// The mouth of the seed bag, shown while the bag pours: passing over a flower slot (a collider
// tagged tagFlowerSlot) sows a seed there. The slot itself makes sure it is sown once.
class SeedBagCollision : public engine::Component {
 public:
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    t.Field("tagFlowerSlot", &SeedBagCollision::tagFlowerSlot).Field("tagFlowerLand", &SeedBagCollision::tagFlowerLand);
  }

  std::string tagFlowerSlot = "FlowerSlot";
  std::string tagFlowerLand = "FlowerLand";

 protected:
  void OnTriggerEnter2D(engine::Collider2D& other) override;
};
