#pragma once

#include <glm/glm.hpp>

#include "engine/render/ParticleEmitter.h"
#include "engine/scene/Node.h"
#include "game/world/ObjectBase.h"

// The seed bag: carried, its mouth (objSeedBagCollision) is out, sowing the slots it passes over;
// over the flower bed it tips to localRotate in 0.2 s and seeds trickle out (parSeeds), away from
// the bed or let go it rights itself. Tipping never changes its saved isOn.
class SeedBag : public ObjectBase {
 public:
  static constexpr float kTiltSeconds = 0.2f;

  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    ObjectBase::Describe(t);
    t.Field("objSeedBagCollision", &SeedBag::objSeedBagCollision)
        .Field("localRotate", &SeedBag::localRotate)
        .Field("parSeeds", &SeedBag::parSeeds);
  }

  engine::Node* objSeedBagCollision = nullptr;
  glm::vec3 localRotate{0.0f, 0.0f, -60.0f};
  engine::ParticleEmitter* parSeeds = nullptr;  // optional

  void StartDrag() override;
  void OffChangeStateDrag() override;
  void OnState(bool initState) override;
  void OffState(bool initState) override;
  bool IsTipped() const { return tipped_; }

 private:
  void Tip(bool tipped);
  bool tipped_ = false;
};
