#pragma once

#include "engine/assets/AssetManager.h"
#include "engine/physics/Collider2D.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Node.h"
#include "game/world/ObjectBase.h"

class CharacterObject;

// The headphones: a switch that can be worn. Put on a character's head (its "HolderHead"), they
// show their worn look, sized to the character, and play music; taken off, the music stops and
// the object look comes back. Unlike the other switches they do not apply their state when they
// start, only when they are put somewhere.
class HeadPhone : public ObjectBase {
 public:
  static constexpr const char* kHeadHolderName = "HolderHead";
  // After being put on, an idle character takes its idle again (to the headphone idle) this late.
  static constexpr double kIdleAgainSeconds = 0.3;

  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    ObjectBase::Describe(t);
    t.Field("defaultObject", &HeadPhone::defaultObject)
        .Field("wearingObject", &HeadPhone::wearingObject)
        .Field("wearOnCollider", &HeadPhone::wearOnCollider)
        .Field("wearOffCollider", &HeadPhone::wearOffCollider)
        .Field("audioOn", &HeadPhone::audioOn)
        .Field("audioOff", &HeadPhone::audioOff);
  }

  engine::Node* defaultObject = nullptr;  // the look as an object
  engine::Node* wearingObject = nullptr;  // the look while worn
  engine::Collider2D* wearOnCollider = nullptr;
  engine::Collider2D* wearOffCollider = nullptr;
  engine::AssetRef audioOn;  // the music
  engine::AssetRef audioOff;

  bool IsWearing() const { return isWearing_; }

  void OnAwake() override;
  void OnState(bool initState) override;
  void OffState(bool initState) override;
  void ActionWhenBecameChild() override;
  void StartDrag() override;

  // Sizes the worn look to the character: its body-size factor over that of the default size.
  void SetScaleWearing(CharacterObject& character);

 private:
  void SetWearing(bool on);
  // The character whose head holds these headphones, or null.
  CharacterObject* Wearer() const;
  static engine::Routine IdleAgainLater(engine::Handle<CharacterObject> character);

  bool isWearing_ = false;
};
