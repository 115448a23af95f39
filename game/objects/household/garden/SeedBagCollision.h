#pragma once

#include <string>

#include "engine/physics/Collider2D.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

// The mouth of the seed bag, shown while the bag is carried: passing over a flower slot (a collider
// tagged tagFlowerSlot) sows a seed there, the slot itself making sure it is sown once; over the
// flower bed (tagged tagFlowerLand) the bag tips to pour, and rights itself when it leaves the bed.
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
  void OnTriggerExit2D(engine::Collider2D& other) override;
  // A hidden mouth is over nothing, whatever the physics last reported.
  void OnDisable() override { landsUnder_ = 0; }

 private:
  int landsUnder_ = 0;  // a bed reaching into the next one keeps the bag tipped
};
