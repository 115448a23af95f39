#pragma once

#include <glm/glm.hpp>
#include <string>

#include "engine/assets/AssetManager.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"
#include "game/world/ObjectBase.h"

// The garden's watering can: it pours only while it is carried over a plant. Its spout's sensor
// (SprinklerCollision) switches it: over a plant, while held, it tips to localRotate in 0.2 s and
// then, if it is still allowed, the water falls (parWater, objWaterCollision, audioWater looping);
// leaving the plant or being let go stops the water and rights it. Its saved isOn never changes.
class Sprinkler : public ObjectBase {
 public:
  static constexpr float kTiltSeconds = 0.2f;

  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    ObjectBase::Describe(t);
    t.Field("parWater", &Sprinkler::parWater)
        .Field("localRotate", &Sprinkler::localRotate)
        .Field("objWaterCollision", &Sprinkler::objWaterCollision)
        .Field("audioWater", &Sprinkler::audioWater);
  }

  engine::ParticleEmitter* parWater = nullptr;  // optional
  glm::vec3 localRotate{0.0f, 0.0f, -35.0f};
  engine::Node* objWaterCollision = nullptr;  // the falling water, tagged as watering
  engine::AssetRef audioWater;                // optional
  bool isCanPlayParticle = false;             // code: over a plant and held, so a finished tip pours

  void OnState(bool initState) override;
  void OffState(bool initState) override;
  void OffChangeStateDrag() override;
  bool IsPouring() const { return objWaterCollision != nullptr && objWaterCollision->ActiveSelf(); }

 private:
  void TippedOver();
  void Stop();
  bool Held() const;
};

// The watering can's spout sensor: entering a collider tagged tagPlant switches its can on,
// leaving the last such collider switches it off (a can passing from one plant to the next keeps
// pouring).
class SprinklerCollision : public engine::Component {
 public:
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    t.Field("tagPlant", &SprinklerCollision::tagPlant);
  }

  std::string tagPlant = "FlowerSlot";
  ObjectBase* objectBase = nullptr;  // the can, found on the parent node (code)

 protected:
  void Awake() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
  void OnTriggerExit2D(engine::Collider2D& other) override;

 private:
  int plantsUnder_ = 0;
};
