#pragma once

#include <glm/glm.hpp>

#include "engine/render/ParticleEmitter.h"
#include "engine/scene/Node.h"
#include "game/world/ObjectBase.h"

// A thing that pours while it is carried (a spice jar, a bottle of milk): picked up, its sprite
// tips over to localRotate in 0.2 s and, if it is still held then, pours (parSpice, the optional
// audioOn looping); let go, it stops pouring and rights itself in 0.2 s.
class TiltAndPour : public ObjectBase {
 public:
  static constexpr float kTiltSeconds = 0.2f;

  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    ObjectBase::Describe(t);
    t.Field("localRotate", &TiltAndPour::localRotate)
        .Field("parSpice", &TiltAndPour::parSpice)
        .Field("audioOn", &TiltAndPour::audioOn);
  }

  glm::vec3 localRotate{0.0f, 0.0f, -110.0f};
  engine::ParticleEmitter* parSpice = nullptr;
  engine::AssetRef audioOn;        // optional
  bool isCanPlayParticle = false;  // code: held, so a finished tip may pour

  void StartDrag() override;
  void OffChangeStateDrag() override;
  bool IsPouring() const { return parSpice != nullptr && parSpice->IsEmitting(); }
  // The end of the tip: pours if it is still held.
  void TippedOver();

 protected:
  virtual void Pour(bool pouring);
};

class SpiceJar : public TiltAndPour {
 public:
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    TiltAndPour::Describe(t);
  }
};

// A bottle of milk or water: its sprite also moves to localPosition as it tips, and its stream
// objWater shows while it pours.
class Milk_Water : public TiltAndPour {
 public:
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    TiltAndPour::Describe(t);
    t.Field("localPosition", &Milk_Water::localPosition).Field("objWater", &Milk_Water::objWater);
  }

  glm::vec3 localPosition{0.0f};
  engine::Node* objWater = nullptr;  // optional

  void OnAwake() override;
  void StartDrag() override;
  void OffChangeStateDrag() override;

 protected:
  void Pour(bool pouring) override;

 private:
  glm::vec3 restingPosition{0.0f};
};
